/*
 * Builds a range of books and expects epubcheck to report no problem lines for them. Each builder
 * function sets up one kind of book through buildPackage, and the parameter list at the end pairs
 * it with a label. The single parameterised test builds its book, runs the tool and compares the
 * problems found with an empty list, or skips itself where the tool is absent or can't be run.
 */
#include "PackageBuilder.h"
#include "PackageTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace PackageTest;

std::string singleFileBook()
{
    return buildPackage([](EPUB::EPUBDocument& document) {
        document.setTitle("A Single File");
        document.addContentFile(streamOf(xhtmlPage("A Single File", "<p>Hello.</p>")), "root.html", 0);
    });
}

std::string chapteredBook()
{
    // Both images go in as data: URIs inside the chapters, and the PNG appears in both chapters,
    // so the package has to turn them into files and cope with the repeat.
    const std::string png = "data:image/png;base64," + base64(redPng());
    const std::string svg = "data:image/svg+xml;base64," + base64(tinySvg());
    return buildPackage([&](EPUB::EPUBDocument& document) {
        document.setTitle("Chapters");
        document.setAuthor("Ann Author");
        document.setPublisher("Nivale");
        document.setIdentifier("urn:uuid:9b1d0c43-2a8e-5f61-b7c4-3e2d1f0a9b8c");
        document.addFrontFile(streamOf(xhtmlPage("Front", "<p>Front matter</p>")), "front-matter.html");
        document.addContentFile(
            streamOf(xhtmlPage("One", "<p><img src=\"" + png + "\" alt=\"red\"/></p><p id=\"s1\">Part</p>")), "c1.html",
            0);
        document.addContentFile(streamOf(xhtmlPage("Two", "<p><img src=\"" + png + "\" alt=\"red\"/><img src=\"" + svg +
                                                              "\" alt=\"square\"/></p>")),
                                "c2.html", 4);
        // The tree has a part within a chapter, a second bookmark to c1 and one whose destination
        // has no target below. The positions 0 and 4 given with the files are those of "One" and
        // "Two".
        document.setNavigationTree({{1, "One", "c1"},
                                    {2, "One, part", "s1"},
                                    {2, "One again", "c1"},
                                    {1, "Lost", "missing"},
                                    {1, "Two", "c2"}});
        document.setNavigationTargets({{"c1", "c1.html"}, {"s1", "c1.html#s1"}, {"c2", "c2.html"}});
    });
}

std::string bookWithCover()
{
    return buildPackage([](EPUB::EPUBDocument& document) {
        document.setTitle("Covered");
        // An SVG cover here and a PNG one in the next book cover both a vector and a bitmap image.
        document.setCover(tinySvg());
        document.addContentFile(streamOf(xhtmlPage("Covered", "<p>Inside.</p>")), "root.html", 0);
    });
}

std::string bookWithUserStylesheetAndDate()
{
    return buildPackage([](EPUB::EPUBDocument& document) {
        document.setTitle("Styled");
        // The date is given as text with an offset from UTC, a different way in from setDate with
        // a time value.
        document.setDateText("2024-05-01T09:30:00+02:00");
        document.setUserStylesheet("p { text-indent: 1.5em }\n");
        document.setCover(redPng());
        document.addContentFile(streamOf(xhtmlPage("Styled", "<p>Inside.</p>")), "root.html", 0);
    });
}

std::string bookWithoutContent()
{
    // Even with no content file added, the result has to be a valid book.
    return buildPackage([](EPUB::EPUBDocument& document) { document.setTitle("Nothing Inside"); });
}

struct CheckedBook {
    const char* label;
    // Holding the function rather than the finished bytes delays the work until the test runs,
    // after the check that epubcheck is there.
    std::function<std::string()> build;
};

class Epubcheck : public testing::TestWithParam<CheckedBook> {};

TEST_P(Epubcheck, ReportsNoErrorAndNoWarning)
{
    if (!epubcheckAvailable()) GTEST_SKIP() << "epubcheck is not installed";
    const std::optional<std::string> report = runEpubcheck(GetParam().build());
    if (!report) GTEST_SKIP() << "epubcheck could not be run";
    EXPECT_EQ(problemLines(*report), std::vector<std::string>{}) << *report;
}

// The label becomes part of the test name, so it must be unique and made of letters, digits or
// underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Books, Epubcheck,
                         testing::Values(CheckedBook{"singleFile", singleFileBook},
                                         CheckedBook{"chaptersWithImagesAndNavigation", chapteredBook},
                                         CheckedBook{"withCover", bookWithCover},
                                         CheckedBook{"withUserStylesheetAndDate", bookWithUserStylesheetAndDate},
                                         CheckedBook{"withoutContent", bookWithoutContent}),
                         [](const testing::TestParamInfo<CheckedBook>& info) { return std::string(info.param.label); });

}  // namespace
