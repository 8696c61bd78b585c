#pragma once

#include "package/ContentFacts.h"
#include "package/EpubVersion.h"

#include <optional>
#include <string>
#include <string_view>

namespace EPUB {

// A content file in the form the package stores it, with what the metadata needs of it.
struct StoredContent {
    std::optional<std::string> rewritten;  // else the XHTML as given
    ContentFacts facts;                    // of this file alone
    std::string properties;                // EPUB 3 manifest properties ("mathml svg"), else empty
};

// What a content file's stored form depends on besides its images, fixed before the first
// content file. It reads no other file of the book, so a worker thread may use it while the
// package registers others.
struct ContentForm {
    EpubVersion version = EpubVersion::Two;
    std::string_view userStylesheet;  // linked from every file when not empty

    // The XHTML, or its `rewritten` form (its images already moved into files), with the user
    // stylesheet linked, and what it holds.
    StoredContent store(std::string_view xhtml, std::optional<std::string> rewritten = std::nullopt) const;
};

}  // namespace EPUB
