/*
 * Pins the exact text that turns a chapter's markup into a complete FO document. The prologue ends
 * with an open page-sequence inside an open root, the fragment follows, and the epilogue closes
 * both. The comparison is byte for byte, so even a changed tab fails.
 */
#include "engine/ChapterWrapper.h"

#include <core/SmartPtr.h>

#include <gtest/gtest.h>

#include <string>

namespace EPUB::engine {
namespace {

// Eight tabs and a space. The root's start tag has one more space of its own before the first of
// these runs.
const std::string kSeparator = std::string(8, '\t') + " ";

TEST(ChapterWrapperTest, PrologueAndEpilogueAreByteExact)
{
    const std::string expected =
        "<fo:root xmlns:fo=\"http://www.w3.org/1999/XSL/Format\" xmlns:xf=\"http://www.nivale.com/xf/1.0\" "
        "xmlns:xc=\"http://www.nivale.com/2008/xc\" xmlns:svg=\"http://www.w3.org/2000/svg\"> " +
        kSeparator + "<fo:layout-master-set>" + kSeparator +
        "<fo:simple-page-master master-name=\"Letter Page\" page-width=\"8.500in\" page-height=\"11.000in\">" +
        kSeparator + "<fo:region-body region-name=\"xsl-region-body\" margin=\"0.700in\" />" + kSeparator +
        "<fo:region-before region-name=\"xsl-region-before\" display-align=\"after\" extent=\"0.700in\"/>" +
        kSeparator + "<fo:region-after region-name=\"xsl-region-after\" display-align=\"before\" extent=\"0.700in\"/>" +
        kSeparator + "<fo:region-start region-name=\"xsl-region-start\" extent=\"0.700in\"/>" + kSeparator +
        "<fo:region-end region-name=\"xsl-region-end\" extent=\"0.700in\"/>" + kSeparator + "</fo:simple-page-master>" +
        kSeparator + "</fo:layout-master-set>" + kSeparator + "<fo:page-sequence master-reference=\"Letter Page\">";
    EXPECT_EQ(chapterPrologue(), expected);
    EXPECT_EQ(chapterEpilogue(), "</fo:page-sequence>\t\t\t\t\t\t\t    </fo:root>");
}

TEST(ChapterWrapperTest, FragmentGoesBetweenUnchanged)
{
    // The empty fragment shows that nothing is put between prologue and epilogue, and the two
    // UTF-8 bytes show that text is not escaped or re-encoded.
    for (std::string fragment :
         {std::string(), std::string("<fo:flow flow-name=\"x\"><fo:block>\xC3\xA9</fo:block></fo:flow>")}) {
        EXPECT_EQ(wrapXmlIntoFo(FragmentMarkup(fragment)),
                  std::string(chapterPrologue()) + fragment + std::string(chapterEpilogue()));
    }
}

}  // namespace
}  // namespace EPUB::engine
