/*
 * Checks the helpers that decode percent escapes, turn file URLs into local paths, find schemes
 * and unwrap url() values. Most tests run a table of inputs, with malformed ones beside the good.
 */
#include <core/Url.h>

#include <gtest/gtest.h>

namespace {

TEST(Url, PercentDecodedTakesOnlyTwoHexDigits)
{
    EXPECT_EQ(Core::percentDecoded("a%20b%2fc%C3%A9"), "a b/c\xC3\xA9");
    // An escape that is cut short or not hexadecimal stays as written. In %%41 the first percent
    // sign is kept and %41 becomes A, hence its own expected value.
    for (const char* kept : {"100%", "a%2", "a%zz", "%%41"})
        EXPECT_EQ(Core::percentDecoded(kept), std::string(kept) == "%%41" ? "%A" : kept) << kept;
}

TEST(Url, FileUrlPathIsLocalOnlyForAnEmptyHostOrLocalhost)
{
    struct Case {
        const char* url;
        const char* path;  // null: refused, another host
    };
    // The host is compared as a whole and without regard to case. Query and fragment are dropped,
    // and a local host without a path gives the root.
    const Case cases[] = {
        {"file:///tmp/a%20b.png", "/tmp/a b.png"},
        {"file://localhost/tmp/a.png", "/tmp/a.png"},
        {"FILE://LocalHost/tmp/a.png", "/tmp/a.png"},
        {"file:/tmp/a.png", "/tmp/a.png"},
        {"file:img/a%2Fb.png", "img/a/b.png"},
        {"file:///tmp/a.png?x=1#frag", "/tmp/a.png"},
        {"file://localhost", "/"},
        {"file://otherhost/tmp/a.png", nullptr},
        {"file://localhost.example.org/tmp/a.png", nullptr},
        {"file://localhostx/a.png", nullptr},
    };
    for (const Case& c : cases) {
        std::optional<std::string> path = Core::fileUrlPath(c.url);
        // The message reads *path only when the expectation fails, and then path holds a value.
        if (c.path)
            EXPECT_EQ(path.value_or("(refused)"), c.path) << c.url;
        else
            EXPECT_FALSE(path) << c.url << " gave " << *path;
    }
}

TEST(Url, SchemesAndDrives)
{
    EXPECT_EQ(Core::uriScheme("http://h/p"), "http");
    EXPECT_EQ(Core::uriScheme("svn+ssh://h/p"), "svn+ssh");
    // One letter before the colon is a drive, not a scheme. A scheme also cannot be empty, start
    // with a digit or contain a slash or space.
    for (const char* none : {"C:/x.png", "a.png", "/abs:x", "1ab:x", "a b:c", ":x"})
        EXPECT_EQ(Core::uriScheme(none), "") << none;
    EXPECT_TRUE(Core::isFileUrl("File:///x"));
    EXPECT_FALSE(Core::isFileUrl("files:///x"));
}

// The forms an external-graphic and a basic-link once read differently; the well-formed
// ones are in the engine's image source tests.
TEST(Url, UnwrapUrlOfMalformedForms)
{
    struct Case {
        const char* value;
        const char* uri;
    };
    // A missing quote or bracket after url( is forgiven, but quotes that do not match outside
    // url() are kept as part of the value.
    const Case cases[] = {
        {"url('a.png') junk", "a.png"}, {"url(a.png", "a.png"},         {"url('a.png)", "a.png"},
        {"\"a.png'", "\"a.png'"},       {"'http://h/p'", "http://h/p"},
    };
    for (const Case& c : cases) EXPECT_EQ(Core::unwrapUrl(c.value), c.uri) << c.value;
}

}  // namespace
