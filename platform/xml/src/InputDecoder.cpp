/*
 * Finds out a document's encoding from its first bytes and provides the text as UTF-8. Signatures
 * of unsupported encodings are refused first, then UTF-16 is recognised by its first bytes, and
 * only then does the XML declaration decide. DecodedInput keeps a view of UTF-8 and US-ASCII input
 * and converts UTF-16 and Latin-1 into storage_. utf8TextStart makes the same choice from the
 * beginning of an input that may still be arriving.
 */
#include "InputDecoder.h"

#include "TextPosition.h"

#include <core/Utf8.h>
#include <core/XmlSpace.h>

#include <cstdint>
#include <cstdio>
#include <optional>

namespace Xml::Detail {

namespace {

struct DeclaredEncoding {
    std::string name;
    std::size_t offset;  // of the name, for errors
};

// ASCII letters only, so the result does not depend on the locale.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names)
{
    for (std::string_view n : names)
        if (sameName(name, n)) return true;
    return false;
}

bool isUtf8Name(std::string_view n) { return isOneOf(n, {"utf-8", "utf8"}); }
// The byte order comes from the first bytes of the document, so the names with le and be count
// alike.
bool isUtf16Name(std::string_view n)
{
    return isOneOf(n, {"utf-16", "utf16", "utf-16le", "utf-16be", "ucs-2", "iso-10646-ucs-2"});
}
bool isLatin1Name(std::string_view n)
{
    return isOneOf(n, {"iso-8859-1", "iso8859-1", "iso_8859-1", "iso_8859-1:1987", "latin1", "latin-1", "l1",
                       "iso-ir-100", "cp819", "ibm819", "csisolatin1"});
}
bool isAsciiName(std::string_view n)
{
    return isOneOf(n, {"us-ascii", "ascii", "iso646-us", "ansi_x3.4-1968", "csascii"});
}

// The encoding pseudo-attribute of a leading XML declaration; nothing when there is none or the
// declaration is malformed (the parser then reports it).
std::optional<DeclaredEncoding> declaredEncoding(std::string_view text)
{
    // The white space is required: "<?xml-stylesheet" starts with the same five characters but is
    // no declaration.
    if (text.size() < 6 || text.substr(0, 5) != "<?xml" || !Core::isXmlSpace(text[5])) return std::nullopt;
    std::size_t end = text.find("?>");
    if (end == std::string_view::npos) return std::nullopt;
    std::size_t i = 5;
    // Each round reads one name="value" pair. In <?xml version="1.0" encoding="x"?> the first
    // round passes over the version and the second returns "x".
    while (i < end) {
        while (i < end && Core::isXmlSpace(text[i])) ++i;
        std::size_t nameStart = i;
        while (i < end && ((text[i] >= 'a' && text[i] <= 'z') || (text[i] >= 'A' && text[i] <= 'Z'))) ++i;
        std::string_view name = text.substr(nameStart, i - nameStart);
        // Also the way out when only white space was left before the "?>".
        if (name.empty()) return std::nullopt;
        while (i < end && Core::isXmlSpace(text[i])) ++i;
        if (i >= end || text[i] != '=') return std::nullopt;
        ++i;
        while (i < end && Core::isXmlSpace(text[i])) ++i;
        if (i >= end || (text[i] != '"' && text[i] != '\'')) return std::nullopt;
        char quote = text[i++];
        std::size_t valueStart = i;
        while (i < end && text[i] != quote) ++i;
        if (i >= end) return std::nullopt;
        if (name == "encoding")
            return DeclaredEncoding{std::string(text.substr(valueStart, i - valueStart)), valueStart};
        ++i;
    }
    return std::nullopt;
}

[[noreturn]] void refuseEncoding(std::string_view text, const DeclaredEncoding& declared, const char* why)
{
    throwParseError(text, declared.offset, std::string(why) + " '" + declared.name + "'");
}

// The first bytes of a document in an encoding we can name but do not read: byte-order marks,
// and "<?" (or '<' and a letter) as each encoding writes them (XML 1.0, appendix F).
struct Signature {
    std::string_view bytes;
    const char* encoding;
};

// The letters are not contiguous in EBCDIC: they lie in three runs for each case, with other
// characters in the gaps.
bool isEbcdicLetter(unsigned char c)
{
    return (c >= 0x81 && c <= 0x89) || (c >= 0x91 && c <= 0x99) || (c >= 0xA2 && c <= 0xA9) ||
           (c >= 0xC1 && c <= 0xC9) || (c >= 0xD1 && c <= 0xD9) || (c >= 0xE2 && c <= 0xE9);
}

// A prefix longer than the bytes gives false, since substr stops at their end.
bool startsWith(std::string_view bytes, std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; }

bool isUtf16Start(std::string_view bytes)
{
    using namespace std::string_view_literals;
    // Without a byte-order mark, a document that starts with '<' in 16 bits is still UTF-16.
    return startsWith(bytes, "\xFE\xFF"sv) || startsWith(bytes, "\xFF\xFE"sv) || startsWith(bytes, "\x00\x3C"sv) ||
           startsWith(bytes, "\x3C\x00"sv);
}

}  // namespace

// Must run before isUtf16Start: the UTF-32 mark FF FE 00 00 begins with the UTF-16 mark FF FE and
// would be taken for it.
void refuseUnsupportedSignature(std::string_view bytes)
{
    using namespace std::string_view_literals;
    // The sv suffix keeps the full length of each literal; made from a plain pointer, a view would
    // end at the first zero byte.
    static constexpr Signature kSignatures[] = {
        {"\x00\x00\xFE\xFF"sv, "UTF-32"},     {"\xFF\xFE\x00\x00"sv, "UTF-32"}, {"\x00\x00\x00\x3C"sv, "UTF-32"},
        {"\x3C\x00\x00\x00"sv, "UTF-32"},     {"\x00\x00\x3C\x00"sv, "UTF-32"}, {"\x00\x3C\x00\x00"sv, "UTF-32"},
        {"\xDD\x73\x66\x73"sv, "UTF-EBCDIC"}, {"\x2B\x2F\x76"sv, "UTF-7"},      {"\x84\x31\x95\x33"sv, "GB18030"},
        {"\xF7\x64\x4C"sv, "UTF-1"},          {"\x0E\xFE\xFF"sv, "SCSU"},       {"\xFB\xEE\x28"sv, "BOCU-1"},
    };
    for (const Signature& signature : kSignatures)
        if (startsWith(bytes, signature.bytes))
            throwParseError({}, 0, "unsupported encoding '" + std::string(signature.encoding) + "'");
    // EBCDIC '<' is 0x4C, ASCII 'L', which no XML document starts with: followed by '?', '!'
    // or a letter in EBCDIC, the bytes are EBCDIC.
    if (bytes.size() >= 2 && bytes[0] == '\x4C') {
        const auto next = static_cast<unsigned char>(bytes[1]);
        if (next == 0x6F || next == 0x5A || isEbcdicLetter(next))
            throwParseError({}, 0,
                            "the document looks like EBCDIC, an encoding that is not supported: convert it to UTF-8 "
                            "(iconv -f IBM037 -t UTF-8, for instance)");
    }
}

// Returns nothing while more bytes are needed to decide, kNotUtf8 when the input must go through
// conversion or a further check, and otherwise the offset of the text, 3 after a byte-order mark
// and 0 without. With complete set it always decides or throws.
std::optional<std::size_t> utf8TextStart(std::string_view bytes, bool complete)
{
    // Enough for any byte-order mark and signature; a declaration must be seen whole.
    if (bytes.size() < 4 && !complete) return std::nullopt;
    refuseUnsupportedSignature(bytes);
    if (isUtf16Start(bytes)) return kNotUtf8;
    using namespace std::string_view_literals;
    const std::size_t start = startsWith(bytes, "\xEF\xBB\xBF"sv) ? 3 : 0;
    const std::string_view text = bytes.substr(start);
    constexpr std::size_t kLongestDeclaration = 1024;
    // Open means begun without its "?>", or still too short to tell, such as "<?x" or nothing at
    // all after the mark.
    const bool declarationOpen =
        startsWith(text, "<?xml"sv) ? text.find("?>") == std::string_view::npos : startsWith("<?xml"sv, text);
    // The wait is bounded: after 1024 bytes without "?>" the text counts as having no declaration
    // and is taken for UTF-8.
    if (!complete && declarationOpen && text.size() < kLongestDeclaration) return std::nullopt;
    const auto declared = declaredEncoding(text);
    // US-ASCII lands here as well, although its bytes are valid UTF-8, because DecodedInput has to
    // check each of them against the declaration.
    if (declared && !isUtf8Name(declared->name)) return kNotUtf8;
    return start;
}

DecodedInput::DecodedInput(std::string_view bytes)
{
    refuseUnsupportedSignature(bytes);
    if (isUtf16Start(bytes)) {
        // Without a mark the text starts with '<', 0x3C: a zero byte before it means the high half
        // comes first.
        bool bigEndian = bytes[0] == '\x00' || bytes[0] == '\xFE';
        bool bom = bytes[0] == '\xFE' || bytes[0] == '\xFF';
        // Converted before the declaration is read, as declaredEncoding compares single bytes. The
        // mark is dropped so that it does not become a character of the text.
        decodeUtf16(bom ? bytes.substr(2) : bytes, bigEndian);
        if (auto declared = declaredEncoding(storage_); declared && !isUtf16Name(declared->name))
            refuseEncoding(storage_, *declared, "UTF-16 document declares the encoding");
        return;
    }

    using namespace std::string_view_literals;
    bool utf8Bom = startsWith(bytes, "\xEF\xBB\xBF"sv);
    view_ = utf8Bom ? bytes.substr(3) : bytes;
    auto declared = declaredEncoding(view_);
    // UTF-8 is the default without a declaration. The bytes are not validated here; loadDocument
    // has checkCharacters do that on the resulting text.
    if (!declared || isUtf8Name(declared->name)) return;
    // The mark already settles the encoding, so any other name contradicts it, even one that could
    // be converted without the mark.
    if (utf8Bom) refuseEncoding(view_, *declared, "UTF-8 document declares the encoding");
    if (isLatin1Name(declared->name)) {
        decodeLatin1(view_);
        return;
    }
    // US-ASCII is a subset of UTF-8, so the view can stay as it is once no byte is 0x80 or above.
    if (isAsciiName(declared->name)) {
        for (std::size_t i = 0; i < view_.size(); ++i) {
            if (static_cast<unsigned char>(view_[i]) >= 0x80) {
                char reason[64];
                std::snprintf(reason, sizeof reason, "byte 0x%02X is not US-ASCII, the declared encoding",
                              static_cast<unsigned char>(view_[i]));
                throwParseError(view_, i, reason);
            }
        }
        return;
    }
    // The declaration was readable byte by byte, so the text cannot be in 16-bit units as it
    // claims.
    if (isUtf16Name(declared->name)) refuseEncoding(view_, *declared, "no byte-order mark for the encoding");
    refuseEncoding(view_, *declared, "unsupported encoding");
}

void DecodedInput::decodeUtf16(std::string_view bytes, bool bigEndian)
{
    converted_ = true;
    // Mostly ASCII text shrinks to half its size; the extra eighth leaves room for longer
    // characters, and the string still grows if that is too little.
    storage_.reserve(bytes.size() / 2 + bytes.size() / 8);
    auto unit = [&](std::size_t i) -> char16_t {
        auto a = static_cast<unsigned char>(bytes[i]);
        auto b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    };
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        char16_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF) {
            // A missing or cut-off second unit becomes 0, which fails the range test below just as
            // a wrong unit does.
            char16_t next = i + 3 < bytes.size() ? unit(i + 2) : 0;
            // The error position is the end of the text converted so far, because positions are
            // counted in the UTF-8 text and not in the input.
            if (next < 0xDC00 || next > 0xDFFF) throwParseError(storage_, storage_.size(), "unpaired UTF-16 surrogate");
            // For D83D DE00 this is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The loop's own step
            // then passes the first unit and the line below the second.
            Core::Utf8::appendCodePoint(0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(next) - 0xDC00), storage_);
            i += 2;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            throwParseError(storage_, storage_.size(), "unpaired UTF-16 surrogate");
        } else {
            Core::Utf8::appendCodePoint(u, storage_);
        }
    }
    // With an odd number of bytes the loop stops one short of the end.
    if (i < bytes.size()) throwParseError(storage_, storage_.size(), "UTF-16 input ends in half a character");
}

void DecodedInput::decodeLatin1(std::string_view bytes)
{
    converted_ = true;
    storage_.reserve(bytes.size() + bytes.size() / 8);
    // Each Latin-1 byte is its own code point, so 0xE9 becomes C3 A9. Without the cast, a signed
    // char would turn bytes from 0x80 up into huge code points.
    for (char c : bytes) Core::Utf8::appendCodePoint(static_cast<unsigned char>(c), storage_);
}

}  // namespace Xml::Detail
