#pragma once

namespace HTML {

// What the renderer knows of a document it wrote that the XHTML no longer shows: the
// references to print page numbers it could not carry over, since an e-book has no pages.
// The package weighs them for the book's accessibility claim.
struct RenderedFacts {
    // page-number-citations outside any link the book keeps (a link to no id of the book is
    // plain text): their text ("see page 12") lost the number.
    int unlinkedPageCitations = 0;
    // Links that showed only a page number and found no title to show instead: numbered
    // ("1", "2"), or gone with it. One that repeats the link before it in the same entry (a
    // table of contents line's page number) is left out on purpose and not counted.
    int unnamedPageLinks = 0;

    RenderedFacts& operator+=(const RenderedFacts& other)
    {
        unlinkedPageCitations += other.unlinkedPageCitations;
        unnamedPageLinks += other.unnamedPageLinks;
        return *this;
    }
};

}  // namespace HTML
