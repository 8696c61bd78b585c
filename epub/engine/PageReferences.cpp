/*
 * Counts the page numbers in the flows that lose their meaning without pages. One walk visits each
 * flow in document order: a citation met directly counts as unlinked, while a link is handed to
 * contentOf and its subtree skipped. A link that shows nothing but a page number counts as unnamed
 * unless its target offers a name or it repeats the link before it. The block and destination of
 * the last link carry over from one link to the next.
 */
#include "engine/PageReferences.h"

#include "engine/FoTree.h"

#include <core/XmlSpace.h>

namespace EPUB::engine {
namespace {

bool isPageCitation(std::string_view name)
{
    return name == "page-number-citation" || name == "page-number-citation-last";
}

// What a link shows besides page numbers: text, or a picture that carries its own name.
struct LinkContent {
    bool shown = false;
    bool pageCitation = false;
};

// Looks at the link's own text first, then at each descendant's, as scanText sees direct children
// only. White space alone does not count as text.
LinkContent contentOf(Xml::ElementView link)
{
    LinkContent content;
    ElementWalk walk(link);
    auto scanText = [&content](Xml::ElementView element) {
        for (Xml::NodeView node = element.firstChild(); node && !content.shown; node = node.nextSibling())
            if (node.isText() && !Core::isXmlSpaceOnly(node.contentUtf8())) content.shown = true;
    };
    scanText(link);
    while (Xml::ElementView element = walk.next()) {
        const std::string_view name = element.localNameUtf8();
        if (isPageCitation(name)) {
            content.pageCitation = true;
        } else if (name == "external-graphic" || name == "instream-foreign-object") {
            content.shown = true;
            // Whatever lies inside a picture is not text of the link.
            walk.skipChildren();
        } else {
            scanText(element);
        }
    }
    return content;
}

// The nearest block above the element, or an empty view when there is none.
Xml::ElementView blockOf(Xml::ElementView element)
{
    for (Xml::ElementView at = element.parent(); at; at = at.parent())
        if (at.localNameUtf8() == "block") return at;
    return {};
}

// False for an id without a known file, and for a file whose title is absent or only white space.
bool leadsToTitledSection(std::string_view destination, const HTML::IdLocations& locations)
{
    const std::string* file = locations.fileOf(destination);
    if (!file) return false;
    auto title = locations.titleOfFile.find(*file);
    return title != locations.titleOfFile.end() && !Core::isXmlSpaceOnly(title->second);
}

}  // namespace

PageReferences pageReferencesOf(const Xml::Element* root, const HTML::IdLocations& locations)
{
    PageReferences references;
    Xml::ElementView lastLinkBlock;
    std::string_view lastDestination;
    for (const Xml::Element* pageSequence : pageSequencesOf(root))
        for (const Xml::Element* flow : childElementsNamed(pageSequence, "flow")) {
            ElementWalk walk(flow->view());
            while (Xml::ElementView element = walk.next()) {
                const std::string_view name = element.localNameUtf8();
                if (name == "marker") {
                    walk.skipChildren();  // running heads, shown on pages only
                } else if (isPageCitation(name)) {
                    // Outside any link, because the branch below skips the children of each
                    // basic-link.
                    ++references.unlinked;
                } else if (name == "basic-link") {
                    walk.skipChildren();
                    const Xml::ElementView block = blockOf(element);
                    const std::string_view internal = element.attributeUtf8("internal-destination");
                    const std::string_view destination =
                        internal.empty() ? element.attributeUtf8("external-destination") : internal;
                    // Compared before the two are overwritten, and they are overwritten for every
                    // link, even one that shows text. In a block with "Files" linked to ch3 and
                    // then "12" linked to ch3, the second repeats the first and is not counted.
                    const bool repeats = block == lastLinkBlock && destination == lastDestination;
                    lastLinkBlock = block;
                    lastDestination = destination;
                    const LinkContent content = contentOf(element);
                    if (content.shown || !content.pageCitation || repeats) continue;
                    // An external link is named by its address.
                    if (internal.empty() ? destination.empty() : !leadsToTitledSection(internal, locations))
                        ++references.unnamedLinks;
                }
            }
        }
    return references;
}

}  // namespace EPUB::engine
