/*
 * Checks how images embedded in XHTML as data: URIs become separate files with links to them. The
 * tests pass markup to ImageStore::externalise, which answers the rewritten text, or nothing when
 * there is no data: URI, and appends the images new to the store to the caller's list. Two
 * parameterised suites cover the image types and the rewriting of the markup. The others cover
 * what the store keeps between documents, images held under a short key, and the one change made
 * to SVG drawings.
 */
#include "PackageTestSupport.h"
#include "support/TestImages.h"

#include "package/ImageStore.h"

#include <gtest/gtest.h>

namespace EPUB {
namespace {

using PackageTest::base64;

std::string dataUri(std::string_view mediaType, std::string_view bytes)
{
    // An empty media type gives "data:;base64,...", which is how the tables state that no type was
    // declared.
    return "data:" + std::string(mediaType) + ";base64," + base64(bytes);
}

struct SniffCase {
    const char* label;
    // A std::string, not a C string, since image bytes may contain zeros.
    std::string bytes;
    const char* declared;  // what the data: URI claims
    const char* extension;
    ImageType type;
};

class ImageStoreTypes : public testing::TestWithParam<SniffCase> {};

TEST_P(ImageStoreTypes, StoresTheTypeTheBytesHoldWhateverTheUriClaims)
{
    const SniffCase& c = GetParam();
    ImageStore store;
    std::vector<ImageStore::NewImage> added;
    auto out = store.externalise("<p><img src=\"" + dataUri(c.declared, c.bytes) + "\" alt=\"x\"/></p>", added);

    // Fatal, because the lines below dereference the answer and read the first added image.
    ASSERT_TRUE(out);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].bytes, c.bytes);
    EXPECT_EQ(added[0].type, c.type);
    EXPECT_EQ(added[0].href.substr(0, 7), "images/");
    // The name is the folder, 16 characters and the extension: for ".png" that makes 7 + 16 + 4 =
    // 27.
    EXPECT_EQ(added[0].href.size(), 7 + 16 + std::string(c.extension).size());
    EXPECT_EQ(added[0].href.substr(added[0].href.size() - std::string(c.extension).size()), c.extension);
    EXPECT_EQ(*out, "<p><img src=\"" + added[0].href + "\" alt=\"x\"/></p>");
}

// The declared type is wrong or empty in several rows, and the extension must follow the bytes. In
// the DOCTYPE row the entity value "a>b" contains a closing bracket, so a scan that stops at the
// first one would miss the root element, which also has a prefix.
INSTANTIATE_TEST_SUITE_P(
    Formats, ImageStoreTypes,
    testing::Values(
        SniffCase{"png", PackageTest::redPng(), "image/png", ".png", ImageType::Png},
        SniffCase{"jpegClaimedPng", TestSupport::soundJpeg(), "image/png", ".jpg", ImageType::Jpeg},
        SniffCase{"gifWithoutType", PackageTest::tinyGif(), "", ".gif", ImageType::Gif},
        SniffCase{"svg", PackageTest::tinySvg(), "image/svg+xml", ".svg", ImageType::Svg},
        SniffCase{
            "svgAfterDoctypeWithEntities",
            "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"http://www.w3.org/x.dtd\" [\n<!ENTITY ns \"a>b\">\n]>\n"
            "<svg:svg xmlns:svg=\"http://www.w3.org/2000/svg\"/>",
            "", ".svg", ImageType::Svg},
        SniffCase{"pngClaimedJpg", PackageTest::bluePng(), "image/jpg", ".png", ImageType::Png}),
    [](const testing::TestParamInfo<SniffCase>& info) { return std::string(info.param.label); });

TEST(ImageStore, KeepsEachDistinctImageOnceAcrossDocuments)
{
    // One store serves both documents, since it is the store that remembers which images already
    // have a file.
    ImageStore store;
    std::vector<ImageStore::NewImage> first, second;
    const std::string red = dataUri("image/png", PackageTest::redPng());
    const std::string blue = dataUri("image/png", PackageTest::bluePng());
    auto one = store.externalise("<p><img src=\"" + red + "\"/><img src=\"" + red + "\"/></p>", first);
    // The red image is already stored, so only the blue one may appear in the second list. Its
    // single quotes must survive the rewriting.
    auto two = store.externalise("<p><img src=\"" + blue + "\"/><img src='" + red + "'/></p>", second);

    ASSERT_TRUE(one && two);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(first[0].href, second[0].href);
    EXPECT_EQ(*two, "<p><img src=\"" + second[0].href + "\"/><img src='" + first[0].href + "'/></p>");
    ASSERT_EQ(store.images().size(), 2u);
    EXPECT_EQ(store.images()[0].href, first[0].href);
}

