// Archives checked by independent readers: Python's zipfile and Info-ZIP's unzip.
#include "ZipTestSupport.h"

#include <zip/DocumentZipper.h>

#include <core/io/Directory.h>
#include <core/io/FileStream.h>
#include <core/io/MemoryStream.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Core::SmartPtr;
using Core::IO::MemoryStream;
using ZipTest::ReadArchive;

constexpr int stored = 0;    // zipfile.ZIP_STORED
constexpr int deflated = 8;  // zipfile.ZIP_DEFLATED

class ZipArchiveTest : public testing::Test {
protected:
    // Runs before each test body; a skip here keeps the body from running, so a machine without
    // the tools reports skipped tests, not failures.
    void SetUp() override
    {
        if (!ZipTest::toolAvailable("python3 --version") || !ZipTest::toolAvailable("unzip -v"))
            GTEST_SKIP() << "python3 and unzip are needed to read the archives";
    }

    static std::string zip(const std::function<void(DocumentZipper&)>& fill)
    {
        SmartPtr<MemoryStream> output = Core::makeObject<MemoryStream>();
        {
            SmartPtr<DocumentZipper> zipper =
                Core::makeObject<DocumentZipper>(output, DocumentZipper::OpenMode::Create);
            fill(*zipper);
            zipper->finish();
        }
        return std::string(output->view());
    }

    // Both readers must accept the archive; returns what Python saw.
    ReadArchive read(const std::string& archive, const std::string& fileName = "archive.zip")
    {
        // A second read in the same test under the same name overwrites the earlier archive and
        // its output files.
        const std::string path = folder_.file(fileName);
        ZipTest::writeFile(path, archive);
        // unzipTestPasses leaves what unzip printed beside the archive, under the suffix used here
        // for the failure message. These checks don't stop the test: a rejected archive comes back
        // with ok false and no entries, so callers check the entry count before they index.
        EXPECT_TRUE(ZipTest::unzipTestPasses(path)) << ZipTest::readFile(path + ".unzip.txt");
        ReadArchive result = ZipTest::readWithPython(path);
        EXPECT_TRUE(result.ok) << result.problem;
        return result;
    }

    ZipTest::TempFolder folder_;
};

TEST_F(ZipArchiveTest, EntriesKeepOrderContentAndMethodPerLevel)
{
    struct LevelCase {
        const char* name;
        int level;
        int method;
    };
    const LevelCase cases[] = {
        {"stored.txt", 0, stored}, {"default.txt", -1, deflated}, {"fastest.txt", 1, deflated},
        {"six.txt", 6, deflated},  {"nine.txt", 9, deflated},     {"twelve.txt", 12, deflated},
    };
    const std::string text = ZipTest::sampleText(50000);
    const ReadArchive archive = read(zip([&](DocumentZipper& z) {
        for (const LevelCase& c : cases) z.addEntry(c.name, text, c.level);
    }));
    ASSERT_EQ(archive.entries.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const ZipTest::ReadEntry& entry = archive.entries[i];
        EXPECT_EQ(entry.name, cases[i].name);
        EXPECT_EQ(entry.compressType, cases[i].method) << entry.name;
        EXPECT_EQ(entry.content, text) << entry.name;
        EXPECT_EQ(entry.extra, "") << entry.name;
        EXPECT_EQ(entry.flagBits & 0x8, 0) << entry.name << ": no data descriptor";
        EXPECT_EQ(entry.versionNeeded, cases[i].method == stored ? 10 : 20) << entry.name;
    }
}

// Prepared elsewhere (here on threads of their own, in reverse order) and added in order, the
// entries make the archive addEntry makes, byte for byte.
TEST_F(ZipArchiveTest, PreparedEntriesMakeTheSameArchive)
{
    struct Entry {
        std::string name;
        std::string bytes;
        int level;
    };
    const std::vector<Entry> entries{{"mimetype", "application/epub+zip", 0},
                                     {"OEBPS/a.html", ZipTest::sampleText(40000), -1},
                                     {"OEBPS/caf\xc3\xa9.html", ZipTest::sampleText(300), 9},
                                     {"OEBPS/noise.bin", std::string("\x01\x9f\x33\xe0\x7b", 5), -1}};
    const std::string direct = zip([&](DocumentZipper& z) {
        for (const Entry& e : entries) z.addEntry(e.name, e.bytes, e.level);
    });
    std::vector<Zip::PreparedEntry> prepared(entries.size());
    {
        std::vector<std::thread> threads;
        for (std::size_t i = entries.size(); i-- > 0;)
            threads.emplace_back([&, i] {
                prepared[i] = Zip::EntryPreparer().prepare(entries[i].name, entries[i].bytes, entries[i].level);
            });
        for (std::thread& t : threads) t.join();
    }
    const std::string viaPrepared = zip([&](DocumentZipper& z) {
        for (Zip::PreparedEntry& e : prepared) z.addPrepared(std::move(e));
    });
    EXPECT_TRUE(viaPrepared == direct);
    EXPECT_EQ(read(viaPrepared).entries.size(), entries.size());
}

