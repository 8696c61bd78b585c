// What the package says about the book to readers and checkers: accessibility metadata, the
// title, the guide.
#include "BookmarkFixture.h"
#include "PackageBuilder.h"
#include "PackageTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace PackageTest;

// A finished book's OPF and NCX, parsed once for the tests to query. The nodes that metadata()
// hands out point into these documents, so they must not be used after the BookParts is gone;
// schema() and guide() return copies and can be called on a temporary.
struct BookParts {
    pugi::xml_document opf, ncx;
    explicit BookParts(const std::string& book)
    {
        const auto entries = readWithPython(book);
        const ArchiveEntry* opfEntry = findEntry(entries, "OEBPS/epb.opf");
        const ArchiveEntry* ncxEntry = findEntry(entries, "OEBPS/epb.ncx");
        // A fatal assertion cannot be used in a constructor, so the failure is recorded and the
        // checks below keep a null entry from being read. The document then stays empty, and
        // pugixml answers lookups in it with empty nodes and strings.
        EXPECT_TRUE(opfEntry && ncxEntry);
        if (opfEntry) parseXml(opf, opfEntry->bytes);
        if (ncxEntry) parseXml(ncx, ncxEntry->bytes);
    }
    pugi::xml_node metadata() const { return opf.child("package").child("metadata"); }
    // Every value of the schema: meta elements with that name, in order.
    std::vector<std::string> schema(const std::string& name) const
    {
        // Repeated values are kept in document order, so comparing the whole vector also catches a
        // duplicate or a swapped pair. With no such element the result is empty.
        std::vector<std::string> values;
        for (pugi::xml_node meta : metadata().children("meta"))
            if (meta.attribute("name").value() == "schema:" + name) values.push_back(meta.attribute("content").value());
        return values;
    }
    std::map<std::string, std::string> guide() const
    {
        // If a type occurred twice, the later reference would replace the earlier one. A package
        // without a guide gives an empty map.
        std::map<std::string, std::string> hrefByType;
        for (pugi::xml_node reference : opf.child("package").child("guide").children("reference"))
            hrefByType[reference.attribute("type").value()] = reference.attribute("href").value();
        return hrefByType;
    }
};

// An img with the picture inline as a data URI, so a page needs no second file. The alt text is
// pasted in unescaped: callers must not pass quotes or markup characters.
std::string pngTag(std::string_view alt)
{
    return "<img src=\"data:image/png;base64," + base64(redPng()) + "\" alt=\"" + std::string(alt) + "\"/>";
}

using Values = std::vector<std::string>;

// One page body and the metadata expected for it. Each string in the lists is the content of one
// meta element, so "textual,visual" is a single value that names two modes together, not two
// values.
struct AccessibilityCase {
    const char* label;
    std::string body;
    bool bookmarks;
    Values accessMode, sufficient, features;
    std::string summary;
};

class PackageAccessibility : public testing::TestWithParam<AccessibilityCase> {};

TEST_P(PackageAccessibility, ClaimsWhatTheContentHolds)
{
    const AccessibilityCase& c = GetParam();
    const std::string book = buildPackage([&](EPUB::EPUBDocument& document) {
        document.setTitle("A");
        // The targets are set in each case but the tree just in some. A target alone does not make
        // the book claim a tableOfContents, as the plain text case shows.
        if (c.bookmarks) document.setNavigationTree({{1, "C", "c"}});
        document.setNavigationTargets({{"c", "c.html"}});
        document.addContentFile(streamOf(xhtmlPage("c", c.body)), "c.html", 0);
    });
    BookParts parts(book);
    EXPECT_EQ(parts.schema("accessMode"), c.accessMode);
    EXPECT_EQ(parts.schema("accessModeSufficient"), c.sufficient);
    EXPECT_EQ(parts.schema("accessibilityFeature"), c.features);
    // The hazard is the same for each body here, pictures or not, so it is no field of the case.
    EXPECT_EQ(parts.schema("accessibilityHazard"), Values{"none"});
    EXPECT_EQ(parts.schema("accessibilitySummary"), Values{c.summary});
}

