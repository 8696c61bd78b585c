// A content file a worker put in its stored form and deflated (ContentForm, registerStored)
// must give the package the same bytes as the file handed over whole: the metadata gathered
// from the files (title, accessibility facts, manifest properties) is merged in spine order.
#include "PackageBuilder.h"
#include "PackageTestSupport.h"

#include "package/ContentFacts.h"

#include <zip/DocumentZipper.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace PackageTest;

struct StoredCase {
    const char* label;
    bool epub3;
    std::string userStylesheet;
    std::vector<std::string> bodies;  // one content file each, in spine order
};

std::ostream& operator<<(std::ostream& out, const StoredCase& c) { return out << c.label; }

class StoredContentCase : public testing::TestWithParam<StoredCase> {};

std::string page(const StoredCase& c, const std::string& body)
{
    return c.epub3 ? xhtml5Page("t", body) : xhtmlPage("t", body);
}

void begin(EPUB::EPUBDocument& document, const StoredCase& c)
{
    document.setEpubVersion(c.epub3 ? EPUB::EpubVersion::Three : EPUB::EpubVersion::Two);
    document.setUserStylesheet(c.userStylesheet);
    document.setDate(Core::DateTime::fromUnixSeconds(1700000000));
}

std::string fileName(const StoredCase& c, std::size_t i)
{
    return "c" + std::to_string(i) + (c.epub3 ? ".xhtml" : ".html");
}

TEST_P(StoredContentCase, GivesTheBytesOfTheFileAddedWhole)
{
    const StoredCase& c = GetParam();
    const std::string whole = buildPackage([&](EPUB::EPUBDocument& document) {
        begin(document, c);
        for (std::size_t i = 0; i < c.bodies.size(); ++i)
            document.addContentFile(streamOf(page(c, c.bodies[i])), Core::String(fileName(c, i)), static_cast<int>(i));
    });
    const std::string stored = buildPackage([&](EPUB::EPUBDocument& document) {
        begin(document, c);
        Zip::EntryPreparer preparer;
        for (std::size_t i = 0; i < c.bodies.size(); ++i) {
            const std::string xhtml = page(c, c.bodies[i]);
            const Core::String name(fileName(c, i));
            const int index = static_cast<int>(i);
            if (EPUB::ImageStore::holdsDataUri(xhtml)) {  // the image store's, in spine order
                EPUB::EPUBDocument::RegisteredFile file = document.registerFile(xhtml, name, index, false);
                document.storeRegistered(preparer.prepare(file.entryName, file.rewritten.value_or(xhtml), -1), file);
                continue;
            }
            EPUB::StoredContent form = document.contentForm().store(xhtml);
            Zip::PreparedEntry entry =
                preparer.prepare(EPUB::EPUBDocument::contentEntryName(name), form.rewritten.value_or(xhtml), -1);
            EPUB::EPUBDocument::RegisteredFile file = document.registerStored(std::move(form), name, index, false);
            EXPECT_TRUE(file.images.empty() && !file.rewritten);
            document.storeRegistered(std::move(entry), file);
        }
    });
    EXPECT_EQ(whole, stored);
    // Not both empty or alike by accident: the book holds every file.
    for (std::size_t i = 0; i < c.bodies.size(); ++i)
        EXPECT_NE(findEntry(readWithPython(stored), "OEBPS/" + fileName(c, i)), nullptr);
}

const std::string kPng = "<img src=\"data:image/png;base64," + base64(redPng()) + "\" alt=\"\"/>";