TEST_F(ZipArchiveTest, MimetypeFirstStoredWithoutExtraField)
{
    const std::string archiveBytes = zip([](DocumentZipper& z) {
        z.addEntry("mimetype", "application/epub+zip", 0);
        z.addEntry("META-INF/container.xml", "<container/>", -1);
    });
    // Readers sniff the type at fixed offsets (OCF 3.3): name at 30, content at 38.
    EXPECT_EQ(archiveBytes.substr(0, 4), std::string("PK\3\4"));
    // The 8 bytes of the name and the 20 of the content lie in one run of 28. An extra field would
    // push the content away from offset 38, and deflate would make it unreadable there.
    EXPECT_EQ(archiveBytes.substr(30, 28), "mimetypeapplication/epub+zip");
    const ReadArchive archive = read(archiveBytes);
    ASSERT_EQ(archive.entries.size(), 2u);
    const ZipTest::ReadEntry& mimetype = archive.entries[0];
    EXPECT_EQ(mimetype.name, "mimetype");
    EXPECT_EQ(mimetype.compressType, stored);
    EXPECT_EQ(mimetype.extra, "");
    EXPECT_EQ(mimetype.flagBits, 0);
    EXPECT_EQ(mimetype.content, "application/epub+zip");
}

TEST_F(ZipArchiveTest, EntriesDeflateWouldNotShrinkAreStored)
{
    struct SizeCase {
        const char* name;
        std::string bytes;
    };
    const SizeCase cases[] = {
        {"empty.html", ""},
        {"one-byte.txt", "x"},
        {"random.bin", ZipTest::incompressibleBytes(100000)},
    };
    const ReadArchive archive = read(zip([&](DocumentZipper& z) {
        for (const SizeCase& c : cases) z.addEntry(c.name, c.bytes, 9);
    }));
    ASSERT_EQ(archive.entries.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(archive.entries[i].name, cases[i].name);
        EXPECT_EQ(archive.entries[i].compressType, stored) << cases[i].name;
        EXPECT_EQ(archive.entries[i].content, cases[i].bytes) << cases[i].name;
    }
}

TEST_F(ZipArchiveTest, NonAsciiNameIsFlaggedUtf8)
{
    const std::string name = "OEBPS/kapitel-\xC3\xBC-\xE6\x97\xA5\xE6\x9C\xAC.html";  // ü, 日本
    const ReadArchive archive = read(zip([&](DocumentZipper& z) {
        z.addEntry("ascii.html", "a", -1);
        z.addEntry(name, "b", -1);
    }));
    ASSERT_EQ(archive.entries.size(), 2u);
    EXPECT_EQ(archive.entries[0].flagBits & 0x800, 0);
    EXPECT_EQ(archive.entries[1].name, name);
    EXPECT_EQ(archive.entries[1].flagBits & 0x800, 0x800);
}

TEST_F(ZipArchiveTest, AddFileTakesPathAndBytesFromTheTree)
{
    // The root has an empty name, and the expected entry names below start without a slash or a
    // folder for it.
    SmartPtr<Core::IO::MemoryDirectory> root = Core::makeObject<Core::IO::MemoryDirectory>("", "");
    root->createSubDirectory("OEBPS");
    SmartPtr<Core::IO::IDirectory> oebps = root->getSubDirectory("OEBPS");
    const std::string chapter = ZipTest::sampleText(4000);
    oebps->createNewFile("ch1.html")->write(chapter.data(), chapter.size());
    root->createNewFile("mimetype")->write("application/epub+zip", 20);

    const ReadArchive archive = read(zip([&](DocumentZipper& z) {
        // No entry name is passed: it has to come from where the file sits in the tree, so
        // ch1.html inside OEBPS becomes "OEBPS/ch1.html".
        z.addFile(root->getFile("mimetype"), 0);
        z.addFile(oebps->getFile("ch1.html"), -1);
    }));
    ASSERT_EQ(archive.entries.size(), 2u);
    EXPECT_EQ(archive.entries[0].name, "mimetype");
    EXPECT_EQ(archive.entries[1].name, "OEBPS/ch1.html");
    EXPECT_EQ(archive.entries[1].compressType, deflated);
    EXPECT_EQ(archive.entries[1].content, chapter);
}

