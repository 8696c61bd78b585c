#pragma once

#include <core/SmartPtr.h>

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace HTML {

// Where each id of the book lives: FO id -> file name ("ch1.html"), and the set of those
// files, so that a relative link to a file is one lookup. Shared by all chapters of one
// conversion; read-only while rendering.
class IdLocations : public Core::Object {
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>()(key); }
    };

public:
    using Map = std::unordered_map<std::string, std::string, Hash, std::equal_to<>>;

    void reserve(std::size_t ids) { fileOf_.reserve(ids); }
    // Records that `id` lives in `file` (UTF-8); the first place recorded for an id stays.
    void add(std::string id, std::string file);
    // Forgets every place, for ids planned again.
    void clear()
    {
        fileOf_.clear();
        files_.clear();
        std::lock_guard<std::mutex> lock(foldMutex_);
        folded_.clear();
        foldedBuilt_ = false;
    }

    // The file holding the id, or null.
    const std::string* fileOf(std::string_view id) const;
    // Whether some recorded id lives in the file.
    bool holdsFile(std::string_view file) const { return files_.find(file) != files_.end(); }
    bool empty() const { return fileOf_.empty(); }
    const Map& all() const { return fileOf_; }
    // The recorded id that is `folded` (Core::asciiLower) but for letter case, or null: for
    // sources whose links and ids differ only in case (SGML ids are case-insensitive). The
    // index is made on the first call, once for the book, and may be asked from any thread.
    const std::string* idFoldedAs(std::string_view folded) const;

    // FO id of a bookmark target -> the depth of its bookmark (1 directly below the tree):
    // the level of the heading its title block becomes.
    std::unordered_map<std::string, int> bookmarkDepth;
    // FO id of a bookmark target -> the kind of section it starts, in EPUB 3's structural
    // semantics ("chapter", "appendix", "index"), where the bookmarks tell it for certain.
    std::unordered_map<std::string, std::string> sectionType;
    // File name -> the title of the section it holds, the text of a link that would show
    // nothing else (one that held only a page number).
    std::unordered_map<std::string, std::string> titleOfFile;

private:
    Map fileOf_;
    std::unordered_set<std::string, Hash, std::equal_to<>> files_;
    mutable std::mutex foldMutex_;
    mutable bool foldedBuilt_ = false;
    mutable Map folded_;  // folded id -> id
};

}  // namespace HTML
