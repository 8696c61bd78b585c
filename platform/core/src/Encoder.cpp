/*
 * Converts bytes to and from Base64, and text to and from UTF-8. One encoding template serves both
 * UTF-16 and byte output, writing into a buffer that encodedLength has sized beforehand. Decoding
 * classifies each character through a table built at compile time, skips white space, accepts a
 * final group with or without its padding, and throws FormatException for anything else.
 */
#include <core/Encoder.h>
#include <core/Exception.h>

#include <core/Utf8.h>

#include <array>

namespace Core {

namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Markers for the decode table; they lie above 63, so they cannot be mistaken for a sextet.
constexpr std::uint8_t invalid = 0xFF, space = 0xFE, padding = 0xFD;

constexpr std::array<std::uint8_t, 256> decodeTable()
{
    std::array<std::uint8_t, 256> t{};
    // Zero is the sextet of 'A', so unused entries must be marked explicitly.
    for (auto& v : t) v = invalid;
    for (std::uint8_t i = 0; i < 64; ++i) t[static_cast<unsigned char>(alphabet[i])] = i;
    t[' '] = t['\t'] = t['\r'] = t['\n'] = t['\f'] = space;
    t['='] = padding;
    return t;
}

constexpr auto sextet = decodeTable();

// Writes the Base64 form of n bytes to out, which has room for 4 * ceil(n / 3) characters.
template <class Char>
void encodeInto(const std::uint8_t* in, std::size_t n, Char* out)
{
    std::size_t i = 0;
    for (; i + 3 <= n; i += 3) {
        // Three bytes become four sextets, highest first: "Man" is 0x4D616E, which splits into 19,
        // 22, 5, 46 and gives "TWFu".
        const std::uint32_t v = (std::uint32_t(in[i]) << 16) | (std::uint32_t(in[i + 1]) << 8) | in[i + 2];
        *out++ = static_cast<Char>(alphabet[v >> 18]);
        *out++ = static_cast<Char>(alphabet[(v >> 12) & 63]);
        *out++ = static_cast<Char>(alphabet[(v >> 6) & 63]);
        *out++ = static_cast<Char>(alphabet[v & 63]);
    }
    // One byte left fills two characters and two paddings ("M" gives "TQ=="); two bytes fill three
    // and one ("Ma" gives "TWE=").
    if (n - i == 1) {
        const std::uint32_t v = std::uint32_t(in[i]) << 16;
        *out++ = static_cast<Char>(alphabet[v >> 18]);
        *out++ = static_cast<Char>(alphabet[(v >> 12) & 63]);
        *out++ = static_cast<Char>('=');
        *out++ = static_cast<Char>('=');
    } else if (n - i == 2) {
        const std::uint32_t v = (std::uint32_t(in[i]) << 16) | (std::uint32_t(in[i + 1]) << 8);
        *out++ = static_cast<Char>(alphabet[v >> 18]);
        *out++ = static_cast<Char>(alphabet[(v >> 12) & 63]);
        *out++ = static_cast<Char>(alphabet[(v >> 6) & 63]);
        *out++ = static_cast<Char>('=');
    }
}

// Rounds up to whole groups: 0 bytes need 0 characters, 1 needs 4, 4 need 8.
std::size_t encodedLength(std::size_t n) { return (n + 2) / 3 * 4; }

}  // namespace

String Encoder::encodeBase64(const ByteArray& bytes)
{
    std::u16string out(encodedLength(bytes.size()), u'\0');
    encodeInto(bytes.data(), bytes.size(), out.data());
    return String(std::move(out));
}

std::string Encoder::encodeBase64Utf8(std::string_view bytes)
{
    std::string out(encodedLength(bytes.size()), '\0');
    encodeInto(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), out.data());
    return out;
}

ByteArray Encoder::decodeBase64(std::string_view text)
{
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3 + 3);
    std::uint32_t accumulator = 0;
    int pending = 0;  // sextets in the accumulator
    int paddingSeen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The cast matters where char is signed: a byte above 127 would otherwise give a negative
        // index.
        const std::uint8_t v = sextet[static_cast<unsigned char>(text[i])];
        if (v == space) continue;
        if (v == invalid) throw FormatException("invalid Base64 character at offset " + std::to_string(i));
        if (v == padding) {
            // Padding may only complete a group of 2 or 3 sextets to 4, so "TWFu=" and "TQ===" are
            // both refused.
            if (pending < 2 || pending + paddingSeen >= 4)
                throw FormatException("misplaced Base64 padding at offset " + std::to_string(i));
            ++paddingSeen;
            continue;
        }
        if (paddingSeen) throw FormatException("Base64 data after padding at offset " + std::to_string(i));
        accumulator = (accumulator << 6) | v;
        if (++pending == 4) {
            out.push_back(static_cast<std::uint8_t>(accumulator >> 16));
            out.push_back(static_cast<std::uint8_t>(accumulator >> 8));
            out.push_back(static_cast<std::uint8_t>(accumulator));
            accumulator = 0;
            pending = 0;
        }
    }
    // A final group of 2 or 3 sextets, padded or not; a lone sextet cannot carry a byte.
    if (pending == 1) throw FormatException("truncated Base64 text");
    // Padding may be left out, but not in part: "TQ" and "TQ==" pass, "TQ=" does not.
    if (paddingSeen && pending + paddingSeen != 4) throw FormatException("truncated Base64 padding");
    // Two sextets hold 12 bits, of which the low 4 are dropped: "TQ" is 1232, and 1232 >> 4 is 77,
    // 'M'. Three hold 18 and drop 2.
    if (pending == 2) {
        out.push_back(static_cast<std::uint8_t>(accumulator >> 4));
    } else if (pending == 3) {
        out.push_back(static_cast<std::uint8_t>(accumulator >> 10));
        out.push_back(static_cast<std::uint8_t>(accumulator >> 2));
    }
    return ByteArray(std::move(out));
}

// Malformed input throws FormatException, by way of String::fromUtf8.
String Encoder::convertUTF8ToString(const ByteArray& bytes) { return String::fromUtf8(bytes.view()); }

String Encoder::convertUTF8ToString(std::string_view bytes) { return String::fromUtf8(bytes); }

std::string Encoder::convertStringToUTF8(const String& text) { return text.toUtf8(); }

}  // namespace Core
