/*
 * Builds FO documents for the tests as plain strings, with no XML library involved. sampleBook
 * makes one bookmark and one flow body per chapter and hands both to foDocument, which wraps them
 * in the root, the page master and one page-sequence per flow. Text is escaped in bookmark alone;
 * foDocument inserts its bookmark tree and flows as markup, exactly as given, so a caller can pass
 * malformed content but must call escapeXml itself for plain text.
 */
#include "FoBuilder.h"

namespace Reliability {

// Looks at each source character once, so the ampersand of an inserted entity is not escaped
// again: "<&" becomes "&lt;&amp;". Apostrophes pass unchanged, so an attribute value must stand in
// double quotes.
std::string escapeXml(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string foDocument(std::string_view bookmarks, const std::vector<std::string>& flows)
{
    std::string fo = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<fo:root xmlns:fo=\"";
    fo += kFoNamespace;
    fo += "\"><fo:layout-master-set><fo:simple-page-master master-name=\"A4\" page-width=\"210mm\" "
          "page-height=\"297mm\"><fo:region-body/></fo:simple-page-master></fo:layout-master-set>"
          "<fo:declarations/><fo:info title=\"Hostile\" author=\"Tester\"/>";
    // Without bookmarks the whole element is left out, rather than written empty.
    if (!bookmarks.empty()) fo += "<fo:bookmark-tree>" + std::string(bookmarks) + "</fo:bookmark-tree>";
    for (const auto& flow : flows)
        fo += "<fo:page-sequence master-reference=\"A4\"><fo:flow flow-name=\"xsl-region-body\">" + flow +
              "</fo:flow></fo:page-sequence>";
    fo += "</fo:root>\n";
    return fo;
}

std::string bookmark(std::string_view destination, std::string_view title)
{
    return "<fo:bookmark internal-destination=\"" + escapeXml(destination) + "\"><fo:bookmark-title>" +
           escapeXml(title) + "</fo:bookmark-title></fo:bookmark>";
}

std::string sampleBook(int chapters)
{
    std::string marks;
    std::vector<std::string> flows;
    for (int c = 0; c < chapters; ++c) {
        // The modulo makes the last chapter link back to the first: with three chapters ch2 points
        // to ch0, and a single chapter points to itself, so each link has a target.
        std::string id = "ch" + std::to_string(c), next = "ch" + std::to_string((c + 1) % chapters);
        marks += bookmark(id, "Chapter " + std::to_string(c + 1));
        // The outer block carries the id that the bookmark and the links refer to; it stays open
        // until the end of the table markup below.
        std::string flow = "<fo:block id=\"" + id + "\"><fo:block font-size=\"18pt\" font-weight=\"bold\">Chapter " +
                           std::to_string(c + 1) + "</fo:block>";
        for (int p = 0; p < 3; ++p)
            flow += "<fo:block text-indent=\"1em\">Paragraph " + std::to_string(p) +
                    " with <fo:inline font-style=\"italic\">caf\xC3\xA9</fo:inline> &amp; a "
                    "<fo:basic-link internal-destination=\"" +
                    next + "\">link</fo:basic-link>.</fo:block>";
        flow += "<fo:list-block><fo:list-item><fo:list-item-label end-indent=\"label-end()\"><fo:block>1.</fo:block>"
                "</fo:list-item-label><fo:list-item-body start-indent=\"body-start()\"><fo:block>Item</fo:block>"
                "</fo:list-item-body></fo:list-item></fo:list-block>"
                "<fo:table><fo:table-body><fo:table-row><fo:table-cell><fo:block>k</fo:block></fo:table-cell>"
                "<fo:table-cell><fo:block>v</fo:block></fo:table-cell></fo:table-row></fo:table-body></fo:table>"
                "</fo:block>";
        flows.push_back(flow);
    }
    return foDocument(marks, flows);
}

}  // namespace Reliability
