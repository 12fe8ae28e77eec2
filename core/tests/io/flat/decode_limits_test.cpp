// Headers that claim far more pixels than their files hold are refused before anything is
// allocated for them (cases the fuzz targets found).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "base/byte_writer.h"
#include "io/flat/image_decode.h"
#include "io/flat/webp_file.h"
#include "support/claim_files.h"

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

// A chunk or bitstream that claims more than the file holds is refused before the
// decoder allocates for it; the refusal names the claim and the bytes.
TEST(DecodeLimits, ChunksAndStreamsThatClaimMoreThanTheFileHoldsAreRefused) {
    const std::vector<uint8_t> text_claim = test::text_claim_png();
    auto png = decode_image_bytes_as(FlatImageFormat::Png, text_claim);
    ASSERT_FALSE(png.ok());
    EXPECT_EQ(png.error().fmt(), "image error: PNG: the chunk 'tEXt' claims 2.0 GiB; the file holds 76 bytes");
    // Without that chunk, and ended by IEND, the same file decodes.
    const std::string tag = "tEXt";
    const auto text_chunk = std::search(text_claim.begin(), text_claim.end(), tag.begin(), tag.end()) - 4;
    std::vector<uint8_t> sound(text_claim.begin(), text_chunk);
    const std::vector<uint8_t> iend{0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    sound.insert(sound.end(), iend.begin(), iend.end());
    auto decoded = decode_image_bytes_as(FlatImageFormat::Png, sound);
    ASSERT_TRUE(decoded.ok()) << decoded.error().fmt();
    EXPECT_EQ(decoded->u8, std::vector<uint8_t>{0x80});

    auto webp = decode_image_bytes_as(FlatImageFormat::WebP, test::lossless_claim_webp());
    ASSERT_FALSE(webp.ok());
    EXPECT_EQ(webp.error().fmt(),
              "image error: WebP: the file claims 10486 x 10486 pixels; its 62 bytes of image data do not hold them");
    // A picture of one colour is that small in earnest, and decodes.
    const std::vector<uint8_t> grey(size_t(3000) * 3000 * 4, 90);
    auto flat = encode_webp_lossless(grey, 3000, 3000, 4);
    ASSERT_TRUE(flat.ok()) << flat.error().fmt();
    ASSERT_LT(flat->size() * 1032, grey.size());
    auto opened = decode_image_bytes_as(FlatImageFormat::WebP, *flat);
    ASSERT_TRUE(opened.ok()) << opened.error().fmt();
    EXPECT_EQ(opened->width, 3000u);
    EXPECT_EQ(opened->u8[size_t(3000) * 3000 * 4 - 1], 90);
}

}  // namespace
}  // namespace orvane
