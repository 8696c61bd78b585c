// Every Core::Object a conversion acquires is released, whichever stage it ends in.
#include "BookCheck.h"
#include "Conversion.h"
#include "FoBuilder.h"

#include "engine/FoRendering.h"
#include "package/EPUBDocument.h"

#include <core/Exception.h>
#include <core/Object.h>
#include <core/io/MemoryStream.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Reliability;

class Leak : public testing::Test {
protected:
    void SetUp() override { start_ = Core::Object::liveObjects(); }
    void expectNoLeak() { EXPECT_EQ(Core::Object::liveObjects(), start_) << "Core::Objects left alive"; }
    TempFolder base_;

private:
    std::int64_t start_ = 0;
};

TEST_F(Leak, NoneAfterSuccess)
{
    auto chaptered = convert(sampleBook(3), base_.path());
    ASSERT_FALSE(chaptered.threw) << chaptered.error;
    expectNoLeak();
    auto single = convert(foDocument("", {"<fo:block>one file</fo:block>"}), base_.path());
    ASSERT_FALSE(single.threw) << single.error;
    expectNoLeak();
}

TEST_F(Leak, NoneAfterParseFailure)
{
    auto outcome = convert(sampleBook(2).substr(0, 300), base_.path());
    ASSERT_TRUE(outcome.threw);
    expectNoLeak();
}

TEST_F(Leak, NoneAfterInputStreamFailure)
{
    auto fo = sampleBook(2);
    for (std::size_t at : {std::size_t(0), fo.size() / 2, fo.size() - 1}) {
        auto input = Core::makeObject<FailingStream>(FailingStream::Fails::Reading, at, fo);
        auto outcome = convert(input, Core::makeObject<Core::IO::MemoryStream>(), base_.path());
        EXPECT_TRUE(outcome.threw) << "read failure at " << at << " was swallowed";
    }
    expectNoLeak();
}

TEST_F(Leak, NoneAfterRequiredContentIsMissing)
{
    EPUB::EPUBEngine::Options options;
    options.requireContent = true;
    auto outcome = convert("<?xml version=\"1.0\"?><!-- nothing -->", base_.path(), options);
    EXPECT_TRUE(outcome.threw);
    expectNoLeak();
}

// A well-formed document never makes the renderer fail inside a conversion, so its failure
// path is driven directly; the message must name the file.
TEST_F(Leak, NoneAfterRenderFailure)
{
    {
        EPUB::engine::RenderContext context;
        context.idLocations = Core::makeObject<HTML::IdLocations>();
        auto fo = Core::makeObject<Core::IO::MemoryStream>(std::string_view("<fo:root xmlns:fo=\"x\"><fo:flow>"));
        auto xhtml = Core::makeObject<Core::IO::MemoryStream>();
        try {
            EPUB::engine::renderFoToHtml(fo, xhtml, "c1.html", context);
            ADD_FAILURE() << "malformed FO rendered";
        } catch (const Core::Exception& e) {
            EXPECT_NE(std::string(e.what()).find("c1.html"), std::string::npos) << e.what();
        }
    }
    expectNoLeak();
}

// The package refuses a name that is no plain file name; the half-built package must still
// release everything.
TEST_F(Leak, NoneAfterPackageFailure)
{
    {
        auto output = Core::makeObject<Core::IO::MemoryStream>();
        auto document = Core::makeObject<EPUB::EPUBDocument>(output);
        document->writeContainer();
        auto content = Core::makeObject<Core::IO::MemoryStream>(std::string_view("<html/>"));
        EXPECT_THROW(document->addContentFile(content, "../../x.html", 0), Core::Exception);
    }
    expectNoLeak();
}

// A warning callback that throws ends the conversion in the middle of the image pass.
TEST_F(Leak, NoneWhenTheHostThrowsFromAWarning)
{
    EPUB::EPUBEngine::Options options;
    options.warning = [](const std::string&) { throw Core::IOException("The host gave up."); };
    auto fo = foDocument(bookmark("c", "C"),
                         {"<fo:block id=\"c\"><fo:external-graphic src=\"url(missing.png)\"/></fo:block>"});
    auto outcome = convert(fo, base_.path(), options);
    EXPECT_TRUE(outcome.threw);
    expectNoLeak();
}

// Failing the output at many points lands in the container, the chapters, the OPF, the NCX
// and the central directory in turn. Each must end in an exception, not a book that looks
// whole, and leave nothing alive.
TEST_F(Leak, NoneAfterOutputFailureAtEveryStage)
{
    FixedEpoch epoch;
    const auto fo = sampleBook(4);
    auto reference = convert(fo, base_.path());
    ASSERT_FALSE(reference.threw) << reference.error;
    const std::size_t total = reference.archive.size();
    ASSERT_GT(total, 100u);
    for (std::size_t k = 0; k <= 32; ++k) {
        const std::size_t at = k == 32 ? total - 1 : total * k / 32;
        {
            auto output = Core::makeObject<FailingStream>(FailingStream::Fails::Writing, at);
            auto outcome = convert(Core::makeObject<Core::IO::MemoryStream>(fo), output, base_.path());
            EXPECT_TRUE(outcome.threw) << "write failure after " << at << " of " << total << " bytes was swallowed";
            EXPECT_TRUE(output->failed());
        }
        expectNoLeak();
    }
    {
        auto roomy = Core::makeObject<FailingStream>(FailingStream::Fails::Writing, total);
        auto outcome = convert(Core::makeObject<Core::IO::MemoryStream>(fo), roomy, base_.path());
        EXPECT_FALSE(outcome.threw) << outcome.error;
        EXPECT_TRUE(roomy->bytes() == reference.archive) << "a stream that takes every byte gets another book";
    }
    expectNoLeak();
}

}  // namespace
