/*
 * Answers which element may stand in which, and where text may go, by comparing Tag values, with
 * no stored state. mayContain first settles the parents that have a child rule of their own, then
 * sorts the rest by takesFlow and takesInline, the same two helpers that decide mayContainText. It
 * sees one parent and one child; mayOpen adds the whole chain of open elements. A Tag that none of
 * these groups mentions as a parent takes neither children nor text.
 */
#include "output/ContentModel.h"

namespace HTML {

std::string_view tagName(Tag tag)
{
    switch (tag) {
    case Tag::Body:
        return "body";
    case Tag::Div:
        return "div";
    case Tag::P:
        return "p";
    case Tag::Span:
        return "span";
    case Tag::A:
        return "a";
    case Tag::Img:
        return "img";
    case Tag::Br:
        return "br";
    case Tag::Bdo:
        return "bdo";
    case Tag::Hr:
        return "hr";
    case Tag::Table:
        return "table";
    case Tag::Caption:
        return "caption";
    case Tag::Col:
        return "col";
    case Tag::Thead:
        return "thead";
    case Tag::Tfoot:
        return "tfoot";
    case Tag::Tbody:
        return "tbody";
    case Tag::Tr:
        return "tr";
    case Tag::Td:
        return "td";
    case Tag::Th:
        return "th";
    case Tag::Ol:
        return "ol";
    case Tag::Ul:
        return "ul";
    case Tag::Li:
        return "li";
    case Tag::Svg:
        return "svg";
    case Tag::H1:
        return "h1";
    case Tag::H2:
        return "h2";
    case Tag::H3:
        return "h3";
    case Tag::H4:
        return "h4";
    case Tag::H5:
        return "h5";
    case Tag::H6:
        return "h6";
    case Tag::Aside:
        return "aside";
    case Tag::Section:
        return "section";
    case Tag::Dl:
        return "dl";
    case Tag::Dt:
        return "dt";
    case Tag::Dd:
        return "dd";
    }
    // The switch has no default, so a compiler can warn when a new enumerator lacks a name; only a
    // value outside the enumeration gets here.
    return "div";
}

bool existsIn(Tag tag, DocumentForm form)
{
    return (tag != Tag::Aside && tag != Tag::Section) || form == DocumentForm::Xhtml5;
}

bool isBlockTag(Tag tag)
{
    switch (tag) {
    case Tag::Div:
    case Tag::P:
    case Tag::Hr:
    case Tag::Table:
    case Tag::Ul:
    case Tag::Ol:
    case Tag::Dl:
    case Tag::Aside:
    case Tag::Section:
        return true;
    default:
        // Headings count as blocks. Li, Caption, Dt and the cells are neither block nor inline, so
        // they get in only where mayContain asks for them by name.
        return isHeadingTag(tag);
    }
}

bool isInlineTag(Tag tag)
{
    switch (tag) {
    case Tag::Span:
    case Tag::A:
    case Tag::Img:
    case Tag::Br:
    case Tag::Bdo:
    case Tag::Svg:
        return true;
    default:
        return false;
    }
}

namespace {

// Elements whose content model is %Flow; (blocks, inlines and text).
bool takesFlow(Tag tag)
{
    return tag == Tag::Div || tag == Tag::Aside || tag == Tag::Section || tag == Tag::Li || tag == Tag::Dd ||
           isCellTag(tag);
}
// Elements whose content model is %Inline; (inlines and text).
bool takesInline(Tag tag)
{
    return tag == Tag::P || tag == Tag::Span || tag == Tag::A || tag == Tag::Bdo || tag == Tag::Caption ||
           tag == Tag::Dt || isHeadingTag(tag);
}

}  // namespace

bool mayContain(Tag parent, Tag child)
{
    switch (parent) {
    case Tag::Body:
        return isBlockTag(child);
    case Tag::Table:
        return child == Tag::Caption || child == Tag::Col || child == Tag::Thead || child == Tag::Tfoot ||
               child == Tag::Tbody;
    case Tag::Thead:
    case Tag::Tfoot:
    case Tag::Tbody:
        return child == Tag::Tr;
    case Tag::Tr:
        return isCellTag(child);
    case Tag::Ul:
    case Tag::Ol:
        return child == Tag::Li;
    case Tag::Dl:
        return child == Tag::Dt || child == Tag::Dd;
    case Tag::Img:
    case Tag::Br:
    case Tag::Hr:
    case Tag::Col:
    case Tag::Svg:
        return false;
    case Tag::A:
        // Without a case of its own, a would reach takesInline below, which admits every inline,
        // another a included.
        return isInlineTag(child) && child != Tag::A;
    default:
        break;
    }
    if (takesFlow(parent)) return isBlockTag(child) || isInlineTag(child);
    if (takesInline(parent)) return isInlineTag(child);
    return false;
}

// Body is in neither group, so text needs a block around it there; the same goes for table, tr,
// ul, ol and dl.
bool mayContainText(Tag parent) { return takesFlow(parent) || takesInline(parent); }

}  // namespace HTML

namespace HTML {
// The range runs from the outermost open element to the innermost, which is at openEnd - 1. With
// body, p, a, span open, a further a passes mayContain(span, a) but is refused by the scan, which
// finds the outer a.
bool mayOpen(const Tag* openBegin, const Tag* openEnd, Tag child)
{
    // With nothing open there is no parent to ask, and openEnd - 1 would point before the range.
    if (openBegin == openEnd) return false;
    if (!mayContain(*(openEnd - 1), child)) return false;
    if (child == Tag::A) {
        for (const Tag* t = openBegin; t != openEnd; ++t)
            if (*t == Tag::A) return false;
    }
    return true;
}
}  // namespace HTML
