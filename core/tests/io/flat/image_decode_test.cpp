// Decoding from bytes: crafted headers that declare more than the file can hold are
// refused before anything is allocated for them; orientation turns; the profile search.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

#include "io/flat/image_decode.h"
#include "io/flat/image_decode_metadata.h"
#include "io/flat/png_file.h"

namespace orvane {
namespace {

// High byte first, as PNG stores its numbers: 13 becomes 00 00 00 0D. The TIFF, GIF, BMP and TGA
// builders use the low-byte-first helpers below.
void be32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 3; i >= 0; --i) b.push_back(uint8_t(v >> (8 * i)));
}
void le16(std::vector<uint8_t>& b, uint16_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); }
void le32(std::vector<uint8_t>& b, uint32_t v) {
    b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
}

// The length field counts the data alone, while the checksum covers the type and the data. `type`
// must point to at least four characters.
void png_chunk(std::vector<uint8_t>& b, const char* type, const std::vector<uint8_t>& data) {
    be32(b, uint32_t(data.size()));
    // Kept as an index because the inserts may move the vector's storage and would leave a pointer
    // dangling.
    const size_t start = b.size();
    b.insert(b.end(), type, type + 4);
    b.insert(b.end(), data.begin(), data.end());
    be32(b, uint32_t(crc32(0, b.data() + start, uInt(4 + data.size()))));
}

// Returns a zlib stream, the form that both IDAT and iCCP carry. `n` goes in as the buffer's
// capacity and comes back as the length used, hence the final resize.
std::vector<uint8_t> deflated(const std::vector<uint8_t>& raw) {
    uLongf n = compressBound(uLong(raw.size()));
    std::vector<uint8_t> out(n);
    compress2(out.data(), &n, raw.data(), uLong(raw.size()), 9);
    out.resize(n);
    return out;
}

// Writes the declared size into IHDR without looking at `idat`, so the two can disagree while the
// chunk checksums stay right. The extra chunks go before IDAT, where iCCP has to stand.
std::vector<uint8_t> png_declaring(uint32_t w, uint32_t h, const std::vector<uint8_t>& idat,
                                   const std::vector<uint8_t>& extra_before_idat = {}) {
    std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> ihdr;
    be32(ihdr, w);
    be32(ihdr, h);
    // Eight bits a sample and colour type 6 (RGBA): a row is one filter byte and four bytes a
    // pixel.
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    png_chunk(b, "IHDR", ihdr);
    b.insert(b.end(), extra_before_idat.begin(), extra_before_idat.end());
    png_chunk(b, "IDAT", idat);
    png_chunk(b, "IEND", {});
    return b;
}

// A little-endian TIFF with one strip of 16 `fill` bytes, whatever size it declares. The directory
// starts at 8 and ends at 8 + 2 + 8 × 12 + 4 = 110; zeros pad the file to 200, the offset given in
// tag 273.
std::vector<uint8_t> tiff_declaring(uint32_t w, uint32_t h, uint16_t bits = 8, uint16_t photometric = 1,
                                    uint16_t compression = 1, uint8_t fill = 0) {
    std::vector<uint8_t> b = {'I', 'I', 42, 0};
    le32(b, 8);
    // Must match the number of entry() calls below, which stay in ascending tag order as TIFF
    // requires.
    const uint16_t n = 8;
    le16(b, n);
    auto entry = [&](uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
        // A 16-bit value (type 3) can be written as 32 bits, since low-byte-first order puts it in
        // the first two bytes of the field, where readers look for it.
        le16(b, tag), le16(b, type), le32(b, count), le32(b, value);
    };
    entry(256, 4, 1, w);
    entry(257, 4, 1, h);
    entry(258, 3, 1, bits);
    entry(259, 3, 1, compression);
    entry(262, 3, 1, photometric);
    entry(273, 4, 1, 200);
    entry(278, 4, 1, h);
    // One byte a pixel whatever `bits` is, capped at 32 bits: 2^20 × 2^20 is written as
    // 0xFFFFFFFF. For 4 × 4 it is 16, the bytes really there.
    entry(279, 4, 1, uint32_t(uint64_t(w) * h > 0xFFFFFFFFull ? 0xFFFFFFFFu : uint32_t(uint64_t(w) * h)));
    le32(b, 0);
    b.resize(200, 0);
    b.resize(216, fill);
    return b;
}

// Code size 2, then one block: clear (4), index 1, end (5), three bits each.
const std::vector<uint8_t> kOnePixelLzw = {2, 2, 0x4C, 0x01, 0};

