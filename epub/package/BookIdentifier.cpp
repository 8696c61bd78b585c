#include "package/BookIdentifier.h"

#include <core/Sha1.h>

#include <array>
#include <cstdint>

namespace EPUB {

namespace {

// This package's own UUID namespace (RFC 4122 section 4.3), fixed once.
constexpr std::array<std::uint8_t, 16> kFileNameNamespace = {0x5c, 0x3e, 0x1f, 0x0a, 0x8b, 0x47, 0x4d, 0x2e,
                                                             0x9a, 0x61, 0x27, 0xd4, 0x0e, 0x93, 0xb5, 0x18};

}  // namespace

std::string identifierFromFileNames(const std::vector<std::string>& names)
{
    std::string joined;
    for (const std::string& name : names) {
        joined += name;
        joined += '\n';  // no file name holds a line break
    }
    return "urn:uuid:" + Core::nameBasedUuid(kFileNameNamespace, joined);
}

}  // namespace EPUB
