/*
 * Renders a snippet of FO through the HTML engine and returns the XHTML with its class styling
 * written inline, plus a flat list of what is styled. The snippet is wrapped in a one-page
 * document and rendered between memory streams, and the output is parsed with pugixml. The class
 * rules are then read from the head and folded into the elements of the body. That pass edits the
 * parsed tree, so the body is printed only after it.
 */
#include "RenderProbe.h"

#include <core/io/MemoryStream.h>
#include <html/HTMLEngine.h>

#include <pugixml.hpp>

#include <map>
#include <sstream>

namespace docgen {
namespace {

// Both arguments are pasted in as markup, unescaped, so they must be well-formed and may use the
// fo prefix bound on the root.
std::string foDocument(std::string_view flowContent, std::string_view beforeFlow)
{
    std::string fo = "<fo:root xmlns:fo=\"http://www.w3.org/1999/XSL/Format\">"
                     "<fo:layout-master-set><fo:simple-page-master master-name=\"page\">"
                     "<fo:region-body/></fo:simple-page-master></fo:layout-master-set>"
                     "<fo:page-sequence master-reference=\"page\">";
    fo += beforeFlow;
    fo += "<fo:flow flow-name=\"xsl-region-body\">";
    fo += flowContent;
    fo += "</fo:flow></fo:page-sequence></fo:root>";
    return fo;
}

// ".c1{a:b;c:d}" lines of the style element: class name -> "a:b;c:d".
std::map<std::string, std::string> classRules(std::string_view style)
{
    std::map<std::string, std::string> rules;
    std::istringstream lines{std::string(style)};
    for (std::string line; std::getline(lines, line);) {
        if (line.size() < 4 || line[0] != '.' || line.back() != '}') continue;
        const std::size_t open = line.find('{');
        if (open == std::string::npos) continue;
        // For ".c1{a:b;c:d}", 12 characters with the brace at 3, the key is substr(1, 2) = "c1"
        // and the value substr(4, 7) = "a:b;c:d". A later line for the same class replaces the
        // earlier one.
        rules[line.substr(1, open - 1)] = line.substr(open + 1, line.size() - open - 2);
    }
    return rules;
}

// Document order, by an explicit walk: no input depth matters here either.
void inlineClasses(pugi::xml_node body, const std::map<std::string, std::string>& rules,
                   std::vector<std::string>& facts)
{
    std::vector<pugi::xml_node> pending;
    // Children are pushed last to first, so the first is popped first and its subtree is finished
    // before its next sibling. The body element itself is never visited.
    for (pugi::xml_node child = body.last_child(); child; child = child.previous_sibling())
        if (child.type() == pugi::node_element) pending.push_back(child);
    while (!pending.empty()) {
        pugi::xml_node node = pending.back();
        pending.pop_back();
        for (pugi::xml_node child = node.last_child(); child; child = child.previous_sibling())
            if (child.type() == pugi::node_element) pending.push_back(child);
        if (pugi::xml_attribute classes = node.attribute("class")) {
            std::string style;
            std::istringstream names{std::string(classes.value())};
            for (std::string name; names >> name;) {
                auto rule = rules.find(name);
                if (rule != rules.end()) style += rule->second;
            }
            // Done before the attribute loop below, so class yields no fact while the declarations
            // put into style do. A class name without a rule is dropped.
            node.remove_attribute(classes);
            if (!style.empty()) node.append_attribute("style") = style.c_str();
        }
        for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
            std::string_view name = a.name();
            if (name == "id") continue;
            if (name != "style") {
                facts.push_back(std::string(name) + "=\"" + a.value() + "\"");
                continue;
            }
            std::istringstream declarations{std::string(a.value())};
            for (std::string d; std::getline(declarations, d, ';');)
                if (!d.empty()) facts.push_back(d);
        }
    }
}

}  // namespace

Rendering render(std::string_view flowContent, std::string_view beforeFlow)
{
    const std::string fo = foDocument(flowContent, beforeFlow);
    auto in = Core::makeObject<Core::IO::MemoryStream>(std::string_view(fo));
    auto out = Core::makeObject<Core::IO::MemoryStream>();
    HTML::HTMLEngine::generateHTML(in, out, HTML::HtmlOuptSettings());

    Rendering result;
    const std::string_view xhtml = out->view();
    pugi::xml_document document;
    // On failure the facts stay empty and the body holds this message instead of markup.
    if (!document.load_buffer(xhtml.data(), xhtml.size())) {
        result.body = "(the renderer wrote no well-formed XHTML)";
        return result;
    }
    pugi::xml_node html = document.child("html");
    // A missing head or style gives null pugixml handles and empty text, hence no rules.
    inlineClasses(html.child("body"), classRules(html.child("head").child("style").text().get()), result.facts);
    std::ostringstream body;
    for (pugi::xml_node child = html.child("body").first_child(); child; child = child.next_sibling())
        child.print(body, "", pugi::format_raw);
    result.body = body.str();
    return result;
}

}  // namespace docgen
