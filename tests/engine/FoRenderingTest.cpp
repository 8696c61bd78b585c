/*
 * Checks that a failure while rendering FO reaches the caller as an exception that names the
 * output file.
 */
#include "engine/FoRendering.h"

#include <core/Exception.h>

#include <gtest/gtest.h>

#include <string>

namespace EPUB::engine {
namespace {

TEST(FoRenderingTest, ARendererFailureNamesTheFile)
{
    // Neither element is closed, so parsing must fail.
    auto fo = Core::makeObject<Core::IO::MemoryStream>(std::string_view("<fo:root><unclosed>"));
    auto xhtml = Core::makeObject<Core::IO::MemoryStream>();
    RenderContext context{"en", Core::makeObject<HTML::IdLocations>()};
    try {
        renderFoToHtml(fo, xhtml, "ch7.html", context, "ch7");
        FAIL() << "no exception";
    } catch (const Core::Exception& e) {
        // rfind with position 0 is a prefix test; the reason after the colon is left open.
        EXPECT_EQ(std::string(e.what()).rfind("could not render OEBPS/ch7.html: ", 0), 0u) << e.what();
    }
}

}  // namespace
}  // namespace EPUB::engine