// The screen size and the frame size are separate, so a case can exaggerate either one. `lzw` is
// the whole image data: the code size byte, the counted blocks and the closing zero.
std::vector<uint8_t> gif_declaring(uint16_t sw, uint16_t sh, uint16_t fw, uint16_t fh,
                                   const std::vector<uint8_t>& lzw = kOnePixelLzw) {
    std::vector<uint8_t> b = {'G', 'I', 'F', '8', '9', 'a'};
    le16(b, sw), le16(b, sh);
    // 0x80 announces a global table with the smallest size, two entries: index 0 is black and
    // index 1 white.
    b.insert(b.end(), {0x80, 0, 0, 0, 0, 0, 255, 255, 255});  // 2-entry global table
    b.push_back(0x2C);
    le16(b, 0), le16(b, 0), le16(b, fw), le16(b, fh);
    b.push_back(0);
    b.insert(b.end(), lzw.begin(), lzw.end());
    b.push_back(0x3B);
    return b;
}

// Holds 12 bytes of pixels, enough for four at 24 bits, behind a 54-byte header. A negative `h`
// means top-down rows; the cast keeps its bits, so -30000 is stored as 0xFFFF8AD0.
std::vector<uint8_t> bmp_declaring(int32_t w, int32_t h) {
    std::vector<uint8_t> b = {'B', 'M'};
    le32(b, 0), le32(b, 0), le32(b, 54), le32(b, 40);
    le32(b, uint32_t(w)), le32(b, uint32_t(h));
    le16(b, 1), le16(b, 24), le32(b, 0), le32(b, 0), le32(b, 2835), le32(b, 2835), le32(b, 0), le32(b, 0);
    b.resize(54 + 12, 0);
    return b;
}

// An 18-byte header and 30 zero bytes: ten pixels at 24 bits when `type` is 2 (uncompressed),
// fewer when it is 10 (run-length), where packet headers take some of them.
std::vector<uint8_t> tga_declaring(uint16_t w, uint16_t h, uint8_t type) {
    std::vector<uint8_t> b = {0, 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    le16(b, w), le16(b, h);
    b.insert(b.end(), {24, 0});
    b.resize(18 + 30, 0);
    return b;
}

TEST(ImageDecode, CraftedSizesAreRefusedAsImageErrors) {
    // Only 64 bytes once inflated, where 20000 × 20000 RGBA pixels need 1.6 GB.
    const std::vector<uint8_t> tiny_idat = deflated(std::vector<uint8_t>(64, 0));
    struct Case {
        const char* label;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"png past the limit", png_declaring(1u << 20, 1u << 20, tiny_idat)},
        {"png within the limit, data far too short", png_declaring(20000, 20000, tiny_idat)},
        {"tiff past the limit", tiff_declaring(1u << 20, 1u << 20)},
        {"tiff within the limit, data far too short", tiff_declaring(20000, 20000)},
        {"bilevel tiff past the limit", tiff_declaring(1u << 15, 1u << 15, 1, 0)},
        {"bilevel tiff within the limit, data far too short", tiff_declaring(16000, 16000, 1, 0)},
        {"12-bit tiff within the limit, data far too short", tiff_declaring(16000, 16000, 12, 1)},
        {"gif frame larger than its data", gif_declaring(16000, 16000, 16000, 16000)},
        {"gif screen larger than its data", gif_declaring(60000, 60000, 1, 1)},
        {"bmp larger than its data", bmp_declaring(30000, 30000)},
        {"bmp top-down larger than its data", bmp_declaring(30000, -30000)},
        {"tga larger than its data", tga_declaring(60000, 60000, 2)},
        {"rle tga larger than its data", tga_declaring(60000, 60000, 10)},
    };
    for (const Case& c : cases) {
        auto r = decode_image_bytes(c.bytes);
        ASSERT_FALSE(r.ok()) << c.label;
        EXPECT_EQ(r.error().kind(), CoreError::Kind::Image) << c.label << ": " << r.error().fmt();
        // "too" occurs in both the "too large" and the "too short" wording, so this accepts either
        // refusal but not a general complaint about damaged data.
        EXPECT_NE(r.error().text().find("too"), std::string::npos) << c.label << ": " << r.error().fmt();
    }
}

