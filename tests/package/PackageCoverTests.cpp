/*
 * Checks how a cover picture shows up across a built book, and that unusable cover bytes are
 * refused. Each test builds its book through a callback, unpacks it with Python's zipfile and
 * looks at the entries. The first follows the references as a reader would, from metadata to
 * manifest to image file, then from spine to cover page and back to the same image. The second
 * expects its exceptions inside the callback and afterwards a book with no trace of a cover.
 */
#include "PackageBuilder.h"
#include "PackageTestSupport.h"

#include <core/Exception.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace PackageTest;

TEST(PackageCover, IsNamedInTheMetadataFirstInTheSpineAndInTheGuide)
{
    const std::string png = "data:image/png;base64," + base64(redPng());
    const std::string book = buildPackage([&](EPUB::EPUBDocument& document) {
        document.setTitle("Covered");
        document.setCover(redPng());
        document.addContentFile(streamOf(xhtmlPage("c", "<p><img src=\"" + png + "\" alt=\"again\"/></p>")), "c.html",
                                0);
    });
    const auto entries = readWithPython(book);
    const ArchiveEntry* opfEntry = findEntry(entries, "OEBPS/epb.opf");
    ASSERT_TRUE(opfEntry);
    pugi::xml_document opf;
    parseXml(opf, opfEntry->bytes);
    pugi::xml_node package = opf.child("package");

    // The metadata holds a manifest id, not a path, so the image takes two lookups: the meta's
    // content gives the id, and the item with that id gives the href.
    pugi::xml_node meta = package.child("metadata").find_child_by_attribute("meta", "name", "cover");
    ASSERT_TRUE(meta);
    pugi::xml_node image =
        package.child("manifest").find_child_by_attribute("item", "id", meta.attribute("content").value());
    ASSERT_TRUE(image);
    EXPECT_STREQ(image.attribute("media-type").value(), "image/png");
    const std::string imageHref = image.attribute("href").value();

    // The chapter's copy of the same picture is the same file.
    int imageEntries = 0;
    // Manifest hrefs are relative to the OEBPS folder, so the prefix is added back before
    // comparing with an archive name.
    for (const ArchiveEntry& entry : entries)
        if (entry.name.rfind("OEBPS/images/", 0) == 0) {
            ++imageEntries;
            EXPECT_EQ(entry.name, "OEBPS/" + imageHref);
            EXPECT_EQ(entry.bytes, redPng());
        }
    EXPECT_EQ(imageEntries, 1);

    // pugixml answers a failed lookup with an empty node whose attributes read as "". A missing
    // itemref therefore does not crash here, but ends as a search for the entry "OEBPS/", which
    // the assertion on page stops.
    pugi::xml_node first = package.child("spine").child("itemref");
    pugi::xml_node coverItem =
        package.child("manifest").find_child_by_attribute("item", "id", first.attribute("idref").value());
    const std::string coverHref = coverItem.attribute("href").value();
    EXPECT_STREQ(coverItem.attribute("media-type").value(), "application/xhtml+xml");
    pugi::xml_node reference = package.child("guide").child("reference");
    EXPECT_STREQ(reference.attribute("type").value(), "cover");
    EXPECT_EQ(reference.attribute("href").value(), coverHref);

    const ArchiveEntry* page = findEntry(entries, "OEBPS/" + coverHref);
    ASSERT_TRUE(page);
    pugi::xml_document xhtml;
    parseXml(xhtml, page->bytes);
    // pugixml matches names without regard to namespaces, so plain //img finds the element despite
    // the page's default xmlns. The std::string operand makes this compare text, not pointers.
    EXPECT_EQ(xhtml.select_node("//img").node().attribute("src").value(), imageHref);

    // Navigation without bookmarks still starts at the content, not at the cover.
    const ArchiveEntry* ncx = findEntry(entries, "OEBPS/epb.ncx");
    ASSERT_TRUE(ncx);
    pugi::xml_document navigation;
    parseXml(navigation, ncx->bytes);
    EXPECT_STREQ(navigation.select_node("//navPoint/content").node().attribute("src").value(), "c.html");
}

TEST(PackageCover, RefusesBytesThatAreNoImageReadersShow)
{
    const std::string book = buildPackage([&](EPUB::EPUBDocument& document) {
        EXPECT_THROW(document.setCover("%!PS-Adobe-3.0"), Core::ArgumentException);
        // The name cover.xhtml is refused even though no cover was accepted. Both refusals must
        // leave the document usable, since c.html is added right after them.
        EXPECT_THROW(document.addContentFile(streamOf(xhtmlPage("c", "<p>c</p>")), "cover.xhtml", 0),
                     Core::ArgumentException);
        document.addContentFile(streamOf(xhtmlPage("c", "<p>c</p>")), "c.html", 0);
    });
    const auto entries = readWithPython(book);
    EXPECT_EQ(entries.size(), 5u);  // no cover page, no image
}

}  // namespace
