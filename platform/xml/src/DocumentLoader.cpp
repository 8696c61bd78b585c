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
    pugi::xml_parse_result result = document.tree.load_buffer_inplace(document.buffer.get(), document.bufferSize,
                                                                      kParseOptions, pugi::encoding_utf8);
    if (!result) throwPugiError(result, text);
    checkTree(document.tree, document.buffer.get(), text);
    checkCharacterReferences(text);
}

bool loadDocumentInPlace(XmlDocument::Impl& document, std::string bytes, bool charactersChecked, unsigned threads)
{
    if (bytes.empty()) return true;
    std::size_t skipped = 0;  // a byte-order mark
    {
        DecodedInput input(bytes);
        std::string_view text = input.text();
        // Converted text is a copy already; a suspect reference needs the markup read again.
        if (input.converted() || hasSuspectCharacterReference(text, threads)) {
            loadDocument(document, bytes);
            return true;
        }
        if (!charactersChecked) checkCharacters(text);
        skipped = bytes.size() - text.size();
    }
    document.ownedBytes = std::move(bytes);
    char* start = document.ownedBytes.data() + skipped;
    const std::size_t length = document.ownedBytes.size() - skipped;
    // With the string's own terminating NUL, as in loadDocument.
    pugi::xml_parse_result result =
        document.tree.load_buffer_inplace(start, length + 1, kParseOptions, pugi::encoding_utf8);
    const bool wellFormed = result && passesTreeCheck(document.tree, start, std::string_view(start, length), threads);
    if (!wellFormed) {
        document.tree.reset();
        document.ownedBytes = std::string();
    }
    return wellFormed;
}

}  // namespace Xml::Detail
