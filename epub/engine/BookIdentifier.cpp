#include "engine/BookIdentifier.h"

#include <core/Sha1.h>

#include <array>
#include <cstdint>
#include <string>

namespace EPUB::engine {
namespace {

// Our namespace for book identifiers (RFC 4122, section 4.3); it must never change, or
// every book would get a new identifier.
constexpr std::array<std::uint8_t, 16> kBookNamespace = {0x5f, 0x0c, 0x9e, 0x3a, 0x71, 0xd2, 0x4b, 0x8e,
                                                         0x9a, 0x13, 0x2c, 0x6e, 0x4f, 0xb1, 0x07, 0xd5};

}  // namespace

Core::String bookIdentifier(std::string_view documentBytes)
{
    BookIdentifierHash hash;
    hash.update(documentBytes);
    return hash.finish();
}

BookIdentifierHash::BookIdentifierHash() : uuid_(kBookNamespace) {}

Core::String BookIdentifierHash::finish() { return Core::String(std::string_view("urn:uuid:" + uuid_.finish())); }

}  // namespace EPUB::engine
