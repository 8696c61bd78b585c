/*
 * Checks the bytes TextWriter puts in a MemoryStream for UTF-8, UTF-16 and ASCII. Each case writes
 * its text in pieces and looks at the stream after the first, so that any buffering would show. A
 * second test makes sure that a text ASCII cannot hold is refused as a whole.
 */
#include <core/Exception.h>
#include <core/io/MemoryStream.h>
#include <core/io/TextWriter.h>

#include <gtest/gtest.h>

namespace {

using namespace Core;
using namespace Core::IO;

TEST(TextWriter, EncodingsAndByteOrderMarks)
{
    struct Case {
        Encoding encoding;
        bool omitBom;
        std::string expected;
    };
    // ASCII has no byte order mark, so omitBom being false adds nothing there. UTF-16 goes out low
    // byte first, and its expected text needs a length because it contains zero bytes.
    const Case cases[] = {
        {Encoding::UTF8, true, "caf\xC3\xA9!"},
        {Encoding::UTF8, false,
         "\xEF\xBB\xBF"
         "caf\xC3\xA9!"},
        {Encoding::UTF16, false,
         std::string("\xFF\xFE"
                     "c\0a\0f\0\xE9\0!\0",
                     12)},
        {Encoding::ASCII, false, "cafe!"},
    };
    for (const Case& c : cases) {
        auto stream = makeObject<MemoryStream>();
        auto writer = makeObject<TextWriter>(stream, c.encoding, c.omitBom);
        writer->write(c.encoding == Encoding::ASCII ? String("ca") : String("caf\xC3\xA9").substring(0, 2));
        // Two characters are written so far: 2 + 4 bytes in UTF-16 with its mark, 3 + 2 in UTF-8
        // with its mark, and 2 otherwise.
        EXPECT_EQ(stream->length(), c.encoding == Encoding::UTF16                ? 6u
                                    : c.omitBom || c.encoding == Encoding::ASCII ? 2u
                                                                                 : 5u)
            << "written through at once";
        writer->write(c.encoding == Encoding::ASCII ? String("fe") : String("f\xC3\xA9"));
        writer->writeUtf8("!");
        EXPECT_EQ(stream->view(), c.expected);
    }
}

TEST(TextWriter, AsciiRefusesWiderCharacters)
{
    auto stream = makeObject<MemoryStream>();
    auto writer = makeObject<TextWriter>(stream, Encoding::ASCII, true);
    EXPECT_THROW(writer->write(String("caf\xC3\xA9")), FormatException);
    EXPECT_EQ(stream->length(), 0u) << "nothing of a refused text is written";
}

}  // namespace
