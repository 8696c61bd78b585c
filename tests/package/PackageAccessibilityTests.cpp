// What the package says about the book to readers and checkers: accessibility metadata, the
// title, the guide.
#include "BookmarkFixture.h"
#include "PackageBuilder.h"
#include "PackageTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace PackageTest;

struct BookParts {
    pugi::xml_document opf, ncx;
    explicit BookParts(const std::string& book)
    {
        const auto entries = readWithPython(book);
        const ArchiveEntry* opfEntry = findEntry(entries, "OEBPS/epb.opf");
        const ArchiveEntry* ncxEntry = findEntry(entries, "OEBPS/epb.ncx");
        EXPECT_TRUE(opfEntry && ncxEntry);
        if (opfEntry) parseXml(opf, opfEntry->bytes);
        if (ncxEntry) parseXml(ncx, ncxEntry->bytes);
    }
    pugi::xml_node metadata() const { return opf.child("package").child("metadata"); }
    // Every value of the schema: meta elements with that name, in order.
    std::vector<std::string> schema(const std::string& name) const
    {
        std::vector<std::string> values;
        for (pugi::xml_node meta : metadata().children("meta"))
            if (meta.attribute("name").value() == "schema:" + name) values.push_back(meta.attribute("content").value());
        return values;
    }
    std::map<std::string, std::string> guide() const
    {
        std::map<std::string, std::string> hrefByType;
        for (pugi::xml_node reference : opf.child("package").child("guide").children("reference"))
            hrefByType[reference.attribute("type").value()] = reference.attribute("href").value();
        return hrefByType;
    }
};

std::string pngTag(std::string_view alt)
{
    return "<img src=\"data:image/png;base64," + base64(redPng()) + "\" alt=\"" + std::string(alt) + "\"/>";
}

using Values = std::vector<std::string>;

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
        if (c.bookmarks) document.setNavigationTree({{1, "C", "c"}});
        document.setNavigationTargets({{"c", "c.html"}});
        document.addContentFile(streamOf(xhtmlPage("c", c.body)), "c.html", 0);
    });
    BookParts parts(book);
    EXPECT_EQ(parts.schema("accessMode"), c.accessMode);
    EXPECT_EQ(parts.schema("accessModeSufficient"), c.sufficient);
    EXPECT_EQ(parts.schema("accessibilityFeature"), c.features);
    EXPECT_EQ(parts.schema("accessibilityHazard"), Values{"none"});
    EXPECT_EQ(parts.schema("accessibilitySummary"), Values{c.summary});
}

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

struct TitleCase {
    const char* label;
    std::string title, fallback, body;
    std::string expected;
};

class PackageTitle : public testing::TestWithParam<TitleCase> {};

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
    auto fill = [](const std::string& toc) {
        return [toc](EPUB::EPUBDocument& document) {
            document.setTitle("Guide");
            document.setNavigationTree({{1, "Book", "title"}, {1, "Contents", "toc...book"}, {1, "One", "ch1"}});
            document.setNavigationTargets(
                {{"title", "title.html"}, {"toc...book", "title.html#toc...book"}, {"ch1", "ch1.html"}});
            document.setTableOfContents(toc);
            document.addContentFile(streamOf(xhtmlPage("t", "<p>t</p>")), "title.html", 0);
            document.addContentFile(streamOf(xhtmlPage("o", "<p>o</p>")), "ch1.html", 2);
        };
    };
    EXPECT_EQ(BookParts(buildPackage(fill("toc...book"))).guide(),
              (std::map<std::string, std::string>{{"toc", "title.html#toc...book"}, {"text", "ch1.html"}}));
    // Without a table of contents the text starts with the first chapter; a destination
    // that leads nowhere names nothing.
    EXPECT_EQ(BookParts(buildPackage(fill(""))).guide(), (std::map<std::string, std::string>{{"text", "title.html"}}));
    EXPECT_EQ(BookParts(buildPackage(fill("lost"))).guide(),
              (std::map<std::string, std::string>{{"text", "title.html"}}));
}

}  // namespace
