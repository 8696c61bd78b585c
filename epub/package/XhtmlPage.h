#pragma once

#include <core/String.h>
#include <core/io/XmlWriter.h>

#include <functional>
#include <string>
#include <string_view>

namespace EPUB {

// A small XHTML 1.1 content document made by the package itself (not by the renderer): the
// prolog, the head with its title and, when given, a style, and a body whose content `body`
// writes.
std::string xhtmlPage(const Core::String& title, const Core::String& language, std::string_view css,
                      const std::function<void(Core::IO::XmlWriter&)>& body);

}  // namespace EPUB
