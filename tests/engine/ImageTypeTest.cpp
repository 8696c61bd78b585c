/*
 * Checks that sniffImageType tells the media type from the content alone and returns an empty
 * string for what it does not recognise.
 */
#include "engine/ImageType.h"

#include <gtest/gtest.h>

#include <string>

namespace EPUB::engine {
namespace {

struct TypeCase {
    std::string bytes;
    const char* type;
};

class ImageTypeTest : public testing::TestWithParam<TypeCase> {};

TEST_P(ImageTypeTest, ReadsTheTypeFromTheBytes)
{
    EXPECT_EQ(sniffImageType(GetParam().bytes), GetParam().type) << GetParam().bytes;
}

// The PNG bytes contain zeros, so that case passes its length of 16. An svg root must be found
// behind a byte order mark, declaration, comment and DOCTYPE, even when the DOCTYPE holds a ">"
// inside an entity. The root's whole local name counts: svg:svg passes, while svgx and an svg
// inside html do not.
INSTANTIATE_TEST_SUITE_P(
    Formats, ImageTypeTest,
    testing::Values(
        TypeCase{std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), "image/png"},
        TypeCase{"\xFF\xD8\xFF\xE0\0\x10JFIF", "image/jpeg"}, TypeCase{"GIF89a\x01\0\x01\0", "image/gif"},
        TypeCase{"GIF87a", "image/gif"}, TypeCase{"<svg xmlns=\"http://www.w3.org/2000/svg\"/>", "image/svg+xml"},
        TypeCase{"\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- by hand -->\n<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
                 "\"x.dtd\" [ <!ENTITY a \"<b>\"> ]>\n<svg width=\"1\">",
                 "image/svg+xml"},
        TypeCase{"<svg:svg xmlns:svg=\"http://www.w3.org/2000/svg\">", "image/svg+xml"},
        TypeCase{"<svgx/>", ""}, TypeCase{"<html><svg/></html>", ""}, TypeCase{"%!PS-Adobe-3.0 EPSF-3.0", ""},
        TypeCase{"%PDF-1.4", ""}, TypeCase{"II*\0", ""}, TypeCase{"", ""}, TypeCase{"<!-- never closed", ""}));

}  // namespace
}  // namespace EPUB::engine