// "textual" alone is sufficient when each picture has a text alternative; one picture without it
// leaves just "textual,visual" and drops alternativeText. In imagesWithoutText the blank alt and
// the untitled SVG count as without text and "dot" as with it, hence 2 of 3. A heading of any
// level used here, h1 or h2, brings structuralNavigation, and a book with no feature says "none"
// instead of leaving the element out.
INSTANTIATE_TEST_SUITE_P(
    Books, PackageAccessibility,
    testing::Values(
        AccessibilityCase{
            "plainText", "<p>Only words.</p>", false, {"textual"}, {"textual"}, {"none"}, "This publication is text."},
        AccessibilityCase{"headingsImageWithAltAndBookmarks",
                          "<h1>One</h1><p>" + pngTag("a red dot") + "</p>",
                          true,
                          {"textual", "visual"},
                          {"textual", "textual,visual"},
                          {"structuralNavigation", "tableOfContents", "alternativeText"},
                          "This publication is text structured by headings, with a table of contents; its one image "
                          "has a text alternative."},
        // An empty or blank alt, and an SVG without a title, give a picture no text.
        AccessibilityCase{"imagesWithoutText",
                          "<h2>Two</h2><p>" + pngTag(" ") + pngTag("dot") +
                              "</p><div><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1\" height=\"1\">"
                              "<rect width=\"1\" height=\"1\"/></svg></div>",
                          false,
                          {"textual", "visual"},
                          {"textual,visual"},
                          {"structuralNavigation"},
                          "This publication is text structured by headings; 2 of its 3 images have no text "
                          "alternative."},
        AccessibilityCase{"noImageHasText",
                          "<p>" + pngTag("") + "</p>",
                          false,
                          {"textual", "visual"},
                          {"textual,visual"},
                          {"none"},
                          "This publication is text; its one image has no text alternative."},
        AccessibilityCase{"svgWithTitle",
                          "<div><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1\" height=\"1\"><title>Dot</title>"
                          "<rect width=\"1\" height=\"1\"/></svg></div>",
                          false,
                          {"textual", "visual"},
                          {"textual", "textual,visual"},
                          {"alternativeText"},
                          "This publication is text; its one image has a text alternative."}),
    [](const testing::TestParamInfo<AccessibilityCase>& info) { return std::string(info.param.label); });

// An EPUB 3 book claims conformance only when every check passes; the note says which failed.
struct ConformanceCase {
    const char* label;
    std::vector<std::string> files;  // bodies of consecutive content files
    bool language;                   // the language is set, as the document or the user would
    std::string lost;                // handed to noteLostContent when not empty
    std::string gaps;                // what the note gives after the colon; empty: the claim is made
};

// Named by its label in test names and failures.
void PrintTo(const ConformanceCase& c, std::ostream* os) { *os << c.label; }

class PackageConformance : public testing::TestWithParam<ConformanceCase> {};

// Each case builds an EPUB 3 book and checks two results that must agree: the conformance meta in
// the OPF and the one note sent to the callback.
TEST_P(PackageConformance, ClaimedOnlyWhenEveryCheckPasses)
{
    const ConformanceCase& c = GetParam();
    std::vector<std::string> notes;
    const std::string book = buildPackage([&](EPUB::EPUBDocument& document) {
        document.setEpubVersion(EPUB::EpubVersion::Three);
        document.setTitle("A");
        if (c.language) document.setLanguage("en");
        if (!c.lost.empty()) document.noteLostContent(c.lost);
        // The callback holds a reference to notes, which is declared before the book is built and
        // so outlives each call made while building.
        document.setNote([&notes](const std::string& note) { notes.push_back(note); });
        // The position in the list serves as chapter index and file name, so the bodies become
        // c0.xhtml, c1.xhtml and so on, in reading order.
        for (std::size_t i = 0; i < c.files.size(); ++i)
            document.addContentFile(streamOf(xhtml5Page("c", c.files[i])), "c" + std::to_string(i) + ".xhtml",
                                    static_cast<int>(i));
    });
    BookParts parts(book);
    const pugi::xml_node claim = parts.metadata().find_child_by_attribute("meta", "property", "dcterms:conformsTo");
    // Exactly one note is due whether or not the claim is made. The check is fatal because both
    // branches read notes[0].
    ASSERT_EQ(notes.size(), 1u);
    if (c.gaps.empty()) {
        EXPECT_STREQ(claim.text().get(), "EPUB Accessibility 1.1 - WCAG 2.1 Level AA");
        EXPECT_EQ(notes[0], "the book claims EPUB Accessibility 1.1 - WCAG 2.1 Level AA: it passes every check made");
    } else {
        EXPECT_FALSE(claim) << "no claim without every check passed";
        EXPECT_EQ(notes[0], "the book claims no accessibility conformance (EPUB Accessibility 1.1 - WCAG 2.1 Level "
                            "AA): " +
                                c.gaps);
    }
}

