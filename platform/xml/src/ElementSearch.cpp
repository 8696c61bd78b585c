/*
 * Collects the descendants of an element that have a given local name, without looking inside a
 * match. A large unedited document is cut into runs of siblings that several threads search, each
 * into its own list; the lists are then joined and sorted back into document order. Other
 * documents are searched on the calling thread.
 */
#include "DocumentImpl.h"
#include "InParts.h"
#include "SubtreeRuns.h"

#include <algorithm>
#include <functional>

namespace Xml {

namespace {

bool isNamed(pugi::xml_node element, std::string_view localName)
{
    return Detail::localPart(element.name()) == localName;
}

// Adds the elements of the name in the subtrees of [first, stop), in document order.
void search(pugi::xml_node first, pugi::xml_node stop, std::string_view localName,
            std::vector<pugi::xml_node_struct*>& found)
{
    // The walk needs no recursion, so depth costs no stack. A null stop means up to the last
    // sibling.
    for (pugi::xml_node top = first; top != stop; top = top.next_sibling()) {
        pugi::xml_node node = top;
        for (;;) {
            if (node.type() == pugi::node_element) {
                // A match is not entered: of two nested elements with the name, only the outer one
                // is found.
                if (isNamed(node, localName))
                    found.push_back(node.internal_object());
                else if (pugi::xml_node child = node.first_child()) {
                    node = child;
                    continue;
                }
            }
            while (node != top && !node.next_sibling()) node = node.parent();
            // Back at the top its subtree is done; the outer loop takes the next sibling, as it
            // alone compares with stop.
            if (node == top) break;
            node = node.next_sibling();
        }
    }
}

// Where the element's subtree ends in the parsed text: at the next element after it.
std::size_t endOf(pugi::xml_node element, std::string_view text)
{
    // Climbs until some element follows. The byte before its name is '<': in "<a/><b/>", asked at
    // a, the name b is at 5 and the result is 4.
    for (pugi::xml_node at = element; at; at = at.parent())
        for (pugi::xml_node next = at.next_sibling(); next; next = next.next_sibling())
            if (next.type() == pugi::node_element) return static_cast<std::size_t>(next.name() - text.data()) - 1;
    return text.size();
}

}  // namespace

std::vector<ElementView> ElementView::descendantsNamed(std::string_view localName, unsigned threads) const
{
    std::vector<pugi::xml_node_struct*> found;
    const pugi::xml_node top = Detail::pugiNode(node_);
    const std::string_view text = node_ ? Detail::parsedText(document_->impl()) : std::string_view();
    // An edited document has an empty text here and so stays on one thread, since its name
    // addresses need not follow document order.
    if (threads <= 1 || text.size() < Detail::kLeastSplitBytes) {
        if (top) search(top.first_child(), pugi::xml_node(), localName, found);
    } else {
        const std::vector<Detail::SiblingRun> runs =
            Detail::cutIntoRuns(top, 0, endOf(top, text), Detail::runTargetFor(text.size(), threads), text.data(),
                                [&](pugi::xml_node element, int) {
                                    if (!isNamed(element, localName)) return true;
                                    found.push_back(element.internal_object());
                                    return false;
                                });
        // One list for each part, so the threads share nothing they write. With 3 threads and 8
        // runs, part 0 searches runs 0, 3 and 6.
        std::vector<std::vector<pugi::xml_node_struct*>> parts(threads);
        Detail::runInParts(threads, [&](unsigned part) {
            for (std::size_t i = part; i < runs.size(); i += threads)
                search(runs[i].first, runs[i].stop, localName, parts[part]);
        });
        for (const auto& part : parts) found.insert(found.end(), part.begin(), part.end());
        // The runs come in no order; in the unedited parsed text, names stand in document order.
        std::sort(found.begin(), found.end(), [](pugi::xml_node_struct* a, pugi::xml_node_struct* b) {
            return std::less<const char*>()(Detail::pugiNode(a).name(), Detail::pugiNode(b).name());
        });
    }
    std::vector<ElementView> views;
    views.reserve(found.size());
    for (pugi::xml_node_struct* element : found) views.push_back(ElementView(document_, element));
    return views;
}

}  // namespace Xml
