#pragma once

#include <core/Sha1.h>
#include <core/String.h>

#include <string_view>

namespace EPUB::engine {

// "urn:uuid:" + a name-based UUID of the document's bytes: the same input always gives the
// same identifier, different books different ones.
Core::String bookIdentifier(std::string_view documentBytes);

// The same for bytes given a piece at a time, as they are read.
class BookIdentifierHash {
public:
    BookIdentifierHash();
    void update(std::string_view piece) { uuid_.update(piece); }
    Core::String finish();  // the object is then used up

private:
    Core::NameBasedUuid uuid_;
};

}  // namespace EPUB::engine
