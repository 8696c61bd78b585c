#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Core {

// SHA-1, for name-based UUIDs and content-derived file names (not for security).
class Sha1 {
public:
    Sha1();
    void update(const void* data, std::size_t size);
    std::array<std::uint8_t, 20> finish();
    static std::array<std::uint8_t, 20> digest(std::string_view bytes);
    static std::string hex(const std::array<std::uint8_t, 20>& digest);

private:
    void block(const std::uint8_t* p);
    std::uint32_t h_[5];
    std::uint8_t buffer_[64];
    std::size_t buffered_ = 0;
    std::uint64_t total_ = 0;
};

// RFC 4122 version 5 UUID of the bytes in the given namespace, "xxxxxxxx-xxxx-5xxx-yxxx-xxxxxxxxxxxx".
std::string nameBasedUuid(const std::array<std::uint8_t, 16>& nameSpace, std::string_view name);

}  // namespace Core
