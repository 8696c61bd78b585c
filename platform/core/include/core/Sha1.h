#pragma once

#include <nettle/sha1.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Core {

// SHA-1, for name-based UUIDs and content-derived file names (not for security). Nettle
// computes it, with the processor's SHA instructions where it has them.
class Sha1 {
public:
    Sha1();
    void update(const void* data, std::size_t size);
    // The digest of what was given; the object is then ready for a new message.
    std::array<std::uint8_t, 20> finish();
    static std::array<std::uint8_t, 20> digest(std::string_view bytes);
    static std::string hex(const std::array<std::uint8_t, 20>& digest);

private:
    sha1_ctx context_;
};

// RFC 4122 version 5 UUID of the bytes in the given namespace, "xxxxxxxx-xxxx-5xxx-yxxx-xxxxxxxxxxxx".
std::string nameBasedUuid(const std::array<std::uint8_t, 16>& nameSpace, std::string_view name);

// The same for a name given a piece at a time.
class NameBasedUuid {
public:
    explicit NameBasedUuid(const std::array<std::uint8_t, 16>& nameSpace);
    void update(std::string_view piece) { sha_.update(piece.data(), piece.size()); }
    // The UUID of the pieces given; the object is then used up.
    std::string finish();

private:
    Sha1 sha_;
};

}  // namespace Core
