/*
 * Wraps flow fragments into complete FO documents, runs them through the renderer in memory, and
 * examines the XHTML that comes back. The examining functions take that text as a plain string and
 * keep nothing between calls: some search it directly, others parse it anew with pugixml. Lost
 * text is found by tallying the bytes of the source and of the output and comparing the tallies.
 * The EPUB check works outside the process, with files in a scratch folder and shell commands.
 */
#include "RenderFixture.h"

#include <support/ScratchFolder.h>

#include <core/io/MemoryStream.h>

#include <pugixml.hpp>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace HtmlTest {

namespace {

// Gives both results of one run, the facts as return value and the XHTML through the reference;
// each public wrapper passes on one of them.
HTML::RenderedFacts render(std::string_view fo, const HTML::HtmlOuptSettings& settings, std::string& xhtml)
{
    Core::SmartPtr<Core::IO::MemoryStream> in(new Core::IO::MemoryStream(fo));
    Core::SmartPtr<Core::IO::MemoryStream> out(new Core::IO::MemoryStream());
    const HTML::RenderedFacts facts = HTML::HTMLEngine::generateHTML(in, out, settings);
    // Copies the text into the caller's string, as the stream goes away on return.
    xhtml = out->view();
    return facts;
}

}  // namespace

std::string documentOfFlow(std::string_view flowContent)
{
    // Both prefixes are declared on the root, so fragments can use them undeclared. The margins
    // leave a body 8.5 - 2 x 0.7 = 7.1 inches wide, on which percentages in a fragment depend.
    std::string fo =
        "<fo:root xmlns:fo=\"http://www.w3.org/1999/XSL/Format\" "
        "xmlns:fox=\"http://xmlgraphics.apache.org/fop/extensions\">"
        "<fo:layout-master-set><fo:simple-page-master master-name=\"p\" page-width=\"8.5in\" page-height=\"11in\">"
        "<fo:region-body margin=\"0.7in\"/></fo:simple-page-master></fo:layout-master-set>"
        "<fo:page-sequence master-reference=\"p\"><fo:flow flow-name=\"xsl-region-body\">";
    // Inserted as it is, so the fragment must be well-formed with its special characters escaped.
    fo += flowContent;
    fo += "</fo:flow></fo:page-sequence></fo:root>";
    return fo;
}

std::string renderDocument(std::string_view fo, const HTML::HtmlOuptSettings& settings)
{
    std::string xhtml;
    render(fo, settings, xhtml);
    return xhtml;
}

std::string renderFlow(std::string_view flowContent, const HTML::HtmlOuptSettings& settings)
{
    return renderDocument(documentOfFlow(flowContent), settings);
}

HTML::RenderedFacts renderedFactsOfFlow(std::string_view flowContent, const HTML::HtmlOuptSettings& settings)
{
    std::string xhtml;
    return render(documentOfFlow(flowContent), settings, xhtml);
}

std::string bodyOf(const std::string& xhtml)
{
    std::size_t start = xhtml.find("<body>");
    std::size_t end = xhtml.rfind("</body>");
    // Without a plain body tag the whole text is returned, which lets a failing test print
    // everything.
    if (start == std::string::npos || end == std::string::npos) return xhtml;
    return xhtml.substr(start + 6, end - start - 6);
}

namespace {

// Walks depth first and returns the parent of the first text node, in document order, that
// contains the word. A word split between two elements is not found, and neither is one in a CDATA
// section.
pugi::xml_node innermostWith(const pugi::xml_document& doc, std::string_view word)
{
    std::vector<pugi::xml_node> stack{doc.document_element().child("body")};
    while (!stack.empty()) {
        pugi::xml_node n = stack.back();
        stack.pop_back();
        if (n.type() == pugi::node_pcdata && std::string_view(n.value()).find(word) != std::string_view::npos)
            return n.parent();
        // Pushed from last to first, so that the stack yields the first child next.
        for (pugi::xml_node c = n.last_child(); c; c = c.previous_sibling()) stack.push_back(c);
    }
    return {};
}

std::string rule(const std::string& xhtml, const std::string& className)
{
    // The brace belongs to the key: a search for c1 must not stop at c12.
    std::string key = "." + className + "{";
    std::size_t at = xhtml.find(key);
    if (at == std::string::npos) return {};
    std::size_t end = xhtml.find('}', at);
    return xhtml.substr(at + key.size(), end - at - key.size());
}

}  // namespace

std::string styleOfWord(const std::string& xhtml, std::string_view word)
{
    pugi::xml_document doc;
    // The bracketed messages cannot be mistaken for declarations, so a comparison fails with its
    // reason in view.
    if (!doc.load_string(xhtml.c_str())) return "<not well-formed>";
    pugi::xml_node e = innermostWith(doc, word);
    if (!e) return "<no such word>";
    return rule(xhtml, e.attribute("class").value());
}

std::string pathOfWord(const std::string& xhtml, std::string_view word)
{
    pugi::xml_document doc;
    if (!doc.load_string(xhtml.c_str())) return "<not well-formed>";
    pugi::xml_node e = innermostWith(doc, word);
    std::string path;
    // Climbs from the element to the body, putting each name in front; a word not found gives an
    // empty path.
    for (; e && std::string_view(e.name()) != "html"; e = e.parent())
        path = std::string(e.name()) + (path.empty() ? "" : "/") + path;
    return path;
}

