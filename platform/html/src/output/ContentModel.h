#pragma once

#include <html/HTMLEngine.h>

#include <cstdint>
#include <string_view>

namespace HTML {

// The XHTML elements the renderer writes: those of XHTML 1.1, and the few that only the
// XHTML5 form has (see existsIn).
enum class Tag : std::uint8_t {
    Body,
    Div,
    P,
    Span,
    A,
    Img,
    Br,
    Bdo,
    Hr,
    Table,
    Caption,
    Col,
    Thead,
    Tfoot,
    Tbody,
    Tr,
    Td,
    Ul,
    Li,
    Svg,
    H1,
    H2,
    H3,
    H4,
    H5,
    H6,
    Th,  // a header cell: written where Td is, with scope
    Ol,
    Aside,    // XHTML5: a footnote, which EPUB 3 readers pop up
    Section,  // XHTML5: where a bookmark target starts a part of the text
    Dl,       // a list of terms: dt and dd, with no element per item
    Dt,       // a term: inline content only
    Dd,
};

// A table cell, data or header.
constexpr bool isCellTag(Tag tag) { return tag == Tag::Td || tag == Tag::Th; }

// Headings take what p takes; h1 is the highest level.
constexpr bool isHeadingTag(Tag tag) { return tag >= Tag::H1 && tag <= Tag::H6; }

std::string_view tagName(Tag tag);

// Whether the element exists in the document form: aside and section only in XHTML5.
bool existsIn(Tag tag, DocumentForm form);

// The one rule of what may contain what (XHTML 1.1 modules, as epubcheck checks them):
// every element the renderer opens is checked here first, so that no input can put a
// block inside an inline, an a inside an a, or text straight into body.
bool mayContain(Tag parent, Tag child);
// Whether character data may stand directly in the element.
bool mayContainText(Tag parent);
// Whether the element is a block (may only stand where blocks may).
bool isBlockTag(Tag tag);
// Inline elements: p content.
bool isInlineTag(Tag tag);

}  // namespace HTML

namespace HTML {
// mayContain for the innermost open element, plus the rules that look further up:
// no a anywhere inside an a (XHTML 1.1 prohibitions).
bool mayOpen(const Tag* openBegin, const Tag* openEnd, Tag child);
}  // namespace HTML
