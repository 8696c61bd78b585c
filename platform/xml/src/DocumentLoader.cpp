#include "CharacterCheck.h"
#include "DocumentImpl.h"
#include "InputDecoder.h"
#include "ParseErrors.h"
#include "TextPosition.h"
#include "TreeCheck.h"

#include <cstring>

namespace Xml::Detail {

namespace {

// Keeps white space between inlines, comments and processing instructions; fragment mode so
// that text beside the root reaches the tree, where the check refuses it. No DOCTYPE node:
// pugixml skips the declaration and never reads or expands its entities.
constexpr unsigned kParseOptions = pugi::parse_ws_pcdata | pugi::parse_comments | pugi::parse_pi | pugi::parse_cdata |
                                   pugi::parse_escapes | pugi::parse_eol | pugi::parse_wconv_attribute |
                                   pugi::parse_fragment;

}  // namespace

void loadDocument(XmlDocument::Impl& document, std::string_view bytes)
{
    if (bytes.empty()) return;
    DecodedInput input(bytes);
    std::string_view text = input.text();
    // Before pugixml, which would read a NUL as the end of the input and drop what follows.
    checkCharacters(text);

    // The terminating NUL is part of the parsed length, so pugixml keeps the last character.
    document.bufferSize = text.size() + 1;
    document.buffer = std::make_unique_for_overwrite<char[]>(document.bufferSize);
    std::memcpy(document.buffer.get(), text.data(), text.size());
    document.buffer[text.size()] = 0;
    pugi::xml_parse_result result =
        document.tree.load_buffer_inplace(document.buffer.get(), document.bufferSize, kParseOptions, pugi::encoding_utf8);
    if (!result) throwPugiError(result, text);
    checkTree(document.tree, document.buffer.get(), text);
    checkCharacterReferences(text);
}

}  // namespace Xml::Detail