// Held images: the key stands for the bytes until a document names it; the same bytes give
// the same key and one file, wherever and however often they are named, and the file is what
// a data: URI of the same bytes would have made.
TEST(ImageStore, HeldImagesBecomeOneFileTheFirstTimeADocumentNamesThem)
{
    ImageStore store;
    // The key goes into src like a data: URI. Its length stays under 80 characters, so it can't
    // contain the image itself.
    const std::string key = store.hold(PackageTest::redPng(), ImageType::Png);
    EXPECT_EQ(store.hold(PackageTest::redPng(), ImageType::Png), key);
    EXPECT_LT(key.size(), 80u);
    // It has the shape of a key but nothing was held under it, so the image has to give way to its
    // alt text, the "d" in the second result.
    const std::string unknownKey = "data:image/png;digest=" + std::string(40, 'a') + ",";
    std::vector<ImageStore::NewImage> first, second, third;
    // Holding an image doesn't make it a file: a document that doesn't name the key gets no answer
    // and adds nothing, which the size of 1 after the next call confirms.
    EXPECT_FALSE(store.externalise("<p>no image yet</p>", first));
    auto one =
        store.externalise("<p><img src=\"" + key + "\" alt=\"a\"/><img src=\"" + key + "\" alt=\"b\"/></p>", first);
    auto two = store.externalise(
        "<p><img src=\"" + key + "\" alt=\"c\"/><img src=\"" + unknownKey + "\" alt=\"d\"/></p>", second);
    ASSERT_TRUE(one && two);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(second.empty());
    EXPECT_EQ(first[0].bytes, PackageTest::redPng());
    EXPECT_EQ(*one,
              "<p><img src=\"" + first[0].href + "\" alt=\"a\"/><img src=\"" + first[0].href + "\" alt=\"b\"/></p>");
    EXPECT_EQ(*two, "<p><img src=\"" + first[0].href + "\" alt=\"c\"/>d</p>");

    // A fresh store that never held the image must reach the same href, so the name can't depend
    // on what a store did before.
    ImageStore plain;
    plain.externalise("<p><img src=\"" + dataUri("image/png", PackageTest::redPng()) + "\"/></p>", third);
    ASSERT_EQ(third.size(), 1u);
    EXPECT_EQ(third[0].href, first[0].href);

    // Held after the same bytes were stored (as a cover is): the key finds the stored file.
    const std::string late = store.hold(PackageTest::redPng(), ImageType::Png);
    std::vector<ImageStore::NewImage> fourth;
    EXPECT_EQ(*store.externalise("<p><img src=\"" + late + "\"/></p>", fourth),
              "<p><img src=\"" + first[0].href + "\"/></p>");
    EXPECT_TRUE(fourth.empty());
}

struct RewriteCase {
    const char* label;
    std::string xhtml;
    // The href isn't known until the image is stored, so the test fills it in afterwards.
    std::string expected;  // with IMAGE standing for the stored image's href
};

class ImageStoreRewrites : public testing::TestWithParam<RewriteCase> {};

TEST_P(ImageStoreRewrites, LeavesNoDataUriAndKeepsTheRest)
{
    const RewriteCase& c = GetParam();
    ImageStore store;
    std::vector<ImageStore::NewImage> added;
    auto out = store.externalise(c.xhtml, added);
    std::string expected = c.expected;
    // A copy of the expected text is edited, as the parameter is const. The first "IMAGE", 5
    // characters long, gives way to the real href, and the fatal size check guards added[0]. Rows
    // without the word don't look at the added list.
    if (std::size_t at = expected.find("IMAGE"); at != std::string::npos) {
        ASSERT_EQ(added.size(), 1u);
        expected.replace(at, 5, added[0].href);
    }
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, expected);
}

