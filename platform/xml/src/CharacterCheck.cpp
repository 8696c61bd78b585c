#include "CharacterCheck.h"

#include "MarkupScanner.h"
#include "TextPosition.h"
#include "XmlChars.h"

#include <vector>

namespace Xml::Detail {

namespace {

int digitValue(char c, bool hex)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (hex && c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The code point of a well-formed reference at "&#", or nothing (such text stays literal).
bool referenceAt(std::string_view text, std::size_t at, char32_t& codePoint)
{
    std::size_t i = at + 2;
    bool hex = i < text.size() && text[i] == 'x';
    if (hex) ++i;
    std::size_t digits = i;
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        int d = digitValue(text[i], hex);
        if (d < 0) break;
        value = value * (hex ? 16 : 10) + static_cast<unsigned>(d);
        if (value > 0x10FFFF) value = 0x110000;  // saturate: out of range either way
    }
    if (i == digits || i >= text.size() || text[i] != ';') return false;
    codePoint = static_cast<char32_t>(value);
    return true;
}

}  // namespace

void checkCharacters(std::string_view text)
{
    CharFault fault = findCharFault(text.data(), text.data() + text.size());
    if (fault) throwParseError(text, fault.offset, fault.reason());
}

namespace {

std::vector<std::size_t> refusedReferences(std::string_view text)
{
    std::vector<std::size_t> refused;
    for (std::size_t at = text.find("&#"); at != std::string_view::npos; at = text.find("&#", at + 2)) {
        char32_t codePoint = 0;
        if (referenceAt(text, at, codePoint) && !isXmlChar(codePoint)) refused.push_back(at);
    }
    return refused;
}

}  // namespace

bool hasSuspectCharacterReference(std::string_view text) { return !refusedReferences(text).empty(); }

void checkCharacterReferences(std::string_view text)
{
    std::vector<std::size_t> refused = refusedReferences(text);
    if (refused.empty()) return;
    std::size_t at = firstOutsideLiterals(text, refused);
    if (at == std::string_view::npos) return;
    char32_t codePoint = 0;
    referenceAt(text, at, codePoint);
    CharFault fault;
    fault.codePoint = codePoint;
    std::string what = codePoint > 0x10FFFF ? std::string("a code point beyond U+10FFFF") : fault.codePointName();
    throwParseError(text, at, "character reference to " + what + ", which XML cannot carry");
}

}  // namespace Xml::Detail