TEST_F(ZipArchiveTest, WritesToAFileStream)
{
    const std::string path = folder_.file("book.epub");
    const std::string text = ZipTest::sampleText(300000);
    {
        SmartPtr<Core::IO::FileStream> output =
            Core::makeObject<Core::IO::FileStream>(path, Core::IO::FileMode::CreateNew);
        SmartPtr<DocumentZipper> zipper = Core::makeObject<DocumentZipper>(output, DocumentZipper::OpenMode::Create);
        zipper->addEntry("mimetype", "application/epub+zip", 0);
        zipper->addEntry("OEBPS/root.html", text, -1);
        zipper->finish();
        output->close();
    }
    EXPECT_TRUE(ZipTest::unzipTestPasses(path)) << ZipTest::readFile(path + ".unzip.txt");
    const ReadArchive archive = ZipTest::readWithPython(path);
    ASSERT_TRUE(archive.ok) << archive.problem;
    ASSERT_EQ(archive.entries.size(), 2u);
    EXPECT_EQ(archive.entries[1].content, text);
}

TEST_F(ZipArchiveTest, DestructorCompletesAnUnfinishedArchive)
{
    SmartPtr<MemoryStream> output = Core::makeObject<MemoryStream>();
    {
        // There is no finish() here: the end of this scope runs the destructor, which has to write
        // the central directory before the output is looked at below.
        SmartPtr<DocumentZipper> zipper = Core::makeObject<DocumentZipper>(output, DocumentZipper::OpenMode::Create);
        zipper->addEntry("mimetype", "application/epub+zip", 0);
    }
    const ReadArchive archive = read(std::string(output->view()));
    ASSERT_EQ(archive.entries.size(), 1u);
    EXPECT_EQ(archive.entries[0].name, "mimetype");
}

TEST_F(ZipArchiveTest, AnArchiveWithoutEntriesIsValid)
{
    const std::string archiveBytes = zip([](DocumentZipper&) {});
    EXPECT_EQ(archiveBytes.size(), 22u);  // the end record alone
    // unzip -t only warns "zipfile is empty" here, for Python's own empty archives too.
    const std::string path = folder_.file("empty.zip");
    ZipTest::writeFile(path, archiveBytes);
    const ReadArchive archive = ZipTest::readWithPython(path);
    EXPECT_TRUE(archive.ok) << archive.problem;
    EXPECT_TRUE(archive.entries.empty());
}

TEST_F(ZipArchiveTest, SourceDateEpochGivesTimesAndIdenticalBytes)
{
    const std::string text = ZipTest::sampleText(20000);
    const auto book = [&](DocumentZipper& z) {
        z.addEntry("mimetype", "application/epub+zip", 0);
        z.addEntry("OEBPS/root.html", text, -1);
    };
    struct EpochCase {
        const char* epoch;
        const char* dateTime;
    };
    const EpochCase cases[] = {
        {"1700000000", "2023-11-14 22:13:20"}, {"0", "1980-01-01 00:00:00"},  // zip cannot date anything before 1980
    };
    for (const EpochCase& c : cases) {
        ZipTest::ScopedEnvironment epoch("SOURCE_DATE_EPOCH", c.epoch);
        const std::string first = zip(book);
        EXPECT_EQ(first, zip(book)) << c.epoch;
        const ReadArchive archive = read(first);
        for (const ZipTest::ReadEntry& entry : archive.entries) EXPECT_EQ(entry.dateTime, c.dateTime) << entry.name;
    }
}

TEST_F(ZipArchiveTest, HoldsTheMostEntriesWithoutZip64)
{
    const ReadArchive archive = read(zip([](DocumentZipper& z) {
        for (int i = 0; i < 65535; ++i) z.addEntry("e/" + std::to_string(i), "", 0);
    }));
    ASSERT_EQ(archive.entries.size(), 65535u);
    EXPECT_EQ(archive.entries.back().name, "e/65534");
}

}  // namespace
