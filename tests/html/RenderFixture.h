#pragma once

#include <html/HTMLEngine.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace HtmlTest {

// Renders a complete FO document with the given settings and returns the XHTML.
std::string renderDocument(std::string_view fo, const HTML::HtmlOuptSettings& settings = {});
// Flow content (blocks) wrapped into an FO document with a letter page.
std::string documentOfFlow(std::string_view flowContent);
// Wraps flow content (blocks) into an FO document with a letter page and renders it.
std::string renderFlow(std::string_view flowContent, const HTML::HtmlOuptSettings& settings = {});
// What rendering the flow content that way tells besides its XHTML.
HTML::RenderedFacts renderedFactsOfFlow(std::string_view flowContent, const HTML::HtmlOuptSettings& settings = {});
// The XHTML between <body> and </body>.
std::string bodyOf(const std::string& xhtml);
// The declarations of the class rule named by the innermost element whose own text
// contains `word` ("" when it has no class).
std::string styleOfWord(const std::string& xhtml, std::string_view word);
// The tag names from the body down to the innermost element holding `word`, e.g. "body/div/p/span".
std::string pathOfWord(const std::string& xhtml, std::string_view word);
// How many characters of the FO's flow text (markers, static content and page numbers
// aside) the XHTML body lacks, counted as a multiset of bytes: 0 when nothing is lost.
std::size_t missingFlowCharacters(const std::string& fo, const std::string& xhtml);
// The same characters themselves, for the failure message.
std::string missingFlowText(const std::string& fo, const std::string& xhtml);
// The contents of a file ("" when it cannot be read).
std::string readFile(const std::string& path);
// Whether the output is well-formed XML.
bool isWellFormed(const std::string& xhtml);
// epubcheck's verdict on XHTML documents packed as one book (EPUB 3, for the XHTML5 form, when
// `epub3`): "" when it passes without an error or warning, else its report; nullopt when
// epubcheck cannot run on this machine.
std::optional<std::string> epubcheckFindings(const std::vector<std::string>& documents, bool epub3);

}  // namespace HtmlTest