// Whole messages are compared, to keep damaged codes apart from data that stops early. The 2 × 1
// case uses the default stream, which ends after one pixel. Code size 12 is out of range because
// GIF codes have at most 12 bits and the first code would already need 13.
TEST(ImageDecode, GifDataOutsideItsCodeTableOrEndingEarlyIsRefused) {
    struct Case {
        const char* label;
        std::vector<uint8_t> bytes;
        const char* error;  // nullptr: opens
    };
    const std::vector<Case> cases = {
        {"one pixel", gif_declaring(1, 1, 1, 1), nullptr},
        // clear, then 7: a code the table does not hold yet
        {"code beyond the table", gif_declaring(1, 1, 1, 1, {2, 2, 0x7C, 0x01, 0}), "image error: GIF: damaged image data"},
        {"end code before the second pixel", gif_declaring(2, 1, 2, 1),
         "image error: GIF: the image data ends before the image"},
        {"no data blocks", gif_declaring(1, 1, 1, 1, {2, 0}), "image error: GIF: the image data ends before the image"},
        {"code size 12", gif_declaring(1, 1, 1, 1, {12, 2, 0x4C, 0x01, 0}), "image error: GIF: damaged image data"},
    };
    for (const Case& c : cases) {
        auto r = decode_image_bytes(c.bytes);
        if (!c.error) {
            ASSERT_TRUE(r.ok()) << c.label << ": " << r.error().fmt();
            // The stream's single index is 1, the white entry of the table, and comes out opaque.
            EXPECT_EQ(r->u8, (std::vector<uint8_t>{255, 255, 255, 255})) << c.label;
        } else {
            ASSERT_FALSE(r.ok()) << c.label;
            EXPECT_EQ(r.error().fmt(), c.error) << c.label;
        }
    }
}

// libtiff's RGBA reader left strips it could not decode blank and reported success; the
// samples are now read strip by strip and a strip that fails fails the file.
TEST(ImageDecode, TiffStripsThatDoNotDecodeAreRefused) {
    struct Case {
        const char* label;
        uint16_t bits, photometric;
    };
    const std::vector<Case> cases = {{"8-bit min-is-white", 8, 0}, {"4-bit grey", 4, 1}, {"1-bit min-is-white", 1, 0}};
    for (const Case& c : cases) {
        // The uncompressed twin (compression 1) shows that the header is acceptable, so the
        // refusal below comes from the strip's data alone. Compression 5 is LZW.
        auto plain = decode_image_bytes(tiff_declaring(4, 4, c.bits, c.photometric, 1, 0xFF));
        ASSERT_TRUE(plain.ok()) << c.label << ": " << plain.error().fmt();
        // LZW codes that are not in the table.
        auto broken = decode_image_bytes(tiff_declaring(4, 4, c.bits, c.photometric, 5, 0xFF));
        ASSERT_FALSE(broken.ok()) << c.label;
        EXPECT_EQ(broken.error().kind(), CoreError::Kind::Image) << c.label;
        EXPECT_EQ(broken.error().text().rfind("TIFF: ", 0), 0u) << c.label << ": " << broken.error().fmt();
    }
}

// The declared size times bytes per pixel may not exceed the data times the last argument, the
// allowed expansion. 100 × 100 × 4 = 40000 passes with exactly 40000 bytes and fails with one
// less; 1000 × 1000 × 4 passes with 4000 bytes at 1000 to 1. A zero side and too many pixels fail
// even when the data is unbounded.
TEST(ImageDecode, SizeCheckRules) {
    EXPECT_TRUE(check_decoded_size(100, 100, 4, 40000, 1).ok());
    EXPECT_FALSE(check_decoded_size(100, 100, 4, 39999, 1).ok());
    EXPECT_FALSE(check_decoded_size(0, 100, 4, kUnboundedData, 1).ok());
    EXPECT_FALSE(check_decoded_size(1u << 15, 1u << 14, 4, kUnboundedData, 1).ok());  // 2^29 pixels
    // The byte count here needs about 68 bits, so the check has to refuse it without relying on a
    // wrapped 64-bit product.
    EXPECT_FALSE(check_decoded_size(UINT32_MAX, UINT32_MAX, 16, kUnboundedData, 1).ok());
    EXPECT_TRUE(check_decoded_size(1000, 1000, 4, 4000, 1000).ok());
}

