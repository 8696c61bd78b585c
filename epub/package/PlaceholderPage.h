#pragma once

#include <core/String.h>

#include <string>

namespace EPUB {

// A minimal XHTML 1.1 content document holding only its title, for a book that received
// no content at all: a spine may not be empty.
std::string placeholderPage(const Core::String& title, const Core::String& language);

}  // namespace EPUB
