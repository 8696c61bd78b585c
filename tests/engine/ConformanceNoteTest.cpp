// What an EPUB 3 conversion tells Options::note about its accessibility conformance claim:
// the facts the engine and the renderer gather (the language, what was left out, page
// citations) reach the package's decision.
#include "BookFixture.h"
#include "FoFixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace EPUB::engine {
namespace {

using testing::bookmark;
using testing::foBook;
using testing::pageSequence;

// One book and the note expected for it. The flow is placed between the bookmarked blocks "one"
// and "two", so it can cite or link to "two". The label becomes part of the test's name, so it
// must be unique and made of letters, digits or underscores.
struct NoteCase {
    const char* label;
    std::string flow;
    const char* rootAttributes;
    std::string gaps;  // after "...(EPUB Accessibility 1.1 - WCAG 2.1 Level AA): "; empty: claimed
};

// Named by its label in test names and failures.
void PrintTo(const NoteCase& c, std::ostream* os) { *os << c.label; }

class ConformanceNote : public ::testing::TestWithParam<NoteCase> {};

TEST_P(ConformanceNote, NamesEveryFailedCheck)
{
    const NoteCase& c = GetParam();
    const std::string fo =
        foBook(bookmark("one") + bookmark("two"),
               pageSequence("<fo:block id=\"one\">One</fo:block><fo:block>words</fo:block>" + c.flow +
                            "<fo:block id=\"two\">Two</fo:block><fo:block>more words</fo:block>"),
               c.rootAttributes);
    testing::ScratchFolder folder;
    std::vector<std::string> notes;
    EPUBEngine::Options options;
    options.epubVersion = 3;
    // The callback holds a reference to the vector, which therefore has to outlive the conversion
    // below.
    options.note = [&notes](const std::string& note) { notes.push_back(note); };
    const testing::Book book = testing::convert(fo, folder.path(), options);
    // The claim is read from the package document itself, so the note is checked against what the
    // book really declares.
    const bool claimed = book.file("OEBPS/epb.opf").find("dcterms:conformsTo") != std::string::npos;
    EXPECT_EQ(claimed, c.gaps.empty());
    // Comparing the whole vector also demands that exactly one note is sent, whether the claim is
    // made or not.
    EXPECT_EQ(notes, std::vector<std::string>{
                         c.gaps.empty()
                             ? "the book claims EPUB Accessibility 1.1 - WCAG 2.1 Level AA: it passes every check made"
                             : "the book claims no accessibility conformance (EPUB Accessibility 1.1 - WCAG 2.1 "
                               "Level AA): " +
                                   c.gaps});
}

const char* kEnglish = "xml:lang=\"en\"";

// Each case but "noLanguage" sets the language, so that its own gap is the only one named. The
// first and third cases cite the same page: inside a link to the titled bookmark "two" the
// citation costs nothing, while in running text it counts as one lost page number.
INSTANTIATE_TEST_SUITE_P(
    Books, ConformanceNote,
    ::testing::Values(
        NoteCase{"everyCheckPasses",
                 "<fo:block>see <fo:basic-link internal-destination=\"two\"><fo:page-number-citation "
                 "ref-id=\"two\"/></fo:basic-link></fo:block>",
                 kEnglish, ""},
        NoteCase{"noLanguage", "", "", "the document names no language"},
        NoteCase{"pageCitedInText", "<fo:block>see page <fo:page-number-citation ref-id=\"two\"/></fo:block>", kEnglish,
                 "it lost 1 page number it cites"},
        NoteCase{"scriptRemoved",
                 "<fo:block><fo:instream-foreign-object><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" "
                 "height=\"4\"><title>Box</title><script>alert(1)</script><rect width=\"4\" height=\"4\"/></svg>"
                 "</fo:instream-foreign-object></fo:block>",
                 kEnglish, "it lost what could run in a reader or reach outside the book (SVG <script>)"},
        NoteCase{"imageLeftOut",
                 "<fo:block><fo:external-graphic src=\"nowhere.png\" fox:alt-text=\"A map\" "
                 "xmlns:fox=\"http://xmlgraphics.apache.org/fop/extensions\"/></fo:block>",
                 kEnglish, "it lost 1 image that could not be embedded"}),
    [](const ::testing::TestParamInfo<NoteCase>& info) { return std::string(info.param.label); });

// Each chapter's renderer counts the page-only links it could not name, on whichever thread it
// runs; the package adds them up for the book.
TEST(ConformanceNote, CountsPageOnlyLinksOfEveryChapterOnAnyThreadCount)
{
    // Builds a link whose whole content is the page number of its own destination, so it needs a
    // bookmark title to be named by.
    auto pageLink = [](const char* destination) {
        return std::string("<fo:basic-link internal-destination=\"") + destination +
               "\"><fo:page-number-citation ref-id=\"" + destination + "\"/></fo:basic-link>";
    };
    // "bare" starts a section whose bookmark has no title to name a link by.
    const std::string fo =
        foBook(bookmark("one") + "<fo:bookmark internal-destination=\"bare\"><fo:bookmark-title/></fo:bookmark>" +
                   bookmark("three"),
               pageSequence("<fo:block id=\"one\">One</fo:block><fo:block>see " + pageLink("bare") +
                            "</fo:block><fo:block id=\"bare\">Bare</fo:block><fo:block>see " + pageLink("one") +
                            "</fo:block><fo:block id=\"three\">Three</fo:block><fo:block>see " + pageLink("bare") +
                            " and page <fo:page-number-citation ref-id=\"one\"/></fo:block>"),
               kEnglish);
    // One thread and several must give the same totals. The folder, notes and options are made
    // anew in each round, so the single expected note cannot be mixed with that of the round
    // before.
    for (unsigned threads : {1u, 4u}) {
        // Adds the thread count to the message of a failure in this round.
        SCOPED_TRACE(threads);
        testing::ScratchFolder folder;
        std::vector<std::string> notes;
        EPUBEngine::Options options;
        options.epubVersion = 3;
        options.threads = threads;
        options.note = [&notes](const std::string& note) { notes.push_back(note); };
        const testing::Book book = testing::convert(fo, folder.path(), options);
        EXPECT_EQ(book.file("OEBPS/epb.opf").find("dcterms:conformsTo"), std::string::npos);
        // The two links are those to "bare", one in the chapter "one" and one in the chapter
        // "three", so the total is right only if counts from different chapters are added. The
        // link to "one" is not counted, since that bookmark has a title. The single page number is
        // the citation outside a link at the end of the flow.
        EXPECT_EQ(notes, std::vector<std::string>{"the book claims no accessibility conformance (EPUB Accessibility "
                                                  "1.1 - WCAG 2.1 Level AA): it lost 1 page number it cites; it "
                                                  "lost 2 links that showed only a page number"});
    }
}

}  // namespace
}  // namespace EPUB::engine
