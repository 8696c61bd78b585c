/*
 * Builds small EPUB 3 books, reads the finished archive back as a list of entries and checks the
 * package document, the NCX and the nav document in it. The main book comes from fullBook, whose
 * result passes through readWithPython and parsedEntry to give XML trees to query. ncxPoints and
 * navPoints flatten the two tables of contents into the same line format, so the trees can be
 * compared as plain lists. One test hands books to epubcheck and is skipped where that tool can't
 * run; the last calls contentPropertiesOf directly, with no package around it.
 */
#include "BookmarkFixture.h"
#include "PackageBuilder.h"
#include "PackageTestSupport.h"

#include "package/ContentProperties.h"
#include "package/NavDocument.h"

#include <core/DateTime.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace PackageTest;

constexpr const char* kIdentifier = "urn:uuid:9b1d0c43-2a8e-5f61-b7c4-3e2d1f0a9b8c";

// A book that needs every manifest property: a cover, an inline drawing, a formula.
std::string fullBook(const EPUB::NavigationTree& bookmarks)
{
    return buildPackage([&](EPUB::EPUBDocument& document) {
        document.setEpubVersion(EPUB::EpubVersion::Three);
        document.setTitle("Three");
        document.setAuthor("Ann Author");
        document.setIdentifier(kIdentifier);
        document.setDate(Core::DateTime::fromUnixSeconds(1700000000));
        document.setCover(redPng());
        document.setUserStylesheet("p { text-indent: 1em }\n");
        document.addFrontFile(streamOf(xhtml5Page("Front", "<p>Front</p>")), "front.xhtml");
        // The id s1 is what the target intro.xhtml#s1 points at, and the inline drawing is what
        // should give this file the svg property.
        document.addContentFile(streamOf(xhtml5Page("i", "<p id=\"s1\">i <svg xmlns=\"http://www.w3.org/2000/svg\" "
                                                         "width=\"4\" height=\"4\"><rect width=\"4\" "
                                                         "height=\"4\"/></svg></p>")),
                                "intro.xhtml", 0);
        // The escaped &lt;svg&gt; beside the formula is a trap: a search of the raw words would
        // report svg too, while the test expects mathml alone.
        document.addContentFile(streamOf(xhtml5Page("d", "<p><math xmlns=\"http://www.w3.org/1998/Math/MathML\">"
                                                         "<mi>x</mi></math> &lt;svg&gt;</p>")),
                                "s1a.xhtml", 2);
        document.addContentFile(streamOf(xhtml5Page("c", "<p>c</p>")), "c2.xhtml", 5);
        // The numbers 0, 2 and 5 given with the content files above are the positions in
        // kBookmarks of the entries for intro, s1a and c2, so a reordered fixture needs them
        // changed as well.
        document.setNavigationTree(bookmarks);
        // The destination "missing" from kBookmarks gets no target here, which keeps the bookmark
        // "Lost" unresolved for the tests of the tree.
        document.setNavigationTargets(
            {{"intro", "intro.xhtml"}, {"s1", "intro.xhtml#s1"}, {"s1a", "s1a.xhtml"}, {"c2", "c2.xhtml"}});
    });
}

pugi::xml_document parsedEntry(const std::vector<ArchiveEntry>& entries, std::string_view name)
{
    // The caller has to keep the returned document alive while it uses nodes from it, since
    // pugixml nodes are only handles into their document.
    pugi::xml_document document;
    const ArchiveEntry* entry = findEntry(entries, name);
    // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
    // returns a value. A missing entry gives an empty document, whose lookups yield null nodes and
    // empty strings, so the caller's checks fail without a crash.
    EXPECT_TRUE(entry) << name;
    if (entry) parseXml(document, entry->bytes);
    return document;
}

// "depth label -> src" of each point, in pre-order: the NCX's navPoints...
void ncxPoints(pugi::xml_node parent, int depth, std::vector<std::string>& out)
{
    for (pugi::xml_node point : parent.children("navPoint")) {
        // A point is written before its children, which makes the order pre-order. An empty label
        // leaves two spaces, as in "1  -> c2.xhtml".
        out.push_back(std::to_string(depth) + " " + point.child("navLabel").child("text").text().get() + " -> " +
                      point.child("content").attribute("src").value());
        ncxPoints(point, depth + 1, out);
    }
}

// ...and the toc nav's list items.
void navPoints(pugi::xml_node list, int depth, std::vector<std::string>& out)
{
    for (pugi::xml_node item : list.children("li")) {
        pugi::xml_node link = item.child("a");
        out.push_back(std::to_string(depth) + " " + link.text().get() + " -> " + link.attribute("href").value());
        // Nested entries sit in a list inside the item, unlike navPoints, which nest directly in
        // each other. The depth still grows by one per level, so both walks number the same tree
        // alike.
        if (pugi::xml_node nested = item.child("ol")) navPoints(nested, depth + 1, out);
    }
}

