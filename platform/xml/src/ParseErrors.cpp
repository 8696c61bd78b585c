/*
 * Turns a failed pugixml parse into the exception that callers see, with a reason in words and an
 * offset into the text. Most statuses map straight to a fixed phrase. An end tag mismatch is first
 * worked out again from the markup, to name the element still open and to correct the offset. The
 * functions at the end expose this in the outer namespace.
 */
#include "ParseErrors.h"

#include "MarkupScanner.h"
#include "TextPosition.h"

#include <xml/Dom.h>

#include <algorithm>

namespace Xml::Detail {

namespace {

// pugixml points after the "</" of a wrong end tag, or at the end of the input. Moves the
// offset to the '<' of that tag, or past the last character.
std::string endElementMismatch(std::string_view text, std::size_t& offset)
{
    // The bounds tests come first, so that offset - 2 cannot wrap and substr cannot throw.
    bool atEndTag = offset >= 2 && offset <= text.size() && text.substr(offset - 2, 2) == "</";
    if (!atEndTag) {
        // Set before the scan, which then covers the whole text: for "<a><b>" the offset becomes 6
        // and the expected tag is </b>.
        offset = text.size();
        std::string_view open = innermostOpenElement(text, offset);
        return open.empty() ? "unexpected end of input"
                            : "unexpected end of input, expected </" + std::string(open) + ">";
    }
    std::string_view name = nameAt(text, offset);
    // The scan must stop before the faulty tag, which would otherwise close the very element to be
    // named. In "<a></b>" offset 5 becomes 3, and the scan finds "a" still open.
    offset -= 2;
    std::string_view open = innermostOpenElement(text, offset);
    if (open.empty()) return "end tag </" + std::string(name) + "> has no start tag";
    return "mismatched end tag, expected </" + std::string(open) + ">";
}

const char* reasonOf(pugi::xml_parse_status status)
{
    switch (status) {
    case pugi::status_out_of_memory:
        return "out of memory";
    case pugi::status_unrecognized_tag:
        return "'<' does not start a tag";
    case pugi::status_bad_pi:
        return "malformed processing instruction or XML declaration";
    case pugi::status_bad_comment:
        return "malformed or unterminated comment";
    case pugi::status_bad_cdata:
        return "malformed or unterminated CDATA section";
    case pugi::status_bad_doctype:
        return "malformed document type declaration";
    case pugi::status_bad_pcdata:
        return "malformed character data";
    case pugi::status_bad_start_element:
        return "malformed start tag";
    case pugi::status_bad_attribute:
        return "malformed attribute";
    case pugi::status_bad_end_element:
        return "malformed end tag";
    case pugi::status_no_document_element:
        return "no root element";
    default:
        return "malformed XML";
    }
}

}  // namespace

void throwPugiError(const pugi::xml_parse_result& result, std::string_view text)
{
    // A negative offset becomes 0; converted as it is, it would turn into a huge unsigned value.
    auto offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(result.offset, 0));
    if (result.status == pugi::status_end_element_mismatch) {
        // A statement of its own, because the call also changes offset, which the throw below must
        // see already moved.
        std::string reason = endElementMismatch(text, offset);
        throwParseError(text, offset, std::move(reason));
    }
    throwParseError(text, offset, reasonOf(result.status));
}

}  // namespace Xml::Detail

namespace Xml {

void throwParseErrorAt(std::string_view text, std::size_t offset, std::string reason)
{
    Detail::throwParseError(text, offset, std::move(reason));
}

void throwParseFailure(const pugi::xml_parse_result& result, std::string_view text)
{
    Detail::throwPugiError(result, text);
}

}  // namespace Xml
