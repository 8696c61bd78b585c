#include "engine/XhtmlEstimate.h"

#include "engine/FlowNodes.h"

#include <core/XmlSpace.h>

#include <cstdint>
#include <vector>

namespace EPUB::engine {
namespace {

// Bytes an element's tags and class add to its XHTML, about: "<p class="c12">" and "</p>".
constexpr std::size_t kTagBytes = 24;
// A listing line is an element of its own: its tags and class.
constexpr std::size_t kLineBytes = 32;
// A tab becomes this many spaces.
constexpr std::size_t kTabBytes = 8;
// An internal link also names the file its target is in.
constexpr std::size_t kLinkFileBytes = 32;

}  // namespace

bool keepsLinefeeds(std::string_view linefeedTreatment, std::string_view whiteSpace, bool parentKeeps)
{
    if (!linefeedTreatment.empty()) {
        std::string_view value = Core::trimXmlSpace(linefeedTreatment);
        return value == "inherit" ? parentKeeps : value == "preserve";
    }
    // The shorthand's values as the renderer expands them (XSL 1.1 7.31.21), compared as written.
    if (whiteSpace == "pre") return true;
    if (whiteSpace == "normal") return false;
    return parentKeeps;
}

bool flowKeepsLinefeeds(const Xml::Element* flow)
{
    std::vector<Xml::ElementView> holders;
    for (Xml::ElementView holder = flow->view(); holder; holder = holder.parent()) holders.push_back(holder);
    bool keeps = false;
    for (auto holder = holders.rbegin(); holder != holders.rend(); ++holder)
        keeps =
            keepsLinefeeds(holder->attributeUtf8("linefeed-treatment"), holder->attributeUtf8("white-space"), keeps);
    return keeps;
}

std::size_t textBytes(std::string_view text, bool linefeedsKept)
{
    // Every character of the book's text goes through here, on the caller's thread: counted
    // in runs short enough for byte counters, which the compiler keeps in vector registers.
    std::size_t ampersands = 0, brackets = 0, tabs = 0, linefeeds = 0;
    for (std::size_t start = 0; start < text.size(); start += 255) {
        const std::string_view run = text.substr(start, 255);
        std::uint8_t a = 0, b = 0, t = 0, l = 0;
        for (const char c : run) {
            a += c == '&';
            b += (c == '<') | (c == '>');
            t += c == '\t';
            l += c == '\n';
        }
        ampersands += a, brackets += b, tabs += t, linefeeds += l;
    }
    // As XHTML writes them: "&amp;", "&lt;", "&gt;".
    return text.size() + 4 * ampersands + 3 * brackets + (kTabBytes - 1) * tabs +
           (linefeedsKept ? kLineBytes * linefeeds : 0);
}

ElementEstimate estimateElement(pugi::xml_node element, bool parentKeepsLinefeeds)
{
    ElementEstimate estimate;
    std::size_t bytes = kTagBytes;
    std::string_view linefeedTreatment, whiteSpace;
    // The parse refused duplicate attributes, so each name is met at most once.
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
        const char* name = a.name();
        if (isNamed(name, "id"))
            estimate.id = a.value();
        else if (isNamed(name, "internal-destination")) {
            if (std::size_t size = std::string_view(a.value()).size()) bytes += size + kLinkFileBytes;
        } else if (isNamed(name, "external-destination"))
            bytes += std::string_view(a.value()).size();
        else if (isNamed(name, "linefeed-treatment"))
            linefeedTreatment = a.value();
        else if (isNamed(name, "white-space"))
            whiteSpace = a.value();
    }
    bytes += 2 * estimate.id.size();
    estimate.keepsLinefeeds = keepsLinefeeds(linefeedTreatment, whiteSpace, parentKeepsLinefeeds);
    for (pugi::xml_node node = element.first_child(); node; node = node.next_sibling())
        if (isText(node)) bytes += textBytes(node.value(), estimate.keepsLinefeeds);
    estimate.bytes = bytes;
    return estimate;
}

}  // namespace EPUB::engine