namespace {

// Turns "fo:flow" into "flow" and leaves unprefixed names alone. The view points into the node's
// own name and is valid only as long as the document.
std::string_view localName(pugi::xml_node n)
{
    std::string_view name = n.name();
    std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Adds the text bytes below start to counts, leaving out blanks so that changed spacing is no
// loss. With flowsOnly, counting begins inside a flow and skips what is not flow text; otherwise
// everything below start counts.
void countText(pugi::xml_node start, bool flowsOnly, std::array<std::size_t, 256>& counts)
{
    struct Item {
        pugi::xml_node node;
        bool inside;
    };
    std::vector<Item> stack{{start, !flowsOnly}};
    while (!stack.empty()) {
        Item item = stack.back();
        stack.pop_back();
        pugi::xml_node n = item.node;
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
            if (!item.inside) continue;
            // The cast keeps the index within 0 to 255 where char is signed, as the bytes of
            // non-ASCII letters would be negative.
            for (const char* c = n.value(); *c; ++c)
                if (*c != ' ' && *c != '\t' && *c != '\n' && *c != '\r') ++counts[static_cast<unsigned char>(*c)];
            continue;
        }
        std::string_view local = localName(n);
        if (flowsOnly && (local == "marker" || local == "static-content" || local == "title" ||
                          local == "page-number-citation" || local == "page-number" || local == "layout-master-set" ||
                          local == "declarations" || local == "bookmark-tree"))
            continue;
        // Once set, the flag passes down to all descendants.
        bool inside = item.inside || (flowsOnly && local == "flow");
        // A multi-switch shows one case: the first whose starting-state is show, else the first.
        pugi::xml_node shown;
        if (flowsOnly && local == "multi-switch") {
            for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
                if (localName(c) != "multi-case") continue;
                // Remembers the first case as the fallback while the search goes on for one marked
                // show.
                if (!shown) shown = c;
                if (std::string_view(c.attribute("starting-state").value()) == "show") {
                    shown = c;
                    break;
                }
            }
        }
        for (pugi::xml_node c = n.last_child(); c; c = c.previous_sibling()) {
            // Only the other cases are dropped; other children of the switch are still counted.
            if (shown && c != shown && localName(c) == "multi-case") continue;
            stack.push_back({c, inside});
        }
    }
}

}  // namespace

// Compares tallies, not positions: with three a's wanted and one present the result is "aa", while
// bytes the output has in excess, such as generated titles, are ignored.
std::string missingFlowText(const std::string& fo, const std::string& xhtml)
{
    pugi::xml_document foDoc, xhtmlDoc;
    if (!foDoc.load_string(fo.c_str()) || !xhtmlDoc.load_string(xhtml.c_str())) return "<not well-formed>";
    std::array<std::size_t, 256> want{}, have{};
    countText(foDoc.document_element(), true, want);
    countText(xhtmlDoc.document_element().child("body"), false, have);
    std::string missing;
    for (std::size_t i = 0; i < 256; ++i)
        if (want[i] > have[i]) missing.append(want[i] - have[i], static_cast<char>(i));
    return missing;
}

std::size_t missingFlowCharacters(const std::string& fo, const std::string& xhtml)
{
    // A document that fails to parse yields the length of the message, 17, and so never passes as
    // zero.
    return missingFlowText(fo, xhtml).size();
}

std::string readFile(const std::string& path)
{
    // Binary mode keeps line ends as they are on disk.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool isWellFormed(const std::string& xhtml)
{
    pugi::xml_document doc;
    return static_cast<bool>(doc.load_string(xhtml.c_str()));
}

std::optional<std::string> epubcheckFindings(const std::vector<std::string>& documents, bool epub3)
{
    const std::string epubcheck = "/usr/bin/epubcheck";
    // The file test comes first, so Java is started only when there is something to run.
    if (!std::filesystem::exists(epubcheck) || std::system("java -version > /dev/null 2>&1") != 0) return std::nullopt;
    // Other build trees run these tests at the same time: a folder of its own.
    TestSupport::ScratchFolder dir;
    std::string files;
    for (std::size_t i = 0; i < documents.size(); ++i)
        files += " \"" + dir.write("case" + std::to_string(i + 1) + ".xhtml", documents[i]).string() + "\"";
    std::string epub = dir.file("cases.epub");
    // The source folder is a macro that must expand to a string literal, as it is joined to its
    // neighbours.
    std::string wrap = "python3 \"" FO2EPUB_SOURCE_DIR "/tests/html/wrap_epub.py\"" +
                       std::string(epub3 ? " --epub3" : "") + " \"" + epub + "\"" + files;
    // A failed packing counts as a finding and not as nullopt, so it cannot pass for a machine
    // without epubcheck.
    if (std::system(wrap.c_str()) != 0) return "could not pack the book: " + wrap;
    std::string log = dir.file("epubcheck.txt");
    std::string check = "java -jar " + epubcheck + " \"" + epub + "\" > \"" + log + "\" 2>&1";
    int status = std::system(check.c_str());
    std::string report = readFile(log);
    // Both conditions are needed: a run can exit with 0 and still list warnings, and these have to
    // reach the caller.
    if (status == 0 && report.find("No errors or warnings detected") != std::string::npos) return "";
    // An empty report must not be returned as it is, because an empty string means the book
    // passed.
    return report.empty() ? "epubcheck failed without a report" : report;
}

}  // namespace HtmlTest
