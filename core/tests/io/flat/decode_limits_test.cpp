// Headers that claim far more pixels than their files hold are refused before anything is
// allocated for them (cases the fuzz targets found).
#include <gtest/gtest.h>

#include <chrono>

#include "base/byte_writer.h"
#include "io/flat/image_decode.h"

namespace orvane {
namespace {

using namespace std::chrono;

// A BMP of `width` × `height` pixels at 24 bits that holds only `data` bytes of pixels.
std::vector<uint8_t> short_bmp(int32_t width, int32_t height, size_t data) {
    std::vector<uint8_t> b;
    ByteWriter w(b);
    w.put_text("BM");
    w.put_u32_le(uint32_t(54 + data));
    w.put_u32_le(0);
    w.put_u32_le(54);
    w.put_u32_le(40);
    w.put_i32_le(width);
    w.put_i32_le(height);
    w.put_u16_le(1);
    w.put_u16_le(24);
    w.put_u32_le(0);
    w.put_u32_le(uint32_t(data));
    w.put_u32_le(2835);
    w.put_u32_le(2835);
    w.put_u32_le(0);
    w.put_u32_le(0);
    w.put_zeros(data);
    return b;
}

// A TIFF of 16 × 16 RGB pixels stored as one tile whose declared size is 65536 × 65536.
std::vector<uint8_t> giant_tile_tiff() {
    std::vector<uint8_t> b;
    ByteWriter w(b);
    w.put_text("II");
    w.put_u16_le(42);
    w.put_u32_le(8);
    struct Tag {
        uint16_t id, type;
        uint32_t count, value;
    };
    const uint32_t data_at = 8 + 2 + 11 * 12 + 4;
    const std::vector<Tag> tags = {
        {256, 4, 1, 16},    {257, 4, 1, 16},  {258, 3, 1, 8},     {259, 3, 1, 1},      {262, 3, 1, 2},  {277, 3, 1, 3},
        {284, 3, 1, 1},     {322, 4, 1, 65536}, {323, 4, 1, 65536}, {324, 4, 1, data_at}, {325, 4, 1, 768},
    };
    w.put_u16_le(uint16_t(tags.size()));
    for (const Tag& t : tags) {
        w.put_u16_le(t.id);
        w.put_u16_le(t.type);
        w.put_u32_le(t.count);
        if (t.type == 3) {
            w.put_u16_le(uint16_t(t.value));
            w.put_u16_le(0);
        } else {
            w.put_u32_le(t.value);
        }
    }
    w.put_u32_le(0);
    w.put_zeros(768);
    return b;
}

TEST(DecodeLimits, ABmpThatClaimsMorePixelsThanItsBytesHoldIsRefusedAtOnce) {
    const auto start = steady_clock::now();
    auto wide = decode_image_bytes_as(FlatImageFormat::Bmp, short_bmp(8388620, 9, 1024));
    EXPECT_LT(steady_clock::now() - start, milliseconds(500));
    ASSERT_FALSE(wide.ok());
    EXPECT_EQ(wide.error().fmt(), "image error: the image data is too short for 8388620 x 9 pixels");
    // The same header with its rows present decodes.
    auto whole = decode_image_bytes_as(FlatImageFormat::Bmp, short_bmp(4, 3, 3 * 12));
    ASSERT_TRUE(whole.ok()) << whole.error().fmt();
    EXPECT_EQ(whole->width, 4u);
}

TEST(DecodeLimits, ATiffTileFarLargerThanItsImageIsRefused) {
    auto tiled = decode_image_bytes_as(FlatImageFormat::Tiff, giant_tile_tiff());
    ASSERT_FALSE(tiled.ok());
    EXPECT_EQ(tiled.error().fmt(), "image error: TIFF: damaged image data");
}

}  // namespace
}  // namespace orvane
