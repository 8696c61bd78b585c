#pragma once

#include <html/HTMLEngine.h>

#include <string>
#include <string_view>

namespace HtmlTest {

// Renders a complete FO document with the given settings and returns the XHTML.
std::string renderDocument(std::string_view fo, const HTML::HtmlOuptSettings& settings = {});
// Wraps flow content (blocks) into an FO document with a letter page and renders it.
std::string renderFlow(std::string_view flowContent, const HTML::HtmlOuptSettings& settings = {});
// The XHTML between <body> and </body>.
std::string bodyOf(const std::string& xhtml);
// The declarations of the class rule named by the innermost element whose own text
// contains `word` ("" when it has no class).
std::string styleOfWord(const std::string& xhtml, std::string_view word);
// The tag names from the body down to the innermost element holding `word`, e.g. "body/div/p/span".
std::string pathOfWord(const std::string& xhtml, std::string_view word);
// Whether the output is well-formed XML.
bool isWellFormed(const std::string& xhtml);

}  // namespace HtmlTest
