/*
 * Checks the in-memory directory tree through its interfaces. The first test builds a small tree
 * and looks at full paths, listing order and lookups. The second follows one file through its
 * writer, its IFile and a reader, which all see the same bytes. Listing order matters in both,
 * because entries must come back in the order they were created.
 */
#include <core/Exception.h>
#include <core/io/Directory.h>

#include <gtest/gtest.h>

namespace {

using namespace Core;
using namespace Core::IO;

// Reads from the stream's current position to its end, so a stream that was already read gives
// only the rest.
std::string readAll(const SmartPtr<Stream>& stream)
{
    ByteArray bytes;
    bytes.loadFromStream(stream);
    return std::string(bytes.view());
}

TEST(MemoryDirectory, PathsAndCreationOrder)
{
    auto root = makeObject<MemoryDirectory>("", "");
    EXPECT_EQ(root->getFullPath(), String());
    // The returned writer is dropped at once; the directory keeps the file, which is looked up
    // again below.
    root->createNewFile("mimetype")->write("application/epub+zip", 20);
    root->createSubDirectory("META-INF");
    root->createSubDirectory("OEBPS");
    root->createSubDirectory("OEBPS");  // no-op
    SmartPtr<IDirectory> oebps = root->getSubDirectory("OEBPS");
    ASSERT_TRUE(oebps);
    // The root has an empty name, so paths below it start without a slash.
    EXPECT_EQ(oebps->getFullPath(), String("OEBPS"));
    oebps->createNewFile("root.html");
    oebps->createNewFile("epb.opf");
    oebps->createSubDirectory("images");
    oebps->getSubDirectory("images")->createNewFile("a.png");

    EXPECT_EQ(root->getFile("mimetype")->getFullPath(), String("mimetype"));
    EXPECT_EQ(oebps->getFile("epb.opf")->getFullPath(), String("OEBPS/epb.opf"));
    EXPECT_EQ(oebps->getSubDirectory("images")->getFile("a.png")->getFullPath(), String("OEBPS/images/a.png"));
    const auto files = oebps->getFiles();
    ASSERT_EQ(files.size(), 2u);
    // The names are chosen so that sorting would swap them, which proves creation order.
    EXPECT_EQ(files[0]->getName(), String("root.html"));
    EXPECT_EQ(files[1]->getName(), String("epb.opf"));
    const auto folders = root->getSubDirectories();
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[0]->getName(), String("META-INF"));
    // A failed lookup gives an empty pointer, not an exception, so callers must test the result.
    EXPECT_TRUE(root->getFile("missing").empty());
    EXPECT_TRUE(root->getSubDirectory("missing").empty());
    root->deleteDirectory("META-INF");
    EXPECT_TRUE(root->getSubDirectory("META-INF").empty());
    // A name is one path segment: neither a separator nor an empty name is accepted.
    EXPECT_THROW(root->createNewFile("a/b"), ArgumentException);
    EXPECT_THROW(root->createSubDirectory(""), ArgumentException);
}

TEST(MemoryDirectory, FilesShowTheirWritersBytes)
{
    auto root = makeObject<MemoryDirectory>("", "");
    SmartPtr<Stream> writer = root->createNewFile("a.txt");
    writer->write("first", 5);
    SmartPtr<IFile> file = root->getFile("a.txt");
    EXPECT_EQ(file->contents(), "first") << "seen while the writer lives";
    SmartPtr<Stream> reader = file->getStream();
    // Written after the reader was opened, yet the reader must still see it, so it cannot be
    // working on a snapshot.
    writer->write(" second", 7);
    EXPECT_EQ(readAll(reader), "first second");
    EXPECT_EQ(writer->position(), 12u) << "reading does not move the writer";
    EXPECT_THROW(reader->write("x", 1), IOException);
    // Only the bytes go; the entry and its name stay in the directory.
    file->discardContents();
    EXPECT_TRUE(file->contents().empty());
    EXPECT_EQ(file->getName(), String("a.txt"));

    root->createNewFile("b.txt");
    root->createNewFile("a.txt")->write("new", 3);  // replaces, keeping its place
    const auto files = root->getFiles();
    ASSERT_EQ(files.size(), 2u);
    // "a.txt" is still first although it was written again after "b.txt" was created.
    EXPECT_EQ(files[0]->contents(), "new");
}

}  // namespace
