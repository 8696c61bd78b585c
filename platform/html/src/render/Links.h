#pragma once

#include <html/HTMLEngine.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace HTML {

struct LinkTargets {
    const IdLocations* locations = nullptr;                        // may be null or empty
    std::string_view fileName;                                     // the file being rendered
    const std::unordered_set<std::string>* documentIds = nullptr;  // FO ids of this document
    // Lower-cased id -> id of this document's ids, for sources whose links and ids differ
    // only in case (SGML ids are case-insensitive); set by the caller when a link misses.
    // Then the book's ids are looked up ignoring case too (IdLocations::idFoldedAs).
    const std::unordered_map<std::string, std::string>* foldedIds = nullptr;
};

// The href of a basic-link (6.9.2), or "" when it leads nowhere that exists: then the
// link's content is written as plain content.
std::string linkHref(std::string_view internalDestination, std::string_view externalDestination,
                     const LinkTargets& targets);

// Whether src is an image the engine embedded ("data:image/png;base64,...").
bool isEmbeddedImage(std::string_view src);

}  // namespace HTML