TEST(ImageDecode, IccpInflationIsCapped) {
    // 100 MB of zeros squeezed into about 100 KB: past the profile cap, so no profile.
    const std::vector<uint8_t> bomb_raw(size_t(100) << 20, 0);
    // An iCCP chunk starts with the profile's name, its NUL and the compression method 0; the zlib
    // stream follows.
    std::vector<uint8_t> iccp = {'x', 0, 0};
    const std::vector<uint8_t> z = deflated(bomb_raw);
    iccp.insert(iccp.end(), z.begin(), z.end());
    std::vector<uint8_t> chunk;
    png_chunk(chunk, "iCCP", iccp);
    // One row: filter byte 0 (none), then the RGBA pixel 1, 2, 3, 255.
    std::vector<uint8_t> raw_row = {0, 1, 2, 3, 255};
    const auto png = png_declaring(1, 1, deflated(raw_row), chunk);
    EXPECT_FALSE(find_embedded_icc_profile(png).has_value());
    // An oversized profile is dropped and does not fail the picture: the pixel still decodes, only
    // without a profile.
    auto img = decode_image_bytes(png);
    ASSERT_TRUE(img.ok()) << img.error().fmt();
    EXPECT_FALSE(img->icc_profile.has_value());
    EXPECT_EQ(img->u8, (std::vector<uint8_t>{1, 2, 3, 255}));

    // A small profile inflates and is found by the byte search.
    std::vector<uint8_t> small = {'x', 0, 0};
    // Built like the large chunk apart from its size, so the missing profile above is due to the
    // cap and not to the chunk's layout.
    const auto zs = deflated(std::vector<uint8_t>{1, 2, 3, 4, 5});
    small.insert(small.end(), zs.begin(), zs.end());
    std::vector<uint8_t> c2;
    png_chunk(c2, "iCCP", small);
    EXPECT_EQ(find_embedded_icc_profile(png_declaring(1, 1, deflated(raw_row), c2)),
              (std::vector<uint8_t>{1, 2, 3, 4, 5}));
}

TEST(ImageDecode, TiffProfileRunningPastTheEndIsNone) {
    std::vector<uint8_t> b = {'I', 'I', 42, 0};
    le32(b, 8);
    le16(b, 1);
    // Tag 34675 declares 100 bytes at offset 26, just behind this one-entry directory: 8 + 2 + 12
    // + 4 = 26. The profile therefore ends at 126: a file of 60 bytes is too short, and one of
    // exactly 126 holds it.
    le16(b, 34675), le16(b, 7), le32(b, 100), le32(b, 26);
    le32(b, 0);
    b.resize(60, 7);
    EXPECT_FALSE(find_embedded_icc_profile(b).has_value());
    b.resize(126, 7);
    ASSERT_TRUE(find_embedded_icc_profile(b).has_value());
    EXPECT_EQ(find_embedded_icc_profile(b)->size(), 100u);
}

// The sides differ and no sample repeats, so a wrong turn or mirror cannot pass unnoticed.
// Orientations 5 to 8 swap width and height.
TEST(ImageDecode, OrientationsTurnAsExifDefines) {
    // 3 × 2 grey image with samples 0 … 5:  0 1 2 / 3 4 5.
    struct Case {
        uint16_t orientation;
        uint32_t w, h;
        std::vector<uint8_t> samples;
    };
    const std::vector<Case> cases = {
        {1, 3, 2, {0, 1, 2, 3, 4, 5}}, {2, 3, 2, {2, 1, 0, 5, 4, 3}}, {3, 3, 2, {5, 4, 3, 2, 1, 0}},
        {4, 3, 2, {3, 4, 5, 0, 1, 2}}, {5, 2, 3, {0, 3, 1, 4, 2, 5}}, {6, 2, 3, {3, 0, 4, 1, 5, 2}},
        {7, 2, 3, {5, 2, 4, 1, 3, 0}}, {8, 2, 3, {2, 5, 1, 4, 0, 3}},
    };
    for (const Case& c : cases) {
        DecodedImage img;
        img.width = 3;
        img.height = 2;
        img.layout = PixelLayout::Grey8;
        img.u8 = {0, 1, 2, 3, 4, 5};
        // Turns the image in place, sides included. For orientation 6, a quarter turn clockwise,
        // the left column read upwards becomes the first row: 3 0 / 4 1 / 5 2.
        orient_decoded_image(img, c.orientation);
        EXPECT_EQ(img.width, c.w) << c.orientation;
        EXPECT_EQ(img.height, c.h) << c.orientation;
        EXPECT_EQ(img.u8, c.samples) << c.orientation;
    }
}

TEST(ImageDecode, PngRoundTripKeepsLayoutsAndSixteenBitSamples) {
    // Two pixels of four channels. Values such as 300 (0x012C) and 40000 (0x9C40) have unequal
    // bytes, so swapped bytes or a pass through 8 bits would change them.
    const std::vector<uint16_t> wide = {0, 1, 65535, 300, 40000, 12, 7, 65534};
    PngEncodeInput in;
    in.width = 2;
    in.height = 1;
    in.channels = 4;
    in.samples16 = wide;
    in.sixteen_bit = true;
    auto bytes = encode_png(in);
    ASSERT_TRUE(bytes.ok());
    auto img = decode_image_bytes(*bytes);
    ASSERT_TRUE(img.ok());
    EXPECT_EQ(img->layout, PixelLayout::Rgba16);
    EXPECT_EQ(img->u16, wide);
}

}  // namespace
}  // namespace orvane
