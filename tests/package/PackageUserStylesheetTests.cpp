/*
 * Checks two settings of the document, the user stylesheet and the date text, in finished
 * packages. Each test builds a book in memory, reads it back through Python's zipfile and parses
 * the entries with pugixml.
 */
#include "PackageBuilder.h"
#include "PackageTestSupport.h"

#include <core/Exception.h>

#include <gtest/gtest.h>

namespace {

using namespace PackageTest;

TEST(PackageUserStylesheet, IsOneFileLinkedFromEveryContentFileButNotFromTheCover)
{
    const std::string book = buildPackage([](EPUB::EPUBDocument& document) {
        document.setUserStylesheet("h1 { color: navy }");
        document.setCover(redPng());
        // The name differs only in case from the stylesheet's user.css and must be refused. The
        // index 0 it asked for is used by c.html afterwards.
        EXPECT_THROW(document.addContentFile(streamOf(xhtmlPage("x", "<p>x</p>")), "User.CSS", 0),
                     Core::ArgumentException);
        document.addFrontFile(streamOf(xhtmlPage("front", "<p>front</p>")), "front.html");
        document.addContentFile(streamOf(xhtmlPage("c", "<p>c</p>")), "c.html", 0);
    });
    const auto entries = readWithPython(book);
    const ArchiveEntry* css = findEntry(entries, "OEBPS/user.css");
    ASSERT_TRUE(css);
    EXPECT_EQ(css->bytes, "h1 { color: navy }");
    for (const char* name : {"OEBPS/front.html", "OEBPS/c.html", "OEBPS/cover.xhtml"}) {
        const ArchiveEntry* entry = findEntry(entries, name);
        ASSERT_TRUE(entry) << name;
        pugi::xml_document xhtml;
        parseXml(xhtml, entry->bytes);
        // The link must be the last child of head. A missing node or attribute reads as an empty
        // string in pugixml, so the cover simply compares unequal.
        const bool linked =
            xhtml.child("html").child("head").last_child().attribute("href").value() == std::string("user.css");
        EXPECT_EQ(linked, std::string_view(name) != "OEBPS/cover.xhtml") << name;
    }
    pugi::xml_document opf;
    parseXml(opf, findEntry(entries, "OEBPS/epb.opf")->bytes);
    pugi::xml_node item = opf.child("package").child("manifest").find_child_by_attribute("item", "href", "user.css");
    EXPECT_STREQ(item.attribute("media-type").value(), "text/css");
}

TEST(PackageUserStylesheet, ADateTextReplacesTheDateOfTheConversion)
{
    const std::string book = buildPackage([](EPUB::EPUBDocument& document) {
        // Second 0 is 1970-01-01, so a 1999 date in the package can only come from the text.
        document.setDate(Core::DateTime::fromUnixSeconds(0));
        document.setDateText("1999-12-31");
    });
    pugi::xml_document opf;
    // The temporary list lives until the end of this statement, and load_buffer copies the bytes,
    // so opf stays valid afterwards.
    parseXml(opf, findEntry(readWithPython(book), "OEBPS/epb.opf")->bytes);
    EXPECT_STREQ(opf.child("package").child("metadata").child("dc:date").text().get(), "1999-12-31");
}

}  // namespace