TEST(Epub3Package, PackageDocumentCarriesTheVersion3Metadata)
{
    const auto entries = readWithPython(fullBook(kBookmarks));
    const pugi::xml_document opf = parsedEntry(entries, "OEBPS/epb.opf");
    const pugi::xml_node package = opf.child("package");
    EXPECT_STREQ(package.attribute("version").value(), "3.0");
    const pugi::xml_node metadata = package.child("metadata");
    const pugi::xml_node identifier = metadata.child("dc:identifier");
    EXPECT_STREQ(identifier.text().get(), kIdentifier);
    // The package must name the id of its dc:identifier. Comparing the two attributes checks the
    // link without fixing which id is chosen.
    EXPECT_STREQ(identifier.attribute("id").value(), package.attribute("unique-identifier").value());
    EXPECT_STREQ(package.attribute("xml:lang").value(), metadata.child("dc:language").text().get());
    // This is the time fullBook sets, 1700000000 seconds after the Unix epoch, written in UTC.
    EXPECT_STREQ(metadata.find_child_by_attribute("meta", "property", "dcterms:modified").text().get(),
                 "2023-11-14T22:13:20Z");
    // fullBook sets no publisher, so the second operand lets that one element be absent while the
    // others must exist.
    for (const char* element : {"dc:title", "dc:creator", "dc:publisher", "dc:date", "dc:language"})
        EXPECT_TRUE(metadata.child(element) || std::string_view(element) == "dc:publisher") << element;
    EXPECT_FALSE(package.child("guide")) << "landmarks replace the guide";
    // The version 3 book still carries an NCX, and the spine refers to it by its manifest id.
    EXPECT_STREQ(package.child("spine").attribute("toc").value(), "ncx");

    std::map<std::string, std::string> properties;  // href -> properties, for the items that have some
    std::vector<std::string> coverImageIds;
    for (pugi::xml_node item : package.child("manifest").children("item")) {
        // An item without the attribute gives an empty string and is left out. The value is
        // compared whole, so an item with two properties would appear as a single string such as
        // "mathml svg".
        const std::string value = item.attribute("properties").value();
        if (value == "cover-image")
            coverImageIds.push_back(item.attribute("id").value());
        else if (!value.empty())
            properties[item.attribute("href").value()] = value;
    }
    EXPECT_EQ(properties, (std::map<std::string, std::string>{
                              {"nav.xhtml", "nav"}, {"intro.xhtml", "svg"}, {"s1a.xhtml", "mathml"}}))
        << "escaped text is no drawing; the cover page shows its image with img";
    // The older cover meta holds the manifest id of the cover image. Comparing with a list of one
    // also proves that exactly one item is marked cover-image.
    EXPECT_EQ(coverImageIds,
              std::vector<std::string>{
                  metadata.find_child_by_attribute("meta", "name", "cover").attribute("content").value()});
    EXPECT_TRUE(package.child("manifest").find_child_by_attribute("item", "href", "epb.ncx"));
}

TEST(Epub3Package, TocNavHoldsTheNcxTreeAndLandmarksAreHidden)
{
    const auto entries = readWithPython(fullBook(kBookmarks));
    const pugi::xml_document ncx = parsedEntry(entries, "OEBPS/epb.ncx");
    const pugi::xml_document nav = parsedEntry(entries, "OEBPS/nav.xhtml");
    const pugi::xml_node body = nav.child("html").child("body");

    std::vector<std::string> fromNcx, fromNav;
    ncxPoints(ncx.child("ncx").child("navMap"), 1, fromNcx);
    navPoints(body.find_child_by_attribute("nav", "epub:type", "toc").child("ol"), 1, fromNav);
    // Six bookmarks must give six points, the one with the unknown destination included. The
    // assertion is fatal because back() on an empty list would be undefined.
    ASSERT_EQ(fromNcx.size(), 6u);
    // The last bookmark has no title: the NCX may say nothing, a nav link may not.
    EXPECT_EQ(fromNcx.back(), "1  -> c2.xhtml");
    // Patching the one expected difference lets the rest be compared entry by entry, in order,
    // depth, label and target.
    fromNcx.back() = "1 Untitled -> c2.xhtml";
    EXPECT_EQ(fromNav, fromNcx);

    const pugi::xml_node landmarks = body.find_child_by_attribute("nav", "epub:type", "landmarks");
    EXPECT_STREQ(landmarks.attribute("hidden").value(), "hidden");
    std::vector<std::string> found;
    for (pugi::xml_node item : landmarks.child("ol").children("li"))
        found.push_back(std::string(item.child("a").attribute("epub:type").value()) + " " +
                        item.child("a").attribute("href").value());
    // The body starts at the first content file, not at front.xhtml, which was added as front
    // matter.
    EXPECT_EQ(found, (std::vector<std::string>{"cover cover.xhtml", "bodymatter intro.xhtml"}));
}

