// The chapter plan's estimate follows the renderer's linefeed rules, and the plan measured on
// several threads is the plan of one.
#include "BookFixture.h"
#include "FoFixture.h"

#include "engine/BookmarkIndex.h"
#include "engine/ChapterPlan.h"
#include "engine/FlowMeasure.h"
#include "engine/FoTree.h"
#include "engine/XhtmlEstimate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace EPUB::engine {
namespace {

using testing::bookmark;
using testing::foBook;
using testing::pageSequence;

TEST(XhtmlEstimateTest, LinefeedsKeptAsTheRendererResolvesThem)
{
    struct Case {
        const char* linefeedTreatment;
        const char* whiteSpace;
        bool parentKeeps;
        bool keeps;
    };
    for (const Case& each : {
             Case{"", "", true, true},                    // inherited
             Case{"", "", false, false},                  //
             Case{"preserve", "", false, true},           //
             Case{" preserve ", "", false, true},         // a property's value is trimmed
             Case{"treat-as-space", "", true, false},     //
             Case{"ignore", "", true, false},             //
             Case{"inherit", "", true, true},             //
             Case{"inherit", "", false, false},           //
             Case{"", "pre", false, true},                // the shorthand
             Case{"", "normal", true, false},             //
             Case{"", "pre-wrap", false, false},          // sets no linefeed-treatment
             Case{"", "pre-line", true, true},            //
             Case{"", "nowrap", true, true},              //
             Case{"", " pre", false, false},              // a shorthand's value is not
             Case{"treat-as-space", "pre", true, false},  // the property beats the shorthand
             Case{"preserve", "normal", false, true},     //
         })
        EXPECT_EQ(keepsLinefeeds(each.linefeedTreatment, each.whiteSpace, each.parentKeeps), each.keeps)
            << "linefeed-treatment=\"" << each.linefeedTreatment << "\" white-space=\"" << each.whiteSpace
            << "\" parent " << each.parentKeeps;
}

// Text is counted many bytes at a time: every length and every place of a character among
// them gives its escaped size ("&amp;", "&lt;", "&gt;", a tab as eight spaces), and each kept
// linefeed adds the same.
TEST(XhtmlEstimateTest, TextCountsEveryCharacterWhereverItFalls)
{
    const std::size_t lineBytes = textBytes("\n", true) - textBytes("\n", false);
    EXPECT_GT(lineBytes, 0u);
    const std::string alphabet = "ab&<>\t\n\xC3\xA9 ";
    std::uint32_t seed = 1;
    for (std::size_t size = 0; size < 700; size += size < 80 ? 1 : 37) {
        std::string text;
        std::size_t escaped = 0, linefeeds = 0;
        for (std::size_t i = 0; i < size; ++i) {
            seed = seed * 1103515245 + 12345;
            const char c = alphabet[(seed >> 16) % alphabet.size()];
            text += c;
            escaped += c == '&' ? 5 : c == '<' || c == '>' ? 4 : c == '\t' ? 8 : 1;
            linefeeds += c == '\n';
        }
        EXPECT_EQ(textBytes(text, false), escaped) << size;
        EXPECT_EQ(textBytes(text, true), escaped + linefeeds * lineBytes) << size;
    }
    // More of one character than a byte counter holds.
    EXPECT_EQ(textBytes(std::string(1000, '&'), false), 5000u);
    EXPECT_EQ(textBytes(std::string(600, '\t') + std::string(600, '>'), false), 7200u);
}

// The renderer is the oracle: where it keeps a block's linefeed, "a" and "b" are not joined
// by a space, and the plan must have counted the line; set on the root, the page-sequence,
// the flow or the block itself.
TEST(XhtmlEstimateTest, LinefeedsKeptWhereTheRendererKeepsThem)
{
    struct Case {
        const char* root;
        const char* sequence;
        const char* flow;
        const char* block;
    };
    for (const Case& each : {
             Case{"", "", "", ""},
             Case{"white-space=\"pre\"", "", "", ""},
             Case{"linefeed-treatment=\"preserve\"", "", "", "white-space=\"normal\""},
             // A nearer shorthand beats a farther property once the flow carries both.
             Case{"linefeed-treatment=\"preserve\"", "white-space=\"normal\"", "", ""},
             Case{"linefeed-treatment=\"preserve\"", "", "white-space=\"normal\"", ""},
             Case{"linefeed-treatment=\"preserve\"", "white-space=\"nowrap\"", "", ""},
             Case{"", "linefeed-treatment=\"preserve\"", "", "white-space=\"pre-wrap\""},
             Case{"", "", "linefeed-treatment=\"preserve\"", "linefeed-treatment=\"inherit\""},
             Case{"white-space=\"pre\"", "", "", "linefeed-treatment=\"treat-as-space\""},
             Case{"", "", "", "white-space=\"pre\""},
         }) {
        std::string sequence =
            pageSequence(std::string("<fo:block id=\"c\" ") + each.block + ">a\nb</fo:block>", each.sequence);
        // The flow's own attributes: on the flow element pageSequence() writes.
        const std::string flowTag = "<fo:flow flow-name=\"xsl-region-body\"";
        if (std::size_t at = sequence.find(flowTag); at != std::string::npos)
            sequence.insert(at + flowTag.size(), std::string(" ") + each.flow);
        const std::string fo = foBook(bookmark("c"), sequence, each.root);
        const std::string label =
            std::string(each.root) + " | " + each.sequence + " | " + each.flow + " | " + each.block;

        testing::ScratchFolder folder;
        const testing::Book book = testing::convert(fo, folder.path());
        const bool rendererKeeps = book.file("OEBPS/c.html").find("a b") == std::string::npos;

        testing::ParsedFo parsed(fo);
        const std::vector<Xml::Element*> sequences = pageSequencesOf(parsed.root());
        ASSERT_EQ(sequences.size(), 1u) << label;
        const std::vector<Xml::Element*> flows = childElementsNamed(sequences[0], "flow");
        ASSERT_EQ(flows.size(), 1u) << label;
        ASSERT_NE(flows[0]->attributeUtf8("flow-name"), "") << label;
        const pugi::xml_node block = pugi::xml_node(flows[0]->view().firstChildElement().handle());
        EXPECT_EQ(estimateElement(block, flowKeepsLinefeeds(flows[0])).keepsLinefeeds, rendererKeeps) << label;
    }
}

// Flows measured ahead on other threads give the plan of one thread, also where an id met
// before a flow (a page-sequence's, a flow's, an earlier flow's) keeps a bookmarked block in
// it from starting a chapter, which a measure made ahead cannot know: the block is then part
// of the unit of the block around it, too large to join the part before it.
TEST(ChapterPlanThreadsTest, PlanIsTheSameOnAnyNumberOfThreads)
{
    std::string bookmarks, sequences;
    for (int n = 0; n < 12; ++n) {
        const std::string id = "s" + std::to_string(n);
        bookmarks += bookmark(id) + bookmark(id + "-b");
        std::string flow;
        for (int block = 0; block < 10; ++block)
            flow += "<fo:block>" + std::string(300, 'w') + " " + std::to_string(block) + "</fo:block>";
        // An id of an earlier flow, of this page-sequence, or a fresh one.
        const std::string repeated = n % 3 == 0 ? "s0-b" : n % 3 == 1 ? id : id + "-b";
        flow += "<fo:block id=\"e" + std::to_string(n) + "\"><fo:block id=\"" + repeated + "\">" +
                std::string(4000, 'x') + "</fo:block><fo:block>tail</fo:block></fo:block>";
        sequences += pageSequence(flow, "id=\"" + id + "\"");
    }
    testing::ParsedFo parsed(foBook(bookmarks, sequences));
    BookmarkIndex index(firstChildNamed(parsed.root(), "bookmark-tree"));
    const std::vector<Xml::Element*> pageSequences = pageSequencesOf(parsed.root());
    PlanOptions options;
    options.continuationTarget = 5000;

    auto described = [](const ChapterPlan& plan) {
        std::vector<std::string> lines;
        for (std::size_t k = 0; k < plan.starts.size(); ++k)
            lines.push_back(plan.starts[k].fileName + (plan.starts[k].continuation ? " continues " : " ") +
                            std::to_string(plan.estimatedBytes[k + 1]));
        for (const auto& [id, chapter] :
             std::map<std::string, std::size_t>(plan.chapterOfId.begin(), plan.chapterOfId.end()))
            lines.push_back(id + " in " + plan.fileOfChapter(chapter));
        lines.push_back(std::to_string(plan.branches.size()) + " branches");
        return lines;
    };
    const ChapterPlan one = planChapters(pageSequences, index, options, 1);
    const std::vector<std::string> expected = described(one);
    std::vector<std::string> chapters;
    for (const ChapterStart& start : one.starts)
        if (!start.continuation) chapters.push_back(start.fileName);
    // s0-b starts a chapter in the first flow only; a page-sequence's own id never does again.
    EXPECT_EQ(chapters, (std::vector<std::string>{"s0.html", "s0-b.html", "s1.html", "s2.html", "s2-b.html", "s3.html",
                                                  "s4.html", "s5.html", "s5-b.html", "s6.html", "s7.html", "s8.html",
                                                  "s8-b.html", "s9.html", "s10.html", "s11.html", "s11-b.html"}));
    for (int n : {1, 3, 4, 6, 7, 9, 10}) {
        const std::string around = "e" + std::to_string(n);
        EXPECT_TRUE(std::any_of(one.starts.begin(), one.starts.end(), [&](const ChapterStart& start) {
            return start.continuation && start.element->attributeUtf8("id") == around;
        })) << around;
    }
    for (unsigned threads : {2u, 3u, 8u}) {
        const ChapterPlan many = planChapters(pageSequences, index, options, threads);
        EXPECT_EQ(described(many), expected) << threads << " threads";
        ASSERT_EQ(many.starts.size(), one.starts.size());
        for (std::size_t k = 0; k < one.starts.size(); ++k) EXPECT_EQ(many.starts[k].element, one.starts[k].element);
        EXPECT_EQ(many.branches, one.branches);
    }
}

// A long flow is measured in stretches on several threads: a destination met in an earlier
// stretch starts no chapter when it comes again, and the block around it keeps it in its
// unit, as on one thread.
TEST(ChapterPlanThreadsTest, LongFlowMeasuredInStretchesGivesThePlanOfOneThread)
{
    std::string bookmarks, flow;
    for (int n = 0; n < 24; ++n) {
        const std::string id = "d" + std::to_string(n);
        bookmarks += bookmark(id);
        for (int block = 0; block < 400; ++block)
            flow += "<fo:block>" + std::string(300, 'w') + " " + std::to_string(block) + "</fo:block>";
        // Every fourth a destination met before, in an earlier stretch.
        const std::string target = n % 4 == 3 ? "d" + std::to_string(n - 3) : id;
        flow += "<fo:block id=\"e" + std::to_string(n) + "\"><fo:block id=\"" + target + "\">" +
                std::string(250'000, 'x') + "</fo:block><fo:block>tail</fo:block></fo:block>";
    }
    testing::ParsedFo parsed(foBook(bookmarks, pageSequence(flow)));
    BookmarkIndex index(firstChildNamed(parsed.root(), "bookmark-tree"));
    const std::vector<Xml::Element*> pageSequences = pageSequencesOf(parsed.root());
    const std::vector<Xml::Element*> flows = childElementsNamed(pageSequences.at(0), "flow");
    {
        FlowMeasures measures({flows.at(0)}, index, 4);
        EXPECT_TRUE(measures.next().stretch.end) << "the flow is not cut into stretches";
    }

    const ChapterPlan one = planChapters(pageSequences, index, PlanOptions(), 1);
    std::vector<std::string> chapters;
    for (const ChapterStart& start : one.starts)
        if (!start.continuation) chapters.push_back(start.id);
    std::vector<std::string> expected;
    for (int n = 0; n < 24; ++n)
        if (n % 4 != 3) expected.push_back("d" + std::to_string(n));
    EXPECT_EQ(chapters, expected);
    // The repeated destination's block is too large to join the part before it.
    for (int n = 3; n < 24; n += 4) {
        const std::string around = "e" + std::to_string(n);
        EXPECT_TRUE(std::any_of(one.starts.begin(), one.starts.end(), [&](const ChapterStart& start) {
            return start.continuation && start.element->attributeUtf8("id") == around;
        })) << around;
    }
    for (unsigned threads : {2u, 8u}) {
        const ChapterPlan many = planChapters(pageSequences, index, PlanOptions(), threads);
        ASSERT_EQ(many.starts.size(), one.starts.size()) << threads;
        for (std::size_t k = 0; k < one.starts.size(); ++k) {
            EXPECT_EQ(many.starts[k].element, one.starts[k].element) << threads << " threads, start " << k;
            EXPECT_EQ(many.starts[k].fileName, one.starts[k].fileName);
        }
        EXPECT_EQ(many.estimatedBytes, one.estimatedBytes) << threads;
        EXPECT_EQ(many.branches, one.branches) << threads;
        EXPECT_EQ(many.chapterOfId, one.chapterOfId) << threads;
    }
}

}  // namespace
}  // namespace EPUB::engine
