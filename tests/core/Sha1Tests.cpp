/*
 * Checks SHA-1 against known digests, in one call and in pieces, and the name-based UUIDs of
 * version 5. The piecewise test compares the two ways of hashing with each other.
 */
#include <core/Sha1.h>

#include <gtest/gtest.h>

namespace {

TEST(Sha1, KnownDigests)
{
    EXPECT_EQ(Core::Sha1::hex(Core::Sha1::digest("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(Core::Sha1::hex(Core::Sha1::digest("")), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(Core::Sha1::hex(Core::Sha1::digest("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
}

TEST(Sha1, PiecewiseUpdatesMatchOneDigest)
{
    const std::string message(1000, 'a');
    // Sizes around the 64-byte block test the carry-over between updates. With 63, the last piece
    // holds 1000 - 945 = 55 bytes.
    for (std::size_t piece : {1u, 63u, 64u, 65u, 999u}) {
        Core::Sha1 sha;
        for (std::size_t at = 0; at < message.size(); at += piece)
            sha.update(message.data() + at, std::min(piece, message.size() - at));
        EXPECT_EQ(sha.finish(), Core::Sha1::digest(message)) << piece;
    }
}

TEST(Sha1, NameBasedUuidVersion5)
{
    const std::array<std::uint8_t, 16> dns = {0x6b, 0xa7, 0xb8, 0x10, 0x9d, 0xad, 0x11, 0xd1,
                                              0x80, 0xb4, 0x00, 0xc0, 0x4f, 0xd4, 0x30, 0xc8};
    // The 5 opening the third group is the version, and the 9 opening the fourth carries the
    // variant bits.
    EXPECT_EQ(Core::nameBasedUuid(dns, "python.org"), "886313e1-3b8a-5372-9b90-0c9aee199e5d");
    EXPECT_NE(Core::nameBasedUuid(dns, "a"), Core::nameBasedUuid(dns, "b"));
}

}  // namespace