// The gaps are joined with "; " in a fixed order: images, headings, language, losses. In
// headingsSkipALevel the first file has two skips, h1 to h3 and h1 to h4, and the second has one,
// h2 to h4, which makes 3. Going back up, as from h3 to h1, is no skip however many levels it
// covers. The first case passes each check, so its gaps are empty and the claim is expected.
INSTANTIATE_TEST_SUITE_P(
    Books, PackageConformance,
    testing::Values(
        // A file may start at any depth (a chapter cut below a part); only a step down within
        // one file that leaves a level out counts.
        ConformanceCase{"headingsInOrderAndImagesWithText",
                        {"<h1>One</h1><p>" + pngTag("a red dot") + "</p><h2>1.1</h2><h3>1.1.1</h3>",
                         "<h3>1.1.2</h3><h2>1.2</h2><h1>Two</h1><h2>2.1</h2>"},
                        true,
                        "",
                        ""},
        ConformanceCase{"everyCheckFails",
                        {"<p>" + pngTag("") + "</p>"},
                        false,
                        "1 image that could not be embedded",
                        "its one image has no text alternative; it has no headings; the document names no "
                        "language; it lost 1 image that could not be embedded"},
        ConformanceCase{"headingsSkipALevel",
                        {"<h1>One</h1><h3>Deep</h3><h1>Two</h1><h4>Deeper</h4>", "<h2>Start</h2><h4>Skip</h4>"},
                        true,
                        "",
                        "3 headings skip a level"},
        ConformanceCase{
            "somethingLost", {"<h1>One</h1>"}, true, "2 page numbers it cites", "it lost 2 page numbers it cites"}),
    [](const testing::TestParamInfo<ConformanceCase>& info) { return std::string(info.param.label); });

// The page numbers each file lost, as the renderer told them, add up for the book and come
// after the other losses.
TEST(PackageConformance, PageNumbersTheRendererCouldNotCarryOverAddUp)
{
    std::vector<std::string> notes;
    BookParts parts(buildPackage([&](EPUB::EPUBDocument& document) {
        document.setEpubVersion(EPUB::EpubVersion::Three);
        document.setTitle("A");
        document.setLanguage("en");
        document.noteLostContent("1 image that could not be embedded");
        document.setNote([&notes](const std::string& note) { notes.push_back(note); });
        for (int i = 0; i < 2; ++i) {
            document.addContentFile(streamOf(xhtml5Page("c", "<h1>One</h1>")), "c" + std::to_string(i) + ".xhtml", i);
            // The two calls pass {1, 0} and {1, 1}. The first numbers add up to the 2 page numbers
            // in the note, the second ones to the 1 link that showed just a page number.
            document.noteRendered({1, i});
        }
    }));
    EXPECT_FALSE(parts.metadata().find_child_by_attribute("meta", "property", "dcterms:conformsTo"));
    // One string in the vector means one note for the whole book, not one per file or per loss.
    EXPECT_EQ(notes, std::vector<std::string>{"the book claims no accessibility conformance (EPUB Accessibility 1.1 - "
                                              "WCAG 2.1 Level AA): it lost 1 image that could not be embedded; it "
                                              "lost 2 page numbers it cites; it lost 1 link that showed only a page "
                                              "number"});
}

// The page has a heading and a language and lost nothing, so the same book as EPUB 3 would have
// something to claim. No version is set here, which leaves the default in force.
TEST(PackageConformance, Epub2BooksClaimNothingAndSayNothing)
{
    std::vector<std::string> notes;
    BookParts parts(buildPackage([&](EPUB::EPUBDocument& document) {
        document.setTitle("A");
        document.setLanguage("en");
        document.setNote([&notes](const std::string& note) { notes.push_back(note); });
        document.addContentFile(streamOf(xhtmlPage("c", "<h1>One</h1>")), "c.html", 0);
    }));
    // Both spellings are looked for, since EPUB 2 metadata uses the name attribute and EPUB 3 the
    // property attribute.
    EXPECT_FALSE(parts.metadata().find_child_by_attribute("meta", "name", "dcterms:conformsTo"));
    EXPECT_FALSE(parts.metadata().find_child_by_attribute("meta", "property", "dcterms:conformsTo"));
    EXPECT_EQ(notes, std::vector<std::string>{});
}

