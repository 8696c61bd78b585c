#pragma once

#include <core/String.h>

#include <string_view>

namespace EPUB::engine {

// "urn:uuid:" + a name-based UUID of the document's bytes: the same input always gives the
// same identifier, different books different ones.
Core::String bookIdentifier(std::string_view documentBytes);

}  // namespace EPUB::engine
