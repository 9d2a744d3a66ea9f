// The bounded picture decoder: real pictures decode at their size, hostile
// ones are refused from their structure before anything is allocated.
#include "platform/PictureDecoder.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/TestPictures.h"

namespace halden::platform {
namespace {

using Size = PictureDecoder::Size;

using test::TestPictures;

// Checks that PictureDecoder measures and decodes real PNG and JPEG pictures at their size, and
// that Measure and Decode both refuse malformed ones. The helpers assemble PNG files piece by
// piece, signature first, then header, data and end chunks, or patch the size inside a finished
// JPEG. Each test walks a table of named byte strings, and the name is printed when a case fails.
// PNG stores its numbers with the high byte first, which is the order written here.
std::string BigEndian32(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
            static_cast<char>(value >> 8), static_cast<char>(value)};
}

// A chunk with a zero CRC: the structure is refused before any CRC is read.
std::string Chunk(const std::string& type, const std::string& data) {
    // The length counts the data alone, not the type or the CRC, so an empty IEND chunk takes 4 +
    // 4 + 0 + 4 = 12 bytes.
    return BigEndian32(static_cast<std::uint32_t>(data.size())) + type + data + BigEndian32(0);
}

// The data is 4 + 4 + 5 = 13 bytes and the whole chunk 25. The explicit 5 is needed because the
// literal holds zero bytes, and a string built without a length would stop at the first.
std::string Header(std::uint32_t width, std::uint32_t height) {
    return Chunk("IHDR",
                 BigEndian32(width) + BigEndian32(height) + std::string("\x08\x06\0\0\0", 5));
}

const std::string kSignature = "\x89PNG\r\n\x1A\n";

// The frame header's height and width (after its length and precision).
std::string WithFrameSize(std::string jpeg, unsigned width, unsigned height) {
    // FF C0 marks a baseline frame, so the picture passed in must not be progressive. Two marker
    // bytes, two of length and one of precision put the height at offset 5 and the width at 7. A
    // width of 16000 is 0x3E80 and is written as 3E, then 80.
    const size_t frame = jpeg.find("\xFF\xC0");
    jpeg[frame + 5] = static_cast<char>(height >> 8);
    jpeg[frame + 6] = static_cast<char>(height);
    jpeg[frame + 7] = static_cast<char>(width >> 8);
    jpeg[frame + 8] = static_cast<char>(width);
    return jpeg;
}

TEST(PictureDecoderTest, RealPicturesDecodeAtTheirSize) {
    const struct {
        const char* name;
        std::string bytes;
        Size size;
    } cases[] = {
        {"png", TestPictures::Png(16, 9), {16, 9}},
        // Uniform pictures compress as well as anything can: the bounds hold
        // for them.
        {"uniform png", TestPictures::Png(2048, 2048), {2048, 2048}},
        {"jpeg", TestPictures::Jpeg(20, 10), {20, 10}},
        {"uniform grey jpeg", TestPictures::Jpeg(1024, 1024, TJSAMP_GRAY), {1024, 1024}},
        {"uniform progressive jpeg",
         TestPictures::Jpeg(1024, 1024, TJSAMP_GRAY, TJFLAG_PROGRESSIVE),
         {1024, 1024}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PictureDecoder::Measure(c.bytes), c.size) << c.name;
        const PictureDecoder::Surface surface = PictureDecoder::Decode(c.bytes);
        // Stops the test on a null surface before cairo is asked for its size.
        ASSERT_TRUE(surface) << c.name;
        EXPECT_EQ(cairo_image_surface_get_width(surface.get()), c.size.width) << c.name;
        EXPECT_EQ(cairo_image_surface_get_height(surface.get()), c.size.height) << c.name;
    }
}

TEST(PictureDecoderTest, HostilePicturesAreRefusedFromTheirStructure) {
    const std::string png = TestPictures::Png(16, 9);
    const std::string jpeg = TestPictures::Jpeg(64, 64, TJSAMP_420);
    // FF DA opens the scan, so cutting the file here keeps the frame header but drops all picture
    // data.
    const size_t scan = jpeg.find("\xFF\xDA");
    // The cuts follow the PNG layout. Twenty bytes hold the signature, the chunk's length and type
    // and the width, but no height; dropping the last 12 removes IEND; and substr(33) skips the
    // 8-byte signature and 25-byte header so that another header can take their place. Sides of
    // 0xFFFFFFFF multiply to 1 in 32 bits, and 65536 by 65536 gives 0, so a product that wrapped
    // would look small.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        // 44 bytes whose second chunk claims 2 GB.
        {"chunk longer than the file",
         kSignature + Header(1, 1) + BigEndian32(0x7FFFFFF0) + "iCCP" + "abc"},
        {"header cut short", png.substr(0, 20)},
        {"end chunk missing", png.substr(0, png.size() - 12)},
        {"first chunk not the header", kSignature + Chunk("IDAT", "x") + Header(1, 1)},
        {"no width", kSignature + Header(0, 9) + Chunk("IDAT", "x") + Chunk("IEND", "")},
        {"more pixels than the data can carry", kSignature + Header(4096, 4096) +
                                                    Chunk("IDAT", std::string(1000, 'x')) +
                                                    Chunk("IEND", "")},
        {"sides whose product overflows",
         kSignature + Header(0xFFFFFFFF, 0xFFFFFFFF) + TestPictures::Png(1, 1).substr(33)},
        {"above the pixel cap", kSignature + Header(65536, 65536) +
                                    Chunk("IDAT", std::string(1 << 20, 'x')) + Chunk("IEND", "")},
        {"jpeg segment longer than the file", jpeg.substr(0, 30)},
        {"jpeg without a scan", jpeg.substr(0, scan)},
        {"jpeg frame larger than its scan", WithFrameSize(jpeg, 16000, 1000)},
        {"jpeg without a frame size", WithFrameSize(jpeg, 0, 64)},
        {"neither format", "GIF89a"},
    };
    for (const auto& c : cases) {
        // Measure has to refuse as well as Decode, since a caller may ask for the size alone.
        EXPECT_FALSE(PictureDecoder::Measure(c.bytes)) << c.name;
        EXPECT_FALSE(PictureDecoder::Decode(c.bytes)) << c.name;
    }
}

}  // namespace
}  // namespace halden::platform
