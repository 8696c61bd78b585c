/*
 * Checks Base64 in both directions, first on published vectors, then on binary data, then on
 * irregular input. Decoding is lenient about white space and absent padding but throws
 * FormatException for the other irregular texts tried here.
 */
#include <core/Encoder.h>
#include <core/Exception.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Core::Encoder;

TEST(Base64, Rfc4648Vectors)
{
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Encoder::encodeBase64Utf8(plain), encoded);
        EXPECT_EQ(Encoder::encodeBase64(Core::ByteArray(plain, std::strlen(plain))).toUtf8(), encoded);
        EXPECT_EQ(Encoder::decodeBase64(encoded).view(), plain);
    }
}

TEST(Base64, RoundTripsEveryByteValue)
{
    std::string bytes;
    // Since 7 is odd, i * 7 runs through all 256 byte values in 256 steps. The 769 bytes leave one
    // over after groups of three, so padding is covered too.
    for (int i = 0; i < 256 * 3 + 1; ++i) bytes += static_cast<char>(i * 7);
    const std::string encoded = Encoder::encodeBase64Utf8(bytes);
    EXPECT_EQ(encoded.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(Encoder::decodeBase64(encoded).view(), bytes);
}

TEST(Base64, DecodingSkipsWhiteSpaceAndRefusesTheRest)
{
    EXPECT_EQ(Encoder::decodeBase64(" Zm9v\r\nYmFy\t").view(), "foobar");
    EXPECT_EQ(Encoder::decodeBase64("Zm8").view(), "fo") << "missing padding is tolerated";
    // A lone "Z" carries six bits, too few for a byte; "-" and "_" belong to the URL alphabet,
    // which is not accepted.
    const char* bad[] = {"Zm9v!", "Z", "Zm9vY", "=Zm9", "Zg=a", "Zg===", "Zm9v-_", "Z=g="};
    for (const char* text : bad) EXPECT_THROW(Encoder::decodeBase64(text), Core::FormatException) << text;
}

}  // namespace