TEST(Epub3Package, EpubcheckReportsNothing)
{
    if (!epubcheckAvailable()) GTEST_SKIP() << "epubcheck is not installed";
    // In book order: a toc nav that goes back (as kBookmarks does) is worth a warning, the
    // NCX the same tree is not.
    const EPUB::NavigationTree inOrder{{1, "One", "intro"}, {2, "One, part", "s1"}, {3, "Deep", "s1a"}, {1, "", "c2"}};
    // The second book sets nothing but the version, so it tests the defaults: no title, no content
    // and no bookmarks given.
    const std::vector<std::string> books{
        fullBook(inOrder),
        buildPackage([](EPUB::EPUBDocument& document) { document.setEpubVersion(EPUB::EpubVersion::Three); }),
    };
    for (const std::string& book : books) {
        const std::optional<std::string> report = runEpubcheck(book);
        // An empty result means the tool gave no report, which says nothing about the book. The
        // skip returns from the test, so later books aren't checked either.
        if (!report) GTEST_SKIP() << "epubcheck could not be run";
        EXPECT_EQ(problemLines(*report), std::vector<std::string>{}) << *report;
    }
}

TEST(Epub3Package, LandmarksAreTheGuideInEpub3Terms)
{
    const auto entries = readWithPython(buildPackage([](EPUB::EPUBDocument& document) {
        document.setEpubVersion(EPUB::EpubVersion::Three);
        document.setNavigationTree({{1, "Book", "title"}, {1, "Inhalt", "toc...book"}, {1, "One", "one"}});
        document.setCover(redPng());
        document.addContentFile(streamOf(xhtml5Page("Book", "<p>Book</p>")), "title.xhtml", 0);
        document.addContentFile(streamOf(xhtml5Page("Inhalt", "<p>1</p>")), "toc.xhtml", 1);
        document.addContentFile(streamOf(xhtml5Page("One", "<p>One</p>")), "one.xhtml", 2);
        document.setNavigationTargets({{"title", "title.xhtml"}, {"toc...book", "toc.xhtml"}, {"one", "one.xhtml"}});
        // The contents page is named by its bookmark destination, which the targets map to
        // toc.xhtml. With it set, the test expects bodymatter at one.xhtml, the file after the
        // contents, and not at title.xhtml, the first one.
        document.setTableOfContents("toc...book");
    }));
    const pugi::xml_document nav = parsedEntry(entries, "OEBPS/nav.xhtml");
    std::vector<std::string> found;
    // pugixml matches names as written and doesn't resolve namespaces, so nav and @epub:type need
    // no namespace set-up in this query.
    for (pugi::xpath_node link : nav.select_nodes("//nav[@epub:type='landmarks']//a"))
        found.push_back(std::string(link.node().attribute("epub:type").value()) + " " +
                        link.node().attribute("href").value());
    EXPECT_EQ(found, (std::vector<std::string>{"cover cover.xhtml", "toc toc.xhtml", "bodymatter one.xhtml"}));
    EXPECT_FALSE(parsedEntry(entries, "OEBPS/epb.opf").child("package").child("guide"));
}

TEST(Epub3Package, ContentPropertiesComeFromTheElementsOnly)
{
    // An element counts by its local name, with any prefix or none, and the name must match in
    // full: svgx and mathematics give nothing. Two properties come out as "mathml svg" even where
    // the elements are in a different setting, such as unclosed or without a namespace
    // declaration.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"<p>plain</p>", ""},
        {"<p><svg xmlns=\"http://www.w3.org/2000/svg\"/></p>", "svg"},
        {"<p><svg:svg xmlns:svg=\"http://www.w3.org/2000/svg\"></svg:svg></p>", "svg"},
        {"<p><m:math xmlns:m=\"http://www.w3.org/1998/Math/MathML\">\n<m:mi>x</m:mi></m:math></p>", "mathml"},
        {"<p><math>x</math><svg>y</svg></p>", "mathml svg"},
        {"<p>&lt;svg&gt; and &lt;math&gt; as text</p>", ""},
        {"<p class=\"math\"><svgx/><mathematics/></p>", ""},
        {"<svg", "svg"},  // cut at the end of the bytes
    };
    for (const auto& [xhtml, expected] : cases) EXPECT_EQ(EPUB::contentPropertiesOf(xhtml), expected) << xhtml;
}

}  // namespace
