/*
 * Checks that imageStructureFault accepts well-formed PNG, JPEG and GIF bytes and describes what
 * is wrong with damaged ones. The samples are made by cutting, extending or altering small sound
 * images, and a table pairs each with a piece of the expected message.
 */
#include "package/ImageStructure.h"

#include "support/TestImages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace EPUB {
namespace {

using TestSupport::soundGif;
using TestSupport::soundJpeg;
using TestSupport::soundPng;

// Expects n to be no larger than the size; beyond that the unsigned subtraction wraps and nothing
// is cut off.
std::string withoutLast(const std::string& bytes, std::size_t n) { return bytes.substr(0, bytes.size() - n); }

TEST(ImageStructure, SoundImagesPassAndBrokenOnesAreNamed)
{
    struct Case {
        const char* name;
        std::string bytes;
        ImageType type;
        const char* fault;  // a part of the fault; "" for a sound image
    };
    std::string badCrc = soundPng();
    badCrc[45] ^= 1;  // inside the IDAT data
    std::string firstNotIhdr = soundPng();
    // Byte 12 follows the 8-byte signature and the 4-byte length, so it is the first letter of the
    // chunk type IHDR.
    firstNotIhdr[12] = 'X';
    std::string jpegGap = soundJpeg();
    // The first two bytes are the start-of-image marker, so the junk lands where the next marker
    // should begin.
    jpegGap.insert(2, "junk");
    // The cuts match the formats: 12 bytes are a whole IEND chunk, 2 the JPEG end marker and 1 the
    // GIF trailer. Literals with zero bytes need their length given, or they would end at the
    // first zero.
    const std::vector<Case> cases = {
        {"png", soundPng(), ImageType::Png, ""},
        {"pngWithBytesAfterIend", soundPng() + "tail", ImageType::Png, ""},
        {"pngSignatureOnly", soundPng().substr(0, 8), ImageType::Png, "IEND"},
        {"pngCutInsideAChunk", soundPng().substr(0, 50), ImageType::Png, "past the end"},
        {"pngWithoutIend", withoutLast(soundPng(), 12), ImageType::Png, "IEND"},
        {"pngBadCrc", badCrc, ImageType::Png, "IDAT fails its CRC"},
        {"pngFirstChunkNotIhdr", firstNotIhdr, ImageType::Png, "IHDR"},
        {"jpeg", soundJpeg(), ImageType::Jpeg, ""},
        {"jpegThirteenBytes", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01", 13), ImageType::Jpeg, "JPEG"},
        {"jpegWithoutEoi", withoutLast(soundJpeg(), 2), ImageType::Jpeg, "EOI"},
        {"jpegBytesBetweenMarkers", jpegGap, ImageType::Jpeg, "where a marker belongs"},
        {"jpegWithoutScan", std::string("\xFF\xD8\xFF\xD9", 4), ImageType::Jpeg, "no scan"},
        {"gif", soundGif(), ImageType::Gif, ""},
        {"gifWithoutTrailer", withoutLast(soundGif(), 1), ImageType::Gif, "trailer"},
        {"gifHeaderOnly", soundGif().substr(0, 10), ImageType::Gif, "header"},
        {"gifCutInsideTheImage", soundGif().substr(0, 38), ImageType::Gif, "trailer"},
        {"unknown", "text", ImageType::Unknown, "not PNG"},
    };
    for (const Case& c : cases) {
        const std::string fault = imageStructureFault(c.bytes, c.type);
        // A sound image must give an exactly empty message, while for a fault a matching part is
        // enough, so the wording around it may change.
        if (*c.fault == '\0')
            EXPECT_EQ(fault, "") << c.name;
        else
            EXPECT_NE(fault.find(c.fault), std::string::npos) << c.name << ": " << fault;
    }
}

}  // namespace
}  // namespace EPUB
