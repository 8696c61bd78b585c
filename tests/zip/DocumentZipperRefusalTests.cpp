// What the writer refuses, and how failures reach the caller.
#include "ZipTestSupport.h"

#include <zip/DocumentZipper.h>

#include <core/Exception.h>
#include <core/io/MemoryStream.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Core::SmartPtr;
using Core::IO::MemoryStream;

// Takes the base stream type, so that a test can put a memory, counting or failing stream under
// the same writer.
SmartPtr<DocumentZipper> zipperOn(SmartPtr<Core::IO::Stream> output)
{
    return Core::makeObject<DocumentZipper>(output, DocumentZipper::OpenMode::Create);
}

// Runs the call and returns the message of the IOException it must throw.
template <class Call>
std::string ioFailure(Call call)
{
    // An exception of another type isn't caught here and fails the test by itself. When nothing is
    // thrown, the empty string returned makes the caller's search for a text in the message fail
    // too.
    try {
        call();
    } catch (const Core::IOException& e) {
        return e.what();
    }
    ADD_FAILURE() << "no IOException";
    return {};
}

TEST(ZipRefusal, UnsafeNamesAreRefusedAndNamed)
{
    struct NameCase {
        std::string name;
        const char* shown;
    };
    const NameCase cases[] = {
        {"", "''"},
        {"OEBPS\\ch1.html", "OEBPS\\ch1.html"},
        {"/etc/passwd", "/etc/passwd"},
        {"../evil.html", "../evil.html"},
        {"OEBPS/../../evil.html", "OEBPS/../../evil.html"},
        {"OEBPS/..", "OEBPS/.."},
        {"..", "'..'"},
        {"C:evil.html", "C:evil.html"},
        {"c:/windows/evil.dll", "c:/windows/evil.dll"},
        {std::string("a\0b.html", 8), "'a"},
        {"bad-\xFF.html", "bad-"},
    };
    SmartPtr<MemoryStream> output = Core::makeObject<MemoryStream>();
    SmartPtr<DocumentZipper> zipper = zipperOn(output);
    for (const NameCase& c : cases) {
        const std::string message = ioFailure([&] { zipper->addEntry(c.name, "x", -1); });
        EXPECT_NE(message.find(c.shown), std::string::npos) << message;
        EXPECT_EQ(output->length(), 0u) << "nothing written for " << message;
    }
}

TEST(ZipRefusal, NamesThatOnlyLookOddAreAccepted)
{
    const char* const names[] = {"a..b.html", "..hidden", "OEBPS/.../x", "OEBPS/c:1.html", "1:2", "OEBPS/ch 1.html"};
    SmartPtr<DocumentZipper> zipper = zipperOn(Core::makeObject<MemoryStream>());
    for (const char* name : names) EXPECT_NO_THROW(zipper->addEntry(name, "x", -1)) << name;
}

TEST(ZipRefusal, DuplicateNameIsRefusedAndTheArchiveGoesOn)
{
    SmartPtr<MemoryStream> output = Core::makeObject<MemoryStream>();
    SmartPtr<DocumentZipper> zipper = zipperOn(output);
    zipper->addEntry("OEBPS/ch1.html", "first", -1);
    // The length must be the same after the refusal, so the duplicate has to be noticed before a
    // local header goes out.
    const std::uint64_t length = output->length();
    const std::string message = ioFailure([&] { zipper->addEntry("OEBPS/ch1.html", "second", -1); });
    EXPECT_NE(message.find("duplicate zip entry 'OEBPS/ch1.html'"), std::string::npos) << message;
    EXPECT_EQ(output->length(), length);
    EXPECT_NO_THROW(zipper->addEntry("OEBPS/ch2.html", "second", -1));
    EXPECT_NO_THROW(zipper->finish());
}

TEST(ZipRefusal, TooManyEntriesForClassicZip)
{
    SmartPtr<DocumentZipper> zipper = zipperOn(Core::makeObject<MemoryStream>());
    for (int i = 0; i < 65535; ++i) zipper->addEntry("e/" + std::to_string(i), "", 0);
    const std::string message = ioFailure([&] { zipper->addEntry("e/one-too-many", "", 0); });
    EXPECT_NE(message.find("'e/one-too-many'"), std::string::npos) << message;
    EXPECT_NE(message.find("Zip64"), std::string::npos) << message;
    EXPECT_NO_THROW(zipper->finish());
}