// The three places a title can come from, in order of precedence title, body, fallback, and the
// one expected to win.
struct TitleCase {
    const char* label;
    std::string title, fallback, body;
    std::string expected;
};

class PackageTitle : public testing::TestWithParam<TitleCase> {};

// The title chosen has to reach three places alike: dc:title in the OPF, docTitle in the NCX and
// the label of the single navigation point.
TEST_P(PackageTitle, FallsBackToTheFirstHeadingTheDocumentNameThenUntitled)
{
    const TitleCase& c = GetParam();
    const std::string book = buildPackage([&](EPUB::EPUBDocument& document) {
        document.setTitle(Core::String(std::string_view(c.title)));
        document.setFallbackTitle(Core::String(std::string_view(c.fallback)));
        document.addContentFile(streamOf(xhtmlPage("x", c.body)), "root.html", 0);
    });
    BookParts parts(book);
    EXPECT_EQ(std::string(parts.metadata().child("dc:title").text().get()), c.expected);
    pugi::xml_node ncx = parts.ncx.child("ncx");
    EXPECT_EQ(std::string(ncx.child("docTitle").child("text").text().get()), c.expected);
    // A book without bookmarks has one point, named after the book.
    EXPECT_EQ(std::string(ncx.child("navMap").child("navPoint").child("navLabel").child("text").text().get()),
              c.expected);
}

// A title of just white space counts as not set. In firstHeadingWithText the h2 holds an empty
// anchor and is passed over; the h3 wins over the later h1, because position counts and not level,
// and over the fallback "file". Its text is gathered across the em element, the entity is decoded
// and the line break with its indent shrinks to one space: "Tea & Cake".
INSTANTIATE_TEST_SUITE_P(
    Titles, PackageTitle,
    testing::Values(TitleCase{"metadata", "Set", "file", "<h1>Heading</h1>", "Set"},
                    TitleCase{"blankMetadata", " \n", "file", "<p>no heading</p>", "file"},
                    TitleCase{"firstHeadingWithText", "", "file",
                              "<p>before</p><h2 class=\"c1\"><a id=\"x\"></a></h2><h3>Tea <em>&amp;</em>\n  "
                              "Cake</h3><h1>Later</h1>",
                              "Tea & Cake"},
                    TitleCase{"documentName", "", "notes", "<p>words</p>", "notes"},
                    TitleCase{"untitled", "", "", "<p>words</p>", "Untitled"}),
    [](const testing::TestParamInfo<TitleCase>& info) { return std::string(info.param.label); });

TEST(PackageGuide, PointsAtTheTableOfContentsAndTheTextAfterIt)
{
    // Returns the function that fills the book, so that the calls below differ in the contents
    // destination alone. The inner lambda copies toc, because the parameter is gone by the time
    // buildPackage runs it.
    auto fill = [](const std::string& toc) {
        return [toc](EPUB::EPUBDocument& document) {
            document.setTitle("Guide");
            document.setNavigationTree({{1, "Book", "title"}, {1, "Contents", "toc...book"}, {1, "One", "ch1"}});
            document.setNavigationTargets(
                {{"title", "title.html"}, {"toc...book", "title.html#toc...book"}, {"ch1", "ch1.html"}});
            // Takes the name of a destination, to be looked up among the targets, not a file name.
            document.setTableOfContents(toc);
            document.addContentFile(streamOf(xhtmlPage("t", "<p>t</p>")), "title.html", 0);
            document.addContentFile(streamOf(xhtmlPage("o", "<p>o</p>")), "ch1.html", 2);
        };
    };
    // "toc...book" resolves to a place inside title.html, and the text entry is the point that
    // follows it in the tree, "One" at ch1.html, not the first file of the book.
    EXPECT_EQ(BookParts(buildPackage(fill("toc...book"))).guide(),
              (std::map<std::string, std::string>{{"toc", "title.html#toc...book"}, {"text", "ch1.html"}}));
    // Without a table of contents the text starts with the first chapter; a destination
    // that leads nowhere names nothing.
    EXPECT_EQ(BookParts(buildPackage(fill(""))).guide(), (std::map<std::string, std::string>{{"text", "title.html"}}));
    EXPECT_EQ(BookParts(buildPackage(fill("lost"))).guide(),
              (std::map<std::string, std::string>{{"text", "title.html"}}));
}

}  // namespace
