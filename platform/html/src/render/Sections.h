#pragma once

#include <html/HTMLEngine.h>

#include <string>
#include <string_view>

namespace HTML {

// EPUB 3's sections (the XHTML5 form only): a chapter's document is its section as a whole
// (its target often holds only the title, the text following it), and any other bookmark
// target in it that holds blocks is a section of its own. A section
// whose kind the engine knows says it with epub:type and the matching DPUB-ARIA role, both
// or neither, as accessibility checkers require.
class Sections {
public:
    explicit Sections(const HtmlOuptSettings& settings);

    // Whether the block with this FO id (holding blocks) is a section.
    bool starts(std::string_view foId) const { return isTarget(foId) && foId != chapterId_; }
    // Whether the whole document is its chapter's section.
    bool isWholeDocument() const { return isTarget(chapterId_); }
    // The chapter's id, for isWholeDocument's section.
    const std::string& chapterId() const { return chapterId_; }
    // Appends the section's epub:type and role, if its kind is known.
    void appendAttributes(std::string_view foId, std::string& attributes) const;

private:
    bool isTarget(std::string_view foId) const;

    const IdLocations* locations_;
    std::string chapterId_;
};

}  // namespace HTML
