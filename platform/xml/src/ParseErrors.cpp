#include "ParseErrors.h"

#include "TextPosition.h"

#include <algorithm>
#include <vector>

namespace Xml::Detail {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool endsName(char c) { return isSpace(c) || c == '/' || c == '>'; }

// The offset just past the terminator, or the end of the text.
std::size_t skipPast(std::string_view text, std::size_t from, std::string_view terminator)
{
    std::size_t at = text.find(terminator, from);
    return at == std::string_view::npos ? text.size() : at + terminator.size();
}

// The offset just past the '>' of a tag, skipping quoted attribute values; sets selfClosing.
std::size_t skipTag(std::string_view text, std::size_t i, bool& selfClosing)
{
    char quote = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            selfClosing = i > 0 && text[i - 1] == '/';
            return i + 1;
        }
    }
    selfClosing = false;
    return text.size();
}

// A document type declaration, whose internal subset may hold '>' in quotes and comments.
std::size_t skipDoctype(std::string_view text, std::size_t i)
{
    int brackets = 0;
    char quote = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (text.substr(i, 4) == "<!--") {
            i = skipPast(text, i + 4, "-->") - 1;
        } else if (c == '[') {
            ++brackets;
        } else if (c == ']') {
            --brackets;
        } else if (c == '>' && brackets <= 0) {
            return i + 1;
        }
    }
    return text.size();
}

std::string_view nameAt(std::string_view text, std::size_t i)
{
    std::size_t end = i;
    while (end < text.size() && !endsName(text[end])) ++end;
    return text.substr(i, end - i);
}

std::string endElementMismatch(std::string_view text, std::size_t offset)
{
    // pugixml points after the "</" of a wrong end tag, or at the end of the input.
    bool atEndTag = offset >= 2 && offset <= text.size() && text.substr(offset - 2, 2) == "</";
    std::string_view open = innermostOpenElement(text, atEndTag ? offset - 2 : text.size());
    if (!atEndTag) return open.empty() ? "unexpected end of input" : "unexpected end of input, expected </" + std::string(open) + ">";
    if (open.empty()) return "end tag </" + std::string(nameAt(text, offset)) + "> has no start tag";
    return "mismatched end tag, expected </" + std::string(open) + ">";
}

const char* reasonOf(pugi::xml_parse_status status)
{
    switch (status) {
    case pugi::status_out_of_memory: return "out of memory";
    case pugi::status_unrecognized_tag: return "'<' does not start a tag";
    case pugi::status_bad_pi: return "malformed processing instruction or XML declaration";
    case pugi::status_bad_comment: return "malformed or unterminated comment";
    case pugi::status_bad_cdata: return "malformed or unterminated CDATA section";
    case pugi::status_bad_doctype: return "malformed document type declaration";
    case pugi::status_bad_pcdata: return "malformed character data";
    case pugi::status_bad_start_element: return "malformed start tag";
    case pugi::status_bad_attribute: return "malformed attribute";
    case pugi::status_bad_end_element: return "malformed end tag";
    case pugi::status_no_document_element: return "no root element";
    default: return "malformed XML";
    }
}

}  // namespace

std::string_view innermostOpenElement(std::string_view text, std::size_t offset)
{
    offset = std::min(offset, text.size());
    std::vector<std::string_view> open;
    std::size_t i = 0;
    while (i < offset) {
        std::size_t lt = text.find('<', i);
        if (lt == std::string_view::npos || lt >= offset) break;
        std::string_view rest = text.substr(lt);
        if (rest.substr(0, 4) == "<!--") {
            i = skipPast(text, lt + 4, "-->");
        } else if (rest.substr(0, 9) == "<![CDATA[") {
            i = skipPast(text, lt + 9, "]]>");
        } else if (rest.substr(0, 2) == "<?") {
            i = skipPast(text, lt + 2, "?>");
        } else if (rest.substr(0, 2) == "<!") {
            i = skipDoctype(text, lt + 2);
        } else if (rest.substr(0, 2) == "</") {
            if (!open.empty()) open.pop_back();
            i = skipPast(text, lt + 2, ">");
        } else {
            std::string_view name = nameAt(text, lt + 1);
            bool selfClosing = false;
            i = skipTag(text, lt + 1 + name.size(), selfClosing);
            if (!selfClosing) open.push_back(name);
        }
    }
    return open.empty() ? std::string_view() : open.back();
}

void throwPugiError(const pugi::xml_parse_result& result, std::string_view text)
{
    auto offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(result.offset, 0));
    if (result.status == pugi::status_end_element_mismatch) {
        std::string reason = endElementMismatch(text, offset);
        if (reason.rfind("unexpected end", 0) == 0) offset = text.size();
        throwParseError(text, offset, std::move(reason));
    }
    throwParseError(text, offset, reasonOf(result.status));
}

}  // namespace Xml::Detail
