/*
 * Writes the navigation file in one pass: head, title, optional author, then the points. The map
 * is a flat list in pre-order, and the nesting is rebuilt from the depths by leaving each navPoint
 * open until a point arrives that doesn't belong inside it.
 */
#include "package/NcxWriter.h"

#include <string>

namespace EPUB {

namespace {

constexpr const char* kNcxNamespace = "http://www.daisy.org/z3986/2005/ncx/";

void writeMeta(Core::IO::XmlWriter& writer, const char* name, const Core::String& content)
{
    writer.beginElement("meta");
    writer.addAttribute("name", name);
    writer.addAttribute("content", content);
    writer.endElement();
}

void writeTextBlock(Core::IO::XmlWriter& writer, const char* name, const Core::String& text)
{
    writer.beginElement(name);
    writer.beginElement("text");
    writer.addText(text);
    writer.endElement();
    writer.endElement();
}

}  // namespace

void writeNcx(Core::IO::XmlWriter& writer, const NcxHead& head, const NavigationMap& map)
{
    writer.beginXml();
    writer.beginElement("ncx");
    writer.addAttribute("xmlns", kNcxNamespace);
    writer.addAttribute("version", "2005-1");

    writer.beginElement("head");
    writeMeta(writer, "dtb:uid", head.uid);
    writeMeta(writer, "dtb:depth", Core::String(std::to_string(map.depth)));
    writeMeta(writer, "dtb:totalPageCount", "0");
    writeMeta(writer, "dtb:maxPageNumber", "0");
    writer.endElement();

    writeTextBlock(writer, "docTitle", head.title);
    if (!head.author.empty()) writeTextBlock(writer, "docAuthor", head.author);

    writer.beginElement("navMap");
    // Taken just after navMap opens, so the loop behind the points can close whatever is still
    // open, however deep the last point lies, and stop at navMap itself.
    const int navMapLevel = writer.openElements();
    int openPoints = 0;
    for (const NavPoint& point : map.points) {
        // Closes the points that can't contain this one. Depths 1, 2, 2, 1 close 0, 0, 1 and 2
        // elements. This relies on a depth exceeding the preceding one by at most 1, as pre-order
        // ensures; openPoints then equals the depth of the point written last.
        for (; openPoints >= point.depth; --openPoints) writer.endElement();
        writer.beginElementUtf8("navPoint");
        writer.addAttributeUtf8("id", point.id);
        writer.addAttributeUtf8("playOrder", std::to_string(point.playOrder));
        writer.beginElementUtf8("navLabel");
        writer.beginElementUtf8("text");
        writer.addTextUtf8(point.label);
        writer.endElement();
        writer.endElement();
        writer.beginElementUtf8("content");
        writer.addAttributeUtf8("src", point.src);
        writer.endElement();
        ++openPoints;  // left open for the points nested in it
    }
    while (writer.openElements() > navMapLevel) writer.endElement();
    writer.endElement();  // navMap
    writer.endElement();  // ncx
}

}  // namespace EPUB
