#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace HTML {

// The ids of one output document: the FO document's own (found before any is written)
// and those written, so that every written id is unique.
class IdRegistry {
public:
    void addDocumentId(std::string_view id) { document_.emplace(id); }
    const std::unordered_set<std::string>& documentIds() const { return document_; }

    // The XHTML id for an FO id; "" for none, and for one written already: only the first
    // occurrence keeps it.
    std::string take(std::string_view foId);
    // Marks the id written; false when it was already.
    bool claim(const std::string& id) { return written_.insert(id).second; }
    // Whether the id is written already or belongs to the document.
    bool taken(const std::string& id) const { return written_.count(id) || document_.count(id); }
    // The id itself when it is not taken, else the first free "id-N" from N = 2. The next N
    // to try is kept per id, so that one id repeated in many drawings costs linear time.
    std::string unique(const std::string& id);
    // "prefix-number", made unique against the document's ids and those written.
    std::string generated(std::string_view prefix, int number) const;

private:
    std::unordered_set<std::string> document_;
    std::unordered_set<std::string> written_;
    std::unordered_map<std::string, int> nextSuffix_;  // id -> the next "-N" unique tries
};

}  // namespace HTML
