#include "DocumentImpl.h"
#include "InputDecoder.h"
#include "MarkupScanner.h"
#include "ParseErrors.h"
#include "TextPosition.h"
#include "TreeCheck.h"

#include <cstring>
#include <vector>

namespace Xml::Detail {

namespace {

// Keeps white space between inlines, comments and processing instructions; fragment mode so
// that text beside the root reaches the tree, where the check refuses it. No DOCTYPE node:
// pugixml skips the declaration and never reads or expands its entities.
constexpr unsigned kParseOptions = pugi::parse_ws_pcdata | pugi::parse_comments | pugi::parse_pi | pugi::parse_cdata |
                                   pugi::parse_escapes | pugi::parse_eol | pugi::parse_wconv_attribute |
                                   pugi::parse_fragment;

// pugixml decodes &#0; to a NUL, which silently cuts the text or value short.
void refuseNulReferences(std::string_view text)
{
    std::vector<std::size_t> found;
    for (std::size_t at = text.find("&#"); at != std::string_view::npos; at = text.find("&#", at + 2)) {
        std::size_t i = at + 2;
        if (i < text.size() && text[i] == 'x') ++i;
        std::size_t digits = i;
        while (i < text.size() && text[i] == '0') ++i;
        if (i > digits && i < text.size() && text[i] == ';') found.push_back(at);
    }
    if (found.empty()) return;
    std::size_t at = firstOutsideLiterals(text, found);
    if (at != std::string_view::npos) throwParseError(text, at, "character reference to U+0000, which XML cannot carry");
}

}  // namespace

void loadDocument(XmlDocument::Impl& document, std::string_view bytes)
{
    if (bytes.empty()) return;
    DecodedInput input(bytes);
    std::string_view text = input.text();
    // pugixml would read a NUL as the end of the input and drop what follows.
    if (const void* nul = std::memchr(text.data(), 0, text.size()))
        throwParseError(text, static_cast<std::size_t>(static_cast<const char*>(nul) - text.data()),
                        "character U+0000 is not allowed in XML");

    // The terminating NUL is part of the parsed length, so pugixml keeps the last character.
    document.bufferSize = text.size() + 1;
    document.buffer = std::make_unique_for_overwrite<char[]>(document.bufferSize);
    std::memcpy(document.buffer.get(), text.data(), text.size());
    document.buffer[text.size()] = 0;
    pugi::xml_parse_result result =
        document.tree.load_buffer_inplace(document.buffer.get(), document.bufferSize, kParseOptions, pugi::encoding_utf8);
    if (!result) throwPugiError(result, text);
    checkTree(document.tree, document.buffer.get(), text);
    refuseNulReferences(text);
}

}  // namespace Xml::Detail
