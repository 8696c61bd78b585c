/*
 * Checks how paths and file URLs resolve, and which sources a ByteArray agrees to load. The
 * combinePath tests work on text alone, while the others need real files and create them in a
 * TempFolder. Loading is tried with a plain path, a percent-encoded URL and a symbolic link, which
 * must all give the same bytes. Most refusals are also checked for their message, since the user
 * has to learn which source failed.
 */
#include <core/ByteArray.h>
#include <core/Exception.h>
#include <core/FileSystem.h>

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

using Core::FileSystem;
using Core::String;

TEST(FileSystem, CombinePath)
{
    struct Case {
        const char* folder;
        const char* path;
        const char* expected;
    };
    // An absolute path or URL ignores the folder, while "file:img/..." has a relative rest and is
    // joined to it. Escapes are decoded once the URL is taken apart, so %2F turns into a real
    // separator; a "%" without two hex digits stays as it is.
    const Case cases[] = {
        {"/books", "img/a.png", "/books/img/a.png"},
        {"/books/", "a.png", "/books/a.png"},
        {"", "a.png", "a.png"},
        {"rel", "a.png", "rel/a.png"},
        {"/books", "/abs/a.png", "/abs/a.png"},
        {"/books", "file:///abs/my%20image.png", "/abs/my image.png"},
        {"/books", "file:/abs/a.png", "/abs/a.png"},
        {"/books", "file://localhost/abs/a.png", "/abs/a.png"},
        {"/books", "file://LOCALHOST/abs/a.png", "/abs/a.png"},  // host names have no case
        {"/books", "file:img/a%2Fb.png", "/books/img/a/b.png"},
        {"/books", "FILE:///abs/%C3%A9.png", "/abs/\xC3\xA9.png"},
        {"/books", "file:///abs/100%.png", "/abs/100%.png"},
        {"/books", "file:///abs/a.png#frag", "/abs/a.png"},
        {"/books", "c:/x.png", "/books/c:/x.png"},  // one letter is no scheme; on POSIX it is a relative name
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileSystem::combinePath(c.folder, c.path).toUtf8(), c.expected) << c.folder << " + " << c.path;
}

TEST(FileSystem, CombinePathRefusesOtherSchemes)
{
    // The last URL guards against comparing only the start of the host: "localhost.example.org"
    // begins with "localhost" but is another machine.
    for (const char* url : {"http://example.com/a.png", "https://x/y", "ftp://x/y", "data:image/png;base64,AA==",
                            "svn+ssh://h/p", "file://otherhost/share/a.png", "file://localhost.example.org/a.png"}) {
        try {
            FileSystem::combinePath("/books", url);
            // ADD_FAILURE records the failure without throwing, so the handler below does not
            // swallow it and the loop goes on to the next URL.
            ADD_FAILURE() << "accepted " << url;
        } catch (const Core::IOException& e) {
            EXPECT_NE(std::string(e.what()).find(url), std::string::npos) << e.what();
        }
    }
}

TEST(FileSystem, PathQueries)
{
    TempFolder temp;
    const std::string file = temp.file("a b.txt");
    std::ofstream(file) << "x";
    EXPECT_TRUE(FileSystem::isRegularFile(file.c_str()));
    EXPECT_FALSE(FileSystem::isRegularFile(temp.path().string().c_str()));
    EXPECT_TRUE(FileSystem::exists(temp.path().string().c_str()));
    EXPECT_FALSE(FileSystem::exists(temp.file("missing").c_str()));
    EXPECT_EQ(FileSystem::fileName(file.c_str()).toUtf8(), "a b.txt");
    EXPECT_EQ(FileSystem::parentFolder(file.c_str()).toUtf8(), temp.path().string());
    // The expected value is made canonical as well, because the temporary folder may itself be
    // reached through a symbolic link.
    EXPECT_EQ(FileSystem::canonicalPath((temp.path().string() + "/./a b.txt").c_str()).toUtf8(),
              std::filesystem::canonical(file).string());
    // The parent of "x" does not exist either, so there is nothing to resolve.
    EXPECT_THROW(FileSystem::canonicalPath(temp.file("missing/x").c_str()), Core::IOException);
}

TEST(ByteArray, LoadFromUrlReadsRegularFiles)
{
    TempFolder temp;
    // The explicit length keeps what follows the NUL: 5 letters, the NUL, the 0xFF byte and 9 more
    // characters make 16.
    const std::string content("bytes\0\xFF and more", 16);
    std::ofstream(temp.file("my image.png"), std::ios::binary) << content;
    const std::string path = temp.file("my image.png");
    const std::string url = "file://" + temp.path().string() + "/my%20image.png";
    std::filesystem::create_symlink(path, temp.path() / "link.png");
    for (const std::string& source : {path, url, temp.file("link.png")}) {
        Core::ByteArray bytes;
        bytes.loadFromUrl(String(source));
        EXPECT_EQ(bytes.view(), content) << source;
    }
    std::ofstream(temp.file("empty"), std::ios::binary);
    // Starting with three bytes shows that loading an empty file replaces the old contents rather
    // than leaving them.
    Core::ByteArray empty(3);
    empty.loadFromUrl(String(temp.file("empty")));
    EXPECT_TRUE(empty.empty());
}

TEST(ByteArray, LoadFromUrlRefusesWhatIsNoRegularFile)
{
    TempFolder temp;
    // Each source is paired with a fragment its message must contain. /dev/zero never reaches an
    // end, so it has to be turned down by its type and not by reading it.
    std::vector<std::pair<std::string, std::string>> refused = {
        {temp.file("missing.png"), "no such file"},
        {temp.path().string(), "folder"},
        {"http://example.com/a.png", "URL schemes"},
        {"/dev/zero", "not a regular file"},
    };
    // A link is judged by its target: this one leads to a folder and is refused, while a link to a
    // regular file loads.
    std::filesystem::create_directory_symlink(temp.path(), temp.path() / "link");
    refused.emplace_back(temp.file("link"), "folder");
    for (const auto& [source, reason] : refused) {
        Core::ByteArray bytes;
        try {
            bytes.loadFromUrl(String(source));
            ADD_FAILURE() << "read " << source;
        } catch (const Core::IOException& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(source), std::string::npos) << message;
            EXPECT_NE(message.find(reason), std::string::npos) << message;
        }
    }
}

TEST(ByteArray, LoadFromUrlRefusesAFifoWithoutOpeningIt)
{
    TempFolder temp;
    const std::string fifo = temp.file("pipe");
    // The quotes keep a path with spaces in one piece for the shell. A nonzero result skips the
    // test, as not every platform can create a FIFO.
    if (std::system(("mkfifo '" + fifo + "' 2>/dev/null").c_str()) != 0) GTEST_SKIP() << "mkfifo is unavailable";
    Core::ByteArray bytes;
    // Opening a FIFO for reading waits until a writer appears, and none ever does here, so a
    // regression would show as a hang.
    EXPECT_THROW(bytes.loadFromUrl(String(fifo)), Core::IOException);  // opening it would block
}

}  // namespace
