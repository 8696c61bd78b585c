// The walk over the reading content, and its replay of the kinds a first walk kept.
#include "render/FoIterator.h"
#include "render/Frame.h"

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace HTML;

namespace {

// Every event of a walk that skips what the renderer skips (a leaf's content), as text.
std::string walk(FoIterator& it)
{
    std::string events;
    for (FoEvent e; it.next(e);) {
        events += std::to_string(static_cast<int>(e.type)) + ":" + std::to_string(static_cast<int>(e.kind)) + ":" +
                  (e.type == FoEvent::Type::Text ? std::string(e.text) : std::string(e.node.name())) + " ";
        if (e.type == FoEvent::Type::Enter && roleOf(e.kind) == Role::Leaf) it.skipContent();
    }
    return events;
}

}  // namespace

TEST(FoIterator, AReplayedWalkMeetsWhatTheFirstMet)
{
    // Content, outer objects that admit only some children, dropped objects, a leaf with
    // content, the case a switch shows, and names in another namespace.
    const char* fo = "<fo:root xmlns:fo='http://www.w3.org/1999/XSL/Format' xmlns:x='urn:x'><fo:layout-master-set/>"
                     "<fo:page-sequence><fo:static-content><fo:block>s</fo:block></fo:static-content><fo:flow>"
                     "<fo:block>a <fo:inline>b<fo:page-number/></fo:inline><x:y>z</x:y>"
                     "<fo:external-graphic><fo:block>leaf</fo:block></fo:external-graphic>"
                     "<fo:multi-switch><fo:multi-case>one</fo:multi-case><fo:multi-case starting-state='show'>two"
                     "</fo:multi-case></fo:multi-switch><fo:marker>m</fo:marker><fo:table><fo:table-body><fo:table-row>"
                     "<fo:table-cell><fo:block>c</fo:block></fo:table-cell></fo:table-row></fo:table-body></fo:table>"
                     "</fo:block></fo:flow></fo:page-sequence></fo:root>";
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(fo, pugi::parse_default | pugi::parse_ws_pcdata));
    const WholeElements none;
    FoIterator plain(doc.document_element(), none);
    const std::string expected = walk(plain);
    ASSERT_NE(expected.find("two"), std::string::npos);

    std::vector<FoKind> kinds;
    FoIterator first(doc.document_element(), none, kinds, false);
    EXPECT_EQ(walk(first), expected);
    FoIterator second(doc.document_element(), none, kinds, true);
    EXPECT_EQ(walk(second), expected);
}
