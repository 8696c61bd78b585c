/*
 * Runs embedImages over FO documents that point at files in a scratch folder and checks which src
 * attributes turn into data URIs, which stay as written, and what is reported. Most tests build
 * the document with graphics, pass it through sourcesAfterEmbedding and compare the sources by
 * position. The expected values come from dataUri over the same bytes that were written to the
 * folder. The last test covers confinement to the base folder, with symbolic links pointing both
 * inside and outside it.
 */
#include "FoFixture.h"
#include "ScratchFolder.h"
#include "support/TestImages.h"

#include "engine/FoTree.h"
#include "engine/ImageEmbedder.h"

#include <core/Encoder.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace EPUB::engine {
namespace {

const std::string kPng = TestSupport::soundPng();
const std::string kJpeg = TestSupport::soundJpeg();
const std::string kGif = TestSupport::soundGif();
const std::string kSvg("<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\"/>");
const std::string kEps("%!PS-Adobe-3.0 EPSF-3.0\n");

std::string dataUri(const char* type, const std::string& bytes)
{
    return std::string("data:") + type + ";base64," + Core::Encoder::encodeBase64Utf8(bytes);
}

// Writes one graphic per source in the given order, so results can be matched to sources by index.
// Only double quotes are escaped, as they would end the attribute; a source holding & or < would
// make the document malformed.
std::string graphics(const std::vector<std::string>& sources)
{
    std::string content;
    for (const std::string& src : sources) {
        std::string escaped;
        for (char c : src) escaped += c == '"' ? std::string("&quot;") : std::string(1, c);
        content += "<fo:block><fo:external-graphic src=\"" + escaped + "\"/></fo:block>";
    }
    return testing::foBook("", testing::pageSequence(content));
}

// Parses the document afresh on each call, so one FO string can be embedded repeatedly with
// different options. Warnings are appended to the caller's vector, which is not cleared first.
std::vector<std::string> sourcesAfterEmbedding(const std::string& fo, const std::string& basePath,
                                               std::vector<std::string>& warnings, bool confine = false)
{
    testing::ParsedFo parsed(fo);
    ImageOptions options;
    options.confineToBase = confine;
    options.warning = [&warnings](const std::string& message) { warnings.push_back(message); };
    embedImages(parsed.root(), Core::String(basePath), options);
    std::vector<std::string> sources;
    PreorderWalk walk(parsed.root());
    while (Xml::Node* node = walk.next())
        if (isElementNamed(node, "external-graphic"))
            sources.emplace_back(static_cast<Xml::Element*>(node)->attributeUtf8("src"));
    return sources;
}

class ImageEmbeddingTest : public ::testing::Test {
protected:
    // The file names matter: fig.eps has a PNG of the same name beside it while only.eps has none,
    // "b c.jpg" needs an escaped blank in a URI, "a(1).png" holds parentheses, and dir is a folder
    // that can be named like an image.
    void SetUp() override
    {
        folder_.write("images/a.png", kPng);
        folder_.write("b c.jpg", kJpeg);
        folder_.write("g.gif", kGif);
        folder_.write("s.svg", kSvg);
        folder_.write("fig.eps", kEps);
        folder_.write("fig.png", kPng);
        folder_.write("only.eps", kEps);
        folder_.write("a(1).png", kPng);
        std::filesystem::create_directories(folder_.path() / "dir");
    }

    std::string base() const { return folder_.path().string(); }

