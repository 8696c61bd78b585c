#pragma once

#include <html/HTMLEngine.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace HTML {

// basic-link (6.9.2) destinations as hrefs: within the file, to another file of the book
// (settings.idLocations), or external.
class LinkResolver {
public:
    LinkResolver(const HtmlOuptSettings& settings, const std::unordered_set<std::string>& documentIds);
    // The href of a link with these destinations (its attributes' texts), or "" when it
    // leads nowhere that exists.
    std::string hrefOf(std::string_view internalDestination, std::string_view externalDestination);
    // What a link to href is called when it shows nothing else: the title of the section it
    // leads to, the address of an external one; "" when neither is known.
    std::string nameOf(std::string_view href) const;

private:
    const HtmlOuptSettings& settings_;
    const std::unordered_set<std::string>& documentIds_;
    std::string fileName_;
    std::unordered_map<std::string, std::string> foldedIds_;
    bool foldedIdsBuilt_ = false;
};

}  // namespace HTML