const std::string kPngBase64 = base64(PackageTest::redPng());
// Valid base64 of bytes that are no image, so the rows using it fail on the content and not on the
// decoding.
const std::string kText = base64("just some text");

// What can't be stored must leave no data: URI behind: an img becomes its alt text with the
// escapes kept, an SVG image vanishes, and a link loses just its href. The reference &#10; inside
// the base64 stands for a line break and must not spoil the decoding. The last two rows hold
// "data:" in plain text and in a title, and expect an answer equal to the input.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageStoreRewrites,
    testing::Values(
        RewriteCase{"unknownImgBecomesAltText", "<p>a<img src=\"data:,\" alt=\"a &amp; b\"/>z</p>",
                    "<p>aa &amp; bz</p>"},
        RewriteCase{"unknownImgWithEndTag",
                    "<p><img alt=\"pic\" src=\"data:image/png;base64," + kText + "\"></img>!</p>", "<p>pic!</p>"},
        RewriteCase{"unknownImgWithoutAlt", "<p>[<img src=\"data:text/plain;base64," + kText + "\"/>]</p>",
                    "<p>[]</p>"},
        RewriteCase{"malformedBase64", "<p><img src=\"data:image/png;base64,@@@\" alt=\"b\"/></p>", "<p>b</p>"},
        RewriteCase{"svgImageByXlinkHref",
                    "<svg:svg><svg:image xlink:href=\"data:image/png;base64," + kPngBase64 + "\"/></svg:svg>",
                    "<svg:svg><svg:image xlink:href=\"IMAGE\"/></svg:svg>"},
        RewriteCase{"unknownSvgImageDropped", "<svg><image width=\"2\" href=\"data:;base64," + kText + "\"/></svg>",
                    "<svg></svg>"},
        RewriteCase{"linkLosesItsDataHref", "<p><a class=\"x\" href=\"data:text/plain," + kText + "\">t</a></p>",
                    "<p><a class=\"x\">t</a></p>"},
        RewriteCase{"base64WithCharacterReferences",
                    "<p><img src=\"data:image/png;base64," + kPngBase64.substr(0, 20) + "&#10;" +
                        kPngBase64.substr(20) + "\"/></p>",
                    "<p><img src=\"IMAGE\"/></p>"},
        RewriteCase{"percentEncodedSvg",
                    "<p><img src=\"data:image/svg+xml,%3Csvg%20xmlns=%22http://www.w3.org/2000/svg%22/%3E\"/></p>",
                    "<p><img src=\"IMAGE\"/></p>"},
        RewriteCase{"textThatLooksLikeAnAttribute", "<p>write src=\"data:,x\" in <code>img</code></p>",
                    "<p>write src=\"data:,x\" in <code>img</code></p>"},
        RewriteCase{"otherAttributesUntouched", "<p title=\"data:,x\">t</p>", "<p title=\"data:,x\">t</p>"}),
    [](const testing::TestParamInfo<RewriteCase>& info) { return std::string(info.param.label); });

TEST(ImageStore, DeclaresAnSvg10DrawingAsSvg11AndChangesNothingElse)
{
    const std::string drawing =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [\n<!ENTITY ns_svg "
        "\"http://www.w3.org/2000/svg\">\n]>\n<svg  version=\"1.0\" xmlns=\"&ns_svg;\"><g/></svg>";
    std::string expected = drawing;
    // "1.0" also stands in the XML declaration, so the search includes the xmlns that follows it
    // in the svg tag. The 5 characters replaced are the number with its quotes. The double space
    // and the entity reference must come through unchanged.
    expected.replace(expected.find("\"1.0\" xmlns"), 5, "\"1.1\"");
    ImageStore store;
    std::vector<ImageStore::NewImage> added;
    store.externalise("<p><img src=\"data:image/svg+xml;base64," + base64(drawing) + "\"/></p>", added);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].bytes, expected);
}

TEST(ImageStore, AnswersNothingForXhtmlWithoutDataUris)
{
    ImageStore store;
    std::vector<ImageStore::NewImage> added;
    // A link to a file is nothing to rewrite, and the empty answer tells the caller that the text
    // stays as it was.
    EXPECT_FALSE(store.externalise("<p><img src=\"images/a.png\"/></p>", added));
    EXPECT_TRUE(added.empty());
}

}  // namespace
}  // namespace EPUB
