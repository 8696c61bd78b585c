/*
 * Checks that pictures embedded in chapters as data URIs become files of their own in the book, or
 * give way to their alt text when the bytes are of no known image type. The tests read entries by
 * position, so they also pin the order of the archive: a picture comes right after the chapter
 * that first uses it, and the package document follows the content. The manifest is then read back
 * as a map from href to media type.
 */
#include "PackageBuilder.h"
#include "PackageTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace PackageTest;

std::string imageTag(std::string_view mediaType, std::string_view bytes, std::string_view alt)
{
    return "<img src=\"data:" + std::string(mediaType) + ";base64," + base64(bytes) + "\" alt=\"" + std::string(alt) +
           "\"/>";
}

std::map<std::string, std::string> manifestTypes(const std::string& opfBytes)
{
    pugi::xml_document opf;
    parseXml(opf, opfBytes);
    std::map<std::string, std::string> types;
    // A repeated href would overwrite the earlier one, so the size of the map counts distinct
    // hrefs, not items.
    for (pugi::xml_node item : opf.child("package").child("manifest").children("item"))
        types[item.attribute("href").value()] = item.attribute("media-type").value();
    return types;
}

TEST(PackageImages, AnImageUsedInTwoChaptersIsOneFileWithTheSourceBytes)
{
    const std::string red = imageTag("image/png", redPng(), "red");
    const std::string book = buildPackage([&](EPUB::EPUBDocument& document) {
        document.addContentFile(streamOf(xhtmlPage("one", "<p>" + red + "</p>")), "one.html", 0);
        document.addContentFile(
            streamOf(xhtmlPage("two", "<p>" + red + imageTag("image/gif", tinyGif(), "gif") + "</p>")), "two.html", 1);
    });
    const auto entries = readWithPython(book);
    // Must be fatal, because the lines below index up to entries[6]. The first two entries precede
    // the content, so chapter one is at index 2.
    ASSERT_EQ(entries.size(), 8u);
    const std::string pngName = entries[3].name, gifName = entries[5].name;
    EXPECT_EQ(entries[2].name, "OEBPS/one.html");
    EXPECT_EQ(pngName.substr(0, 13), "OEBPS/images/");
    EXPECT_EQ(entries[4].name, "OEBPS/two.html");
    EXPECT_EQ(gifName.substr(gifName.size() - 4), ".gif");
    EXPECT_EQ(entries[6].name, "OEBPS/epb.opf");
    EXPECT_EQ(entries[3].bytes, redPng());
    EXPECT_EQ(entries[5].bytes, tinyGif());

    // Drops the six characters of "OEBPS/", since chapters and manifest refer to files relative to
    // that folder.
    const std::string pngHref = pngName.substr(6), gifHref = gifName.substr(6);
    EXPECT_NE(entries[2].bytes.find("src=\"" + pngHref + "\""), std::string::npos);
    EXPECT_NE(entries[4].bytes.find("src=\"" + pngHref + "\""), std::string::npos);
    EXPECT_NE(entries[4].bytes.find("src=\"" + gifHref + "\""), std::string::npos);
    for (const ArchiveEntry& entry : entries) EXPECT_EQ(entry.bytes.find("data:"), std::string::npos) << entry.name;

    const auto types = manifestTypes(entries[6].bytes);
    // at() throws for an href the manifest does not list, which GoogleTest reports as a failure by
    // default.
    EXPECT_EQ(types.at(pngHref), "image/png");
    EXPECT_EQ(types.at(gifHref), "image/gif");
}

TEST(PackageImages, DataOfAnUnknownTypeLeavesNoDataUri)
{
    const std::string book = buildPackage([&](EPUB::EPUBDocument& document) {
        // The URI claims image/png but the bytes start like PostScript, so the content and not the
        // declared type has to decide.
        document.addContentFile(
            streamOf(xhtmlPage("t", "<p>before " + imageTag("image/png", "%!PS-Adobe-3.0 EPSF", "an EPS figure") +
                                        " after</p>")),
            "t.html", 0);
    });
    const auto entries = readWithPython(book);
    ASSERT_EQ(entries.size(), 5u);
    // Only the img tag is replaced: the spaces on either side of it stay, and the alt text lands
    // between them.
    EXPECT_NE(entries[2].bytes.find("<p>before an EPS figure after</p>"), std::string::npos);
    for (const ArchiveEntry& entry : entries) EXPECT_EQ(entry.bytes.find("data:"), std::string::npos) << entry.name;
    EXPECT_EQ(manifestTypes(entries[3].bytes).size(), 2u);  // the NCX and the chapter
}

}  // namespace
