#pragma once

#include <core/String.h>
#include <html/HTMLEngine.h>

#include <string>

namespace EPUB {

// A minimal content document holding only its title, for a book that received
// no content at all: a spine may not be empty.
std::string placeholderPage(HTML::DocumentForm form, const Core::String& title, const Core::String& language);

}  // namespace EPUB
