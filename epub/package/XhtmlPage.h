#pragma once

#include <core/String.h>
#include <core/io/XmlWriter.h>
#include <html/HTMLEngine.h>

#include <functional>
#include <string>
#include <string_view>

namespace EPUB {

// A small content document made by the package itself (not by the renderer), in the form
// the renderer writes too: the prolog, the head with its title and, when given, a style,
// and a body whose content `body` writes.
std::string xhtmlPage(HTML::DocumentForm form, const Core::String& title, const Core::String& language,
                      std::string_view css, const std::function<void(Core::IO::XmlWriter&)>& body);

}  // namespace EPUB