TEST(ZipRefusal, ArchiveReachingFourGigabytes)
{
    // 64 stored entries of 64 MiB would end at 2^32 bytes; the last must be refused whole.
    const std::string block(64u << 20, 'x');
    SmartPtr<ZipTest::CountingStream> output = Core::makeObject<ZipTest::CountingStream>();
    SmartPtr<DocumentZipper> zipper = zipperOn(output);
    for (int i = 0; i < 63; ++i) zipper->addEntry("big/" + std::to_string(i), block, 0);
    const std::uint64_t length = output->length();
    const std::string message = ioFailure([&] { zipper->addEntry("big/63", block, 0); });
    EXPECT_NE(message.find("'big/63'"), std::string::npos) << message;
    EXPECT_NE(message.find("Zip64"), std::string::npos) << message;
    EXPECT_EQ(output->length(), length);
    EXPECT_NO_THROW(zipper->finish());
}

TEST(ZipRefusal, LevelsOutsideTheRange)
{
    SmartPtr<DocumentZipper> zipper = zipperOn(Core::makeObject<MemoryStream>());
    // The archive tests use levels from -1 to 12, so -2 and 13 are the nearest values outside. A
    // bad level is an argument error, not an IOException.
    for (int level : {-2, 13, 100})
        EXPECT_THROW(zipper->addEntry("a" + std::to_string(level), "text", level), Core::ArgumentException) << level;
}

TEST(ZipRefusal, NoEntryAfterFinish)
{
    SmartPtr<DocumentZipper> zipper = zipperOn(Core::makeObject<MemoryStream>());
    zipper->finish();
    const std::string message = ioFailure([&] { zipper->addEntry("late.html", "x", -1); });
    EXPECT_NE(message.find("'late.html'"), std::string::npos) << message;
}

TEST(ZipRefusal, StreamFailureNamesTheEntryAndStopsTheArchive)
{
    // Accepts the first entry (30 + 8 + 20 bytes) and fails inside the second.
    SmartPtr<DocumentZipper> zipper = zipperOn(Core::makeObject<ZipTest::FailingStream>(58));
    zipper->addEntry("mimetype", "application/epub+zip", 0);
    const std::string message = ioFailure([&] { zipper->addEntry("OEBPS/ch1.html", ZipTest::sampleText(1000), -1); });
    EXPECT_EQ(message, "writing zip entry 'OEBPS/ch1.html': disk full");
    // A half-written entry cannot be repaired: later calls say so instead of writing garbage.
    EXPECT_NE(ioFailure([&] { zipper->addEntry("OEBPS/ch2.html", "x", -1); }).find("earlier write failure"),
              std::string::npos);
    EXPECT_NE(ioFailure([&] { zipper->finish(); }).find("earlier write failure"), std::string::npos);
}

TEST(ZipRefusal, OtherFailuresPassUnchangedAndStillStopTheArchive)
{
    SmartPtr<DocumentZipper> zipper =
        zipperOn(Core::makeObject<ZipTest::FailingStream>(40, ZipTest::FailingStream::Failure::RuntimeError));
    // The entry needs 58 bytes and the stream takes 40, so it fails before the entry is complete,
    // however the writes are split.
    EXPECT_THROW(zipper->addEntry("mimetype", "application/epub+zip", 0), std::runtime_error);
    // The zipper remembers the failure whatever its type was, and reports it as an IOException
    // from then on.
    EXPECT_NE(ioFailure([&] { zipper->finish(); }).find("earlier write failure"), std::string::npos);
}

TEST(ZipRefusal, FailedFinishIsReportedAndTheDestructorStaysQuiet)
{
    SmartPtr<DocumentZipper> zipper = zipperOn(Core::makeObject<ZipTest::FailingStream>(58));
    zipper->addEntry("mimetype", "application/epub+zip", 0);
    // The entry fitted exactly, so the first write of the central directory is the one that fails.
    const std::string message = ioFailure([&] { zipper->finish(); });
    EXPECT_NE(message.find("central directory: disk full"), std::string::npos) << message;
    EXPECT_NO_THROW(zipper.reset());
}

TEST(ZipRefusal, DestructorSwallowsAFailureOfItsOwnFinish)
{
    SmartPtr<DocumentZipper> zipper = zipperOn(Core::makeObject<ZipTest::FailingStream>(58));
    zipper->addEntry("mimetype", "application/epub+zip", 0);
    // No finish() came before, so the destructor tries to write the central directory and hits the
    // full stream. An exception leaving a destructor normally ends the process, so the failure has
    // to stay inside.
    EXPECT_NO_THROW(zipper.reset());
}

TEST(ZipRefusal, EmptyFileIsANullPointer)
{
    SmartPtr<DocumentZipper> zipper = zipperOn(Core::makeObject<MemoryStream>());
    EXPECT_THROW(zipper->addFile(nullptr, -1), Core::NullPointerException);
}

}  // namespace
