/*
 * Checks the steps that turn the text of a src attribute into something loadable. parseImageSource
 * strips the url() wrapper and the quotes and sorts the result into a reference, inline data or
 * nothing. Further tests cover the handling of data URIs and the conversion of a reference to a
 * file path, including the URLs that must be refused.
 */
#include "engine/ImageSource.h"

#include <core/Exception.h>

#include <gtest/gtest.h>

namespace EPUB::engine {
namespace {

using Kind = ImageSource::Kind;

struct SourceCase {
    const char* src;
    Kind kind;
    const char* uri;
};

class ImageSourceTest : public testing::TestWithParam<SourceCase> {};

TEST_P(ImageSourceTest, UnwrapsTheUriSpecification)
{
    ImageSource source = parseImageSource(GetParam().src);
    EXPECT_EQ(source.kind, GetParam().kind) << GetParam().src;
    EXPECT_EQ(source.uri, GetParam().uri) << GetParam().src;
}

// Blanks are dropped around the wrapper and around the quotes but kept inside the quotes, where
// they belong to the name. A closing parenthesis inside quotes does not end the wrapper, and
// without quotes "a(1).png" still keeps its own pair. Inline data keeps its scheme and its
// image/jpg label here; correcting the label is a separate step.
INSTANTIATE_TEST_SUITE_P(
    Forms, ImageSourceTest,
    testing::Values(
        SourceCase{"url(a.png)", Kind::Reference, "a.png"}, SourceCase{"url('a.png')", Kind::Reference, "a.png"},
        SourceCase{"url(\"a.png\")", Kind::Reference, "a.png"},
        SourceCase{"  url(  ' images/a b.png '  )  ", Kind::Reference, " images/a b.png "},
        SourceCase{"url( a.png )", Kind::Reference, "a.png"}, SourceCase{"URL(a.png)", Kind::Reference, "a.png"},
        SourceCase{"url('a).png')", Kind::Reference, "a).png"},
        SourceCase{"url(a(1).png)", Kind::Reference, "a(1).png"},
        SourceCase{"images/a.png", Kind::Reference, "images/a.png"}, SourceCase{"'a.png'", Kind::Reference, "a.png"},
        SourceCase{"file:///tmp/a.png", Kind::Reference, "file:///tmp/a.png"},
        SourceCase{"url(data:image/png;base64,AAAA)", Kind::InlineData, "data:image/png;base64,AAAA"},
        SourceCase{"data:image/jpg;base64,AAAA", Kind::InlineData, "data:image/jpg;base64,AAAA"},
        SourceCase{"url()", Kind::None, ""}, SourceCase{"url('')", Kind::None, ""}, SourceCase{"   ", Kind::None, ""}));

// The payload contains "jpg" too, so replacing the text throughout would corrupt the data.
TEST(InlineDataTest, JpgBecomesJpegOnlyInTheMediaType)
{
    EXPECT_EQ(normalizeInlineData("data:image/jpg;base64,jpgAjpg"), "data:image/jpeg;base64,jpgAjpg");
    EXPECT_EQ(normalizeInlineData("data:image/png;base64,jpg"), "data:image/png;base64,jpg");
    EXPECT_EQ(normalizeInlineData("data:image/jpeg;base64,AA"), "data:image/jpeg;base64,AA");
}

// Only data without a media type is returned, with or without the base64 mark. An empty result
// means that the type is given or that there is no payload.
TEST(InlineDataTest, FindsBase64ThatSaysNothingOfItsType)
{
    EXPECT_EQ(unlabelledBase64("data:,iVBORw0K"), "iVBORw0K");
    EXPECT_EQ(unlabelledBase64("data:;base64,iVBORw0K"), "iVBORw0K");
    EXPECT_EQ(unlabelledBase64("data:image/png;base64,iVBORw0K"), "");
    EXPECT_EQ(unlabelledBase64("data:"), "");
}

struct PathCase {
    const char* uri;
    const char* path;
};

class FilePathTest : public testing::TestWithParam<PathCase> {};

TEST_P(FilePathTest, DecodesEscapesAndFileUrls) { EXPECT_EQ(filePathOf(GetParam().uri).toUtf8(), GetParam().path); }

// A broken escape such as "%zz" or a cut-off "%2" stays as written, while "%C3%A9" becomes the two
// UTF-8 bytes of one letter. The file URL may have no host, an empty one or localhost. The drive
// letter in "C:/" must not be taken for a scheme.
INSTANTIATE_TEST_SUITE_P(Paths, FilePathTest,
                         testing::Values(PathCase{"images/a%20b.png", "images/a b.png"},
                                         PathCase{"a%zz.png", "a%zz.png"}, PathCase{"a%2", "a%2"},
                                         PathCase{"caf%C3%A9.png", "caf\xC3\xA9.png"},
                                         PathCase{"file:///tmp/a%20b.png", "/tmp/a b.png"},
                                         PathCase{"file://localhost/tmp/a.png", "/tmp/a.png"},
                                         PathCase{"file:/tmp/a.png", "/tmp/a.png"},
                                         PathCase{"C:/images/a.png", "C:/images/a.png"}));

TEST(FilePathTest, NetworkSchemesAreRefused)
{
    // The host must equal localhost as a whole; one that merely begins with it is remote and
    // refused.
    for (const char* uri : {"http://example.com/a.png", "https://example.com/a.png", "ftp://h/a.png",
                            "file://remote/a.png", "file://localhost.example.org/a.png"})
        EXPECT_THROW(filePathOf(uri), Core::IOException) << uri;
}

}  // namespace
}  // namespace EPUB::engine