    testing::ScratchFolder folder_;
};

struct EmbedCase {
    std::string src;
    std::string expected;  // empty: left as written
};

TEST_F(ImageEmbeddingTest, EverySourceFormLoadsWithItsMediaType)
{
    const std::string png = dataUri("image/png", kPng);
    // fig.eps is expected to yield the bytes of fig.png. Inline data labelled image/jpg comes out
    // as image/jpeg, and data without a type gets the one its bytes show, here GIF. The "AAAA"
    // payload is no image, yet it stays because it already names its type.
    const std::vector<EmbedCase> cases = {
        {"url(images/a.png)", png},
        {"url('images/a.png')", png},
        {"url(\"images/a.png\")", png},
        {"url(  images/a.png  )", png},
        {"url( ' images/a.png' )", ""},  // the blank inside the quotes is part of the name
        {"images/a.png", png},
        {"url('a(1).png')", png},
        {"url(b%20c.jpg)", dataUri("image/jpeg", kJpeg)},
        {"url(file://" + (folder_.path() / "g.gif").generic_string() + ")", dataUri("image/gif", kGif)},
        {"url(" + (folder_.path() / "s.svg").string() + ")", dataUri("image/svg+xml", kSvg)},
        {"url(fig.eps)", png},
        {"url(data:image/jpg;base64," + Core::Encoder::encodeBase64Utf8(kJpeg) + ")", dataUri("image/jpeg", kJpeg)},
        {"data:image/png;base64,AAAA", "data:image/png;base64,AAAA"},
        {"data:," + Core::Encoder::encodeBase64Utf8(kGif), dataUri("image/gif", kGif)},
        {"url()", ""},
    };
    std::vector<std::string> sources;
    for (const EmbedCase& c : cases) sources.push_back(c.src);
    std::vector<std::string> warnings;
    std::vector<std::string> result = sourcesAfterEmbedding(graphics(sources), base(), warnings);
    ASSERT_EQ(result.size(), cases.size());
    // An empty expectation is replaced by the source itself, so such a case demands an unchanged
    // attribute.
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(result[i], cases[i].expected.empty() ? cases[i].src : cases[i].expected) << cases[i].src;
    // Two cases are left as written, but only the quoted name with the leading blank is reported;
    // url() is passed over silently.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("' images/a.png'"), std::string::npos) << warnings[0];
}

TEST_F(ImageEmbeddingTest, UnusableSourcesStayAndAreReportedOnce)
{
    std::vector<std::string> sources = {"url(missing.png)", "url(missing.png)", "url(only.eps)", "url(dir)",
                                        "url(http://example.com/a.png)"};
#if !defined(_WIN32)
    // Opening a pipe that has no writer would block, and /dev/zero never ends, so this test
    // finishes only if neither is read like an ordinary file.
    ASSERT_EQ(std::system(("mkfifo '" + (folder_.path() / "fifo").string() + "'").c_str()), 0);
    sources.push_back("url(fifo)");
    sources.push_back("url(/dev/zero)");
#endif
    std::vector<std::string> warnings;
    std::vector<std::string> result = sourcesAfterEmbedding(graphics(sources), base(), warnings);
    EXPECT_EQ(result, sources);
    // One less than the sources because missing.png appears twice but is reported once: five
    // sources give four warnings, and seven give six where the pipe and the device are added.
    ASSERT_EQ(warnings.size(), sources.size() - 1);
    EXPECT_EQ(warnings[0].rfind("image 'missing.png' could not be embedded: ", 0), 0u) << warnings[0];
    // The repeated missing.png adds no entry, so the second warning belongs to only.eps.
    EXPECT_NE(warnings[1].find("PNG, JPEG, GIF or SVG"), std::string::npos) << warnings[1];
}

// The prefix g is bound to the same namespace as fo, so its graphic must be embedded, while the
// src on a block must stay. The walk collects src from any element, which sourcesAfterEmbedding
// would not do.
TEST_F(ImageEmbeddingTest, OnlyExternalGraphicsOfAnyPrefixAreRewritten)
{
    std::string fo =
        "<fo:root xmlns:fo=\"http://www.w3.org/1999/XSL/Format\" xmlns:g=\"http://www.w3.org/1999/XSL/Format\">"
        "<fo:page-sequence><fo:flow><fo:block src=\"url(images/a.png)\"/>"
        "<g:external-graphic src=\"url(images/a.png)\"/></fo:flow></fo:page-sequence></fo:root>";
    testing::ParsedFo parsed(fo);
    embedImages(parsed.root(), Core::String(base()), ImageOptions{});
    PreorderWalk walk(parsed.root());
    std::vector<std::string> sources;
    while (Xml::Node* node = walk.next())
        if (node->is_element() && static_cast<Xml::Element*>(node)->hasAttribute("src"))
            sources.emplace_back(static_cast<Xml::Element*>(node)->attributeUtf8("src"));
    EXPECT_EQ(sources, (std::vector<std::string>{"url(images/a.png)", dataUri("image/png", kPng)}));
}

TEST(ImageConfinementTest, RefusesImagesOutsideTheBaseFolder)
{
    testing::ScratchFolder folder;
    folder.write("outside.png", kPng);
    folder.write("base/inside.png", kPng);
    // link.png lies inside the base but leads out of it, while near.png leads to a file within.
    // Judging by the written path alone would accept both, so the pair shows that the link's
    // target decides.
    std::filesystem::create_symlink(folder.path() / "outside.png", folder.path() / "base" / "link.png");
    std::filesystem::create_symlink(folder.path() / "base" / "inside.png", folder.path() / "base" / "near.png");
    std::string fo = graphics({"url(inside.png)", "url(../outside.png)", "url(link.png)", "url(near.png)",
                               "url(" + (folder.path() / "outside.png").string() + ")"});
    std::string base = (folder.path() / "base").string();
    const std::string png = dataUri("image/png", kPng);

    std::vector<std::string> warnings;
    std::vector<std::string> confined = sourcesAfterEmbedding(fo, base, warnings, true);
    ASSERT_EQ(confined.size(), 5u);
    EXPECT_EQ(confined[0], png);
    EXPECT_EQ(confined[1], "url(../outside.png)");
    EXPECT_EQ(confined[2], "url(link.png)");
    EXPECT_EQ(confined[3], png);
    EXPECT_TRUE(confined[4].starts_with("url(")) << confined[4];
    // The three refusals are the parent path, the link leading out and the absolute path.
    EXPECT_EQ(warnings.size(), 3u);

    // The same document without confinement embeds all five, which shows that the refusals above
    // came from the option and not from unreadable files.
    std::vector<std::string> open = sourcesAfterEmbedding(fo, base, warnings, false);
    for (const std::string& src : open) EXPECT_EQ(src, png);
}

}  // namespace
}  // namespace EPUB::engine
