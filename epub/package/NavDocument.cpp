/*
 * Builds the EPUB 3 navigation document as one XHTML page: a nested list of the table of contents
 * and, when there are landmarks, a second list of them. The flat, depth-numbered points become
 * nested lists in writeTocList, while landmarksOf turns the guide's references into the landmarks
 * passed in.
 */
#include "package/NavDocument.h"

#include "package/XhtmlPage.h"

namespace EPUB {

namespace {

// A nav link needs text; the NCX allows an empty label, the navigation document does not.
std::string_view linkText(std::string_view label) { return label.empty() ? std::string_view("Untitled") : label; }

void writeLink(Core::IO::XmlWriter& writer, std::string_view href, std::string_view label, std::string_view type = {})
{
    writer.beginElement("a");
    if (!type.empty()) writer.addAttributeUtf8("epub:type", type);
    writer.addAttributeUtf8("href", href);
    writer.addTextUtf8(linkText(label));
    writer.endElement();
}

// An li stays open after its link because a deeper list must sit inside it. For depths 1, 2, 2, 1
// the second point opens an inner ol, the third closes only its sibling's li, and the fourth
// closes the inner li and ol, then the first li. A jump of two levels would open one list but
// later close two.
void writeTocList(Core::IO::XmlWriter& writer, const NavigationMap& toc)
{
    writer.beginElement("ol");
    int open = 0;  // the depth of the innermost open li
    for (const NavPoint& point : toc.points) {
        // Points come in pre-order, each at most one level below the one before.
        if (point.depth > open) {
            if (open > 0) writer.beginElement("ol");
        } else {
            for (; open > point.depth; --open) {
                writer.endElement();  // li
                writer.endElement();  // ol
            }
            writer.endElement();  // the sibling's li
        }
        writer.beginElement("li");
        writeLink(writer, point.src, point.label);
        open = point.depth;
    }
    // Closes the levels still open, down to the outermost li.
    for (; open > 1; --open) {
        writer.endElement();
        writer.endElement();
    }
    if (open == 1) writer.endElement();
    writer.endElement();  // ol
}

}  // namespace

// Keeps the guide's order and renames only "text", which the epub:type vocabulary calls
// "bodymatter".
std::vector<Landmark> landmarksOf(const std::vector<GuideReference>& guide)
{
    std::vector<Landmark> landmarks;
    for (const GuideReference& reference : guide)
        landmarks.push_back(
            {reference.type == "text" ? "bodymatter" : reference.type, reference.title, reference.href});
    return landmarks;
}

std::string navDocument(const NavigationMap& toc, const std::vector<Landmark>& landmarks, const Core::String& title,
                        const Core::String& language)
{
    // Serves as both the page title and the h1, so neither is empty.
    const Core::String heading = title.empty() ? Core::String("Contents") : title;
    return xhtmlPage(HTML::DocumentForm::Xhtml5, heading, language, {}, [&](Core::IO::XmlWriter& writer) {
        writer.beginElement("nav");
        writer.addAttribute("epub:type", "toc");
        writer.addAttribute("role", "doc-toc");  // the role of the type, as accessibility checkers ask
        writer.addAttribute("id", "toc");
        writer.beginElement("h1");
        writer.addText(heading);
        writer.endElement();
        writeTocList(writer, toc);
        writer.endElement();
        if (landmarks.empty()) return;
        writer.beginElement("nav");
        writer.addAttribute("epub:type", "landmarks");
        writer.addAttribute("id", "landmarks");
        // Keeps the list off the displayed page while reading systems can still use it.
        writer.addAttribute("hidden", "hidden");
        writer.beginElement("ol");
        for (const Landmark& landmark : landmarks) {
            writer.beginElement("li");
            writeLink(writer, landmark.href, landmark.label, landmark.type);
            writer.endElement();
        }
        writer.endElement();
        writer.endElement();
    });
}

}  // namespace EPUB
