/*
 * Wraps a C implementation of SHA-1 and builds name-based UUIDs on it. Data goes in through any
 * number of updates, and finish then yields the result. For a UUID the namespace bytes are hashed
 * before the name, and the first 16 of the digest's 20 bytes are used.
 */
#include <core/Sha1.h>

namespace Core {

Sha1::Sha1() { sha1_init(&context_); }

void Sha1::update(const void* data, std::size_t size)
{
    // An empty update may come with a null pointer, which is not passed on.
    if (size > 0) sha1_update(&context_, size, static_cast<const std::uint8_t*>(data));
}

std::array<std::uint8_t, 20> Sha1::finish()
{
    std::array<std::uint8_t, 20> out{};
    sha1_digest(&context_, out.size(), out.data());  // also resets the context
    return out;
}

std::array<std::uint8_t, 20> Sha1::digest(std::string_view bytes)
{
    Sha1 sha;
    sha.update(bytes.data(), bytes.size());
    return sha.finish();
}

std::string Sha1::hex(const std::array<std::uint8_t, 20>& digest)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : digest) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::string nameBasedUuid(const std::array<std::uint8_t, 16>& nameSpace, std::string_view name)
{
    NameBasedUuid uuid(nameSpace);
    uuid.update(name);
    return uuid.finish();
}

NameBasedUuid::NameBasedUuid(const std::array<std::uint8_t, 16>& nameSpace)
{
    sha_.update(nameSpace.data(), nameSpace.size());
}

std::string NameBasedUuid::finish()
{
    std::array<std::uint8_t, 20> d = sha_.finish();
    // The high four bits are replaced and the low four kept: 0xAB becomes 0x5B.
    d[6] = static_cast<std::uint8_t>((d[6] & 0x0F) | 0x50);  // version 5
    d[8] = static_cast<std::uint8_t>((d[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 16; ++i) {
        // Hyphens before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 digit grouping.
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += digits[d[i] >> 4];
        out += digits[d[i] & 15];
    }
    return out;
}

}  // namespace Core