INSTANTIATE_TEST_SUITE_P(
    Books, StoredContentCase,
    testing::Values(
        // The title is the first heading with text, here in the second file.
        StoredCase{"TitleFromALaterFile", false, "", {"<h1> </h1><p>x</p>", "<h2>Second  one</h2>", "<h1>Third</h1>"}},
        StoredCase{"UserStylesheetLinked", false, "p { color: red }", {"<h1>A</h1>", "<p>b</p>"}},
        // Skips are counted within a file, images without text across files, math and SVG as
        // manifest properties of their own file.
        StoredCase{"Epub3FactsAndProperties",
                   true,
                   "",
                   {"<h1>A</h1><h3>skip</h3>", "<h4>after a file</h4>",
                    "<p><math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mi>x</mi></math></p>",
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1\" height=\"1\"/>"}},
        // A file with a data: URI goes through the image store between stored ones.
        StoredCase{
            "ImagesBetweenStoredFiles", true, "p { margin: 0 }", {"<p>a</p>", "<p>" + kPng + "</p>", "<h1>c</h1>"}}),
    [](const testing::TestParamInfo<StoredCase>& info) { return std::string(info.param.label); });

// Files scanned apart and merged in order tell what scanning them one after another tells.
TEST(ContentFactsMerge, TellsWhatOneScanOfEveryFileTells)
{
    const std::vector<std::vector<std::string>> books = {
        {"<h1></h1><img src=\"a.png\"/>", "<h2>Second <b>one</b></h2><h4>skip</h4>", "<h1>Third</h1>"},
        {"<h3>deep first</h3>", "<h1>A</h1><h3>skip</h3><h5>again</h5>", "<img src=\"b.png\" alt=\"b\"/>"},
        {"<p>none</p>", "<math><mi>x</mi></math><svg><title>t</title></svg>", "<svg/>"},
    };
    for (const std::vector<std::string>& files : books) {
        EPUB::ContentFacts together, merged;
        for (const std::string& file : files) {
            together.scan(file);
            EPUB::ContentFacts apart;
            apart.scan(file);
            merged.merge(apart);
        }
        SCOPED_TRACE(files.front());
        EXPECT_EQ(merged.images(), together.images());
        EXPECT_EQ(merged.imagesWithoutText(), together.imagesWithoutText());
        EXPECT_EQ(merged.hasHeadings(), together.hasHeadings());
        EXPECT_EQ(merged.headingLevelSkips(), together.headingLevelSkips());
        EXPECT_EQ(merged.hasMath(), together.hasMath());
        EXPECT_EQ(merged.firstHeading(), together.firstHeading());
    }
}

// The scan passes most tags many bytes at a time: each tag it counts is found wherever it
// falls among others, and tags that only begin like them count for nothing.
TEST(ContentFactsScan, FindsEachTagWhereverItFalls)
{
    struct Case {
        std::string_view tag;
        int images;
        int withoutText;
        bool heading;
        bool math;
    };
    const Case cases[] = {
        {"<img src=\"a.png\"/>", 1, 1, false, false},
        {"<img alt=\"a\" src=\"a.png\"/>", 1, 0, false, false},
        {"<svg><title>t</title></svg>", 1, 0, false, false},
        {"<svg/>", 1, 1, false, false},
        {"<h1 class=\"c1\">Title</h1>", 0, 0, true, false},
        {"<h6>Title</h6>", 0, 0, true, false},
        {"<math><mi>x</mi></math>", 0, 0, false, true},
        {"<image/><svgz/><h7>x</h7><h/><mathx/><m/><i>i</i><s>s</s>", 0, 0, false, false},
    };
    const std::string others = "<p class=\"c2\"><span>a</span><small>b</small><em>c</em><hr/><br/>d</p>";
    for (const Case& c : cases)
        for (std::size_t before = 0; before < 40; ++before) {
            const std::string xhtml = others.substr(0, before) + std::string(c.tag) + others;
            SCOPED_TRACE(xhtml);
            EPUB::ContentFacts facts;
            facts.scan(xhtml);
            EXPECT_EQ(facts.images(), c.images);
            EXPECT_EQ(facts.imagesWithoutText(), c.withoutText);
            EXPECT_EQ(facts.hasHeadings(), c.heading);
            EXPECT_EQ(facts.firstHeading(), c.heading ? "Title" : "");
            EXPECT_EQ(facts.hasMath(), c.math);
        }
}

}  // namespace
