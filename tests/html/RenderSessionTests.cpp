// A session carries the renderer's memos from one part to the next: whatever it rendered
// before, a part's XHTML must be the one a renderer of its own gives.
#include "RenderFixture.h"

#include <core/io/MemoryStream.h>
#include <xml/Dom.h>

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <cctype>
#include <deque>
#include <string>
#include <vector>

namespace {

struct Part {
    const char* name;
    std::string flow;
    double bodyWidth = 0;
};

// Every digit one up and every letter in the other case: "3pt" becomes "4PT".
void shift(std::string& text)
{
    for (char& c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isdigit(u))
            c = static_cast<char>('0' + (c - '0' + 1) % 10);
        else if (std::isalpha(u))
            c = static_cast<char>(std::islower(u) ? std::toupper(u) : std::tolower(u));
    }
}

// A parsed part that is gone once rendered, as a chapter's is: its tree (of which the
// flow's children were read where they lie) stays, shifted in place, as if another part
// had taken its memory, so that a memo still looking at it finds, or replays, other texts.
std::string render(const Part& part, HTML::RenderSession* session, std::deque<Xml::DomParser>& gone)
{
    Xml::DomParser& parser = gone.emplace_back();
    parser.parseMemory(HtmlTest::documentOfFlow(part.flow));
    const Xml::ElementView root = parser.getDocument()->getRootNode()->view();
    const pugi::xml_node tree(root.handle());
    std::vector<Xml::ElementView> wholes;
    std::string marks;
    for (pugi::xml_node child : tree.child("fo:page-sequence").child("fo:flow").children()) {
        if (child.type() != pugi::node_element) continue;
        marks += HTML::wholeElementMark(wholes.size());
        wholes.push_back(root.sameDocument(child.internal_object()));
    }
    HTML::HtmlOuptSettings settings;
    settings.bodyWidth = part.bodyWidth;
    auto out = Core::makeObject<Core::IO::MemoryStream>();
    HTML::HTMLEngine::generateHTML(HtmlTest::documentOfFlow(marks), wholes, 0, out, settings, session);
    std::vector<pugi::xml_node> open{tree};
    while (!open.empty()) {
        const pugi::xml_node element = open.back();
        open.pop_back();
        for (pugi::xml_attribute a : element.attributes()) {
            std::string text = a.value();
            shift(text);
            a.set_value(text.c_str());  // in place: no longer than the old text
        }
        for (pugi::xml_node c : element.children()) open.push_back(c);
    }
    return std::string(out->view());
}

std::string repeated(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

std::vector<Part> parts()
{
    const std::string paragraph =
        "<fo:block font-family=\"Georgia, serif\" font-size=\"11pt\" space-before=\"6pt\" text-align=\"center\">"
        "Words <fo:inline font-weight=\"bold\" color=\"#336699\">bold</fo:inline></fo:block>"
        "<fo:block space-before=\"((((((((3pt))))))))\">spaced</fo:block>";
    // What that last block's markup reads once gone; a hash of short texts may read their
    // ends alone, which stay.
    const std::string shifted = "<fo:block space-before=\"((((((((4PT))))))))\">spaced</fo:block>";
    const std::string title = "<fo:block font-size=\"18pt\" text-align=\"center\">Title</fo:block>";
    const std::string list =
        "<fo:list-block provisional-distance-between-starts=\"2em\"><fo:list-item>"
        "<fo:list-item-label end-indent=\"label-end()\"><fo:block>1.</fo:block></fo:list-item-label>"
        "<fo:list-item-body start-indent=\"body-start()\"><fo:block font-size=\"from-parent()\">item</fo:block>"
        "</fo:list-item-body></fo:list-item></fo:list-block>";
    const std::string table =
        "<fo:table><fo:table-column column-width=\"30%\" text-align=\"end\"/><fo:table-column/>"
        "<fo:table-body><fo:table-row><fo:table-cell text-align=\"from-table-column()\"><fo:block>a</fo:block>"
        "</fo:table-cell><fo:table-cell><fo:block>b</fo:block></fo:table-cell></fo:table-row></fo:table-body>"
        "</fo:table>";
    const std::string indented = "<fo:block start-indent=\"10%\" font-size=\"22pt\">Indented</fo:block>";
    // A box whose values are replayed: texts its children inherit from the memo.
    const std::string box = "<fo:block text-align=\"center\" font-family=\"Georgia, serif\">";
    // Past the memos' bounds, so that they forget in the middle of a part and start again.
    std::string distinct;
    for (int i = 0; i < 5000; ++i)
        distinct += "<fo:block space-before=\"" + std::to_string(i) + "pt\">" + std::to_string(i) + "</fo:block>";

    return {
        {"paragraphs", repeated(paragraph, 3) + box + title + "</fo:block>"},
        // The same styles met in another order: their classes are numbered in another order.
        {"title first", title + paragraph + list},
        {"shifted", title + shifted + table},
        {"lists and tables", list + table + paragraph},
        // Percentages of two widths.
        {"narrow", indented + list + table, 300},
        {"wide", indented + list + table, 500},
        // The second box replays the first; its children read those values after the memos
        // forgot them, which must stay readable until the part ends.
        {"forgetting",
         box + title + "</fo:block>" + box + paragraph + distinct + paragraph + "</fo:block>" + shifted + title},
    };
}

TEST(RenderSession, APartRendersAsWithARendererOfItsOwn)
{
    const std::vector<Part> all = parts();
    std::deque<Xml::DomParser> gone;
    std::vector<std::string> alone;
    for (const Part& part : all) alone.push_back(render(part, nullptr, gone));
    // Else the widths test nothing.
    ASSERT_NE(alone[4], alone[5]);

    std::vector<std::size_t> forward(all.size()), backward(all.size());
    for (std::size_t i = 0; i < all.size(); ++i) forward[i] = backward[all.size() - 1 - i] = i;
    std::vector<std::size_t> twice = forward;
    twice.insert(twice.end(), backward.begin(), backward.end());
    const struct {
        const char* name;
        std::vector<std::size_t> parts;
    } orders[] = {{"forward", forward}, {"backward", backward}, {"twice", twice}, {"widths", {4, 5, 4, 6, 5, 0}}};
    for (const auto& order : orders) {
        HTML::RenderSession session;
        for (std::size_t i : order.parts)
            EXPECT_EQ(render(all[i], &session, gone), alone[i]) << all[i].name << ", rendered " << order.name;
    }
}

}  // namespace
