// PNG export filters rows on the pool and compresses them itself; the file must equal,
// byte for byte, what libpng writes for the same image with the same settings (level 6,
// every row filter allowed, 16-bit samples swapped, optional iCCP) on one thread.
#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/parallel.h"
#include "io/flat/png_file.h"
#include "io/icc/icc_writer.h"
#include "io/flat/png_row_filter.h"

namespace orvane {
namespace {

void append_output(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
void no_flush(png_structp) {}

bool write_with_libpng_step(png_structp png, png_infop info, const PngEncodeInput& in, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    static constexpr int kColorTypes[5] = {0, PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_GRAY_ALPHA, PNG_COLOR_TYPE_RGB,
                                           PNG_COLOR_TYPE_RGB_ALPHA};
    png_set_IHDR(png, info, in.width, in.height, in.sixteen_bit ? 16 : 8, kColorTypes[in.channels],
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    if (in.icc_profile && !in.icc_profile->empty())
        png_set_iCCP(png, info, "ICC profile", PNG_COMPRESSION_TYPE_BASE, in.icc_profile->data(),
                     png_uint_32(in.icc_profile->size()));
    png_write_info(png, info);
    if (in.sixteen_bit) png_set_swap(png);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

// The whole file written by libpng, row by row: the reference.
std::vector<uint8_t> write_with_libpng(const PngEncodeInput& in) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, append_output, no_flush);
    png_set_benign_errors(png, 1);
    std::vector<png_bytep> rows(in.height);
    const size_t stride = size_t(in.width) * in.channels * (in.sixteen_bit ? 2 : 1);
    const uint8_t* base = in.sixteen_bit ? reinterpret_cast<const uint8_t*>(in.samples16.data()) : in.samples8.data();
    for (uint32_t y = 0; y < in.height; ++y) rows[y] = const_cast<png_bytep>(base + size_t(y) * stride);
    const bool ok = write_with_libpng_step(png, info, in, rows.data());
    png_destroy_write_struct(&png, &info);
    if (!ok) out.clear();
    return out;
}

// Bands of smooth ramps, noise, flat runs and steps, so that every filter wins on some
// rows and ties between filters occur (flat rows).
uint16_t sample(uint32_t x, uint32_t y, uint32_t c, uint32_t seed) {
    const uint32_t h = (x * 73856093u) ^ (y * 19349663u) ^ (c * 83492791u) ^ (seed * 2654435761u);
    switch ((y / 5 + seed) % 5) {
        case 0: return uint16_t((x * (c + 3) + y * 7) * 97);
        case 1: return uint16_t(h >> 9);
        case 2: return uint16_t(40000 + c);
        case 3: return uint16_t(((x / 9) * 3001 + (y % 3) * 11) & 0xFFFF);
        default: return uint16_t((x + y) % 2 ? (h >> 12) : 100 * c);
    }
}

enum class Profile { None, Rgb, Damaged };

struct Case {
    uint32_t width, height, channels;
    bool sixteen_bit;
    Profile icc = Profile::None;
};

std::string describe(const Case& c) {
    return std::to_string(c.width) + " x " + std::to_string(c.height) + ", " + std::to_string(c.channels) +
           " channels, " + (c.sixteen_bit ? "16" : "8") + " bits" + (c.icc == Profile::Rgb ? ", profile" : c.icc == Profile::Damaged ? ", damaged profile" : "");
}

TEST(PngEncodeEquality, EveryFileEqualsLibpngsOwnOnEveryPoolSize) {
    const Case cases[] = {
        {1, 1, 1, false},   {1, 1, 4, true},    {1, 1, 3, false, Profile::Rgb},  {1, 9, 2, false},
        {1, 40, 4, true},   {9, 1, 3, false},   {513, 1, 4, true}, {3, 3, 1, false},
        {7, 5, 2, true},    {31, 17, 3, false}, {33, 29, 4, false, Profile::Damaged}, {101, 64, 1, true},
        {127, 130, 2, false}, {333, 211, 3, true, Profile::Rgb}, {20, 20, 1, false, Profile::Rgb}, {257, 300, 4, false},
        // Many bands and many IDAT chunks; rows longer than a band.
        {1201, 403, 4, false}, {997, 150, 3, true}, {70001, 3, 4, false},
    };
    // libpng checks a profile and drops one it refuses (a damaged one, an RGB one on a
    // grey image): ours must write or drop it alike.
    const std::vector<uint8_t> rgb_profile = build_rgb_icc_profile(WorkingSpace::AdobeRgb);
    const std::vector<uint8_t> damaged_profile(600, 7);
    uint32_t seed = 0;
    for (const Case& c : cases) {
        ++seed;
        const size_t count = size_t(c.width) * c.height * c.channels;
        std::vector<uint16_t> s16(count);
        std::vector<uint8_t> s8(count);
        for (uint32_t y = 0; y < c.height; ++y)
            for (uint32_t x = 0; x < c.width; ++x)
                for (uint32_t ch = 0; ch < c.channels; ++ch) {
                    const size_t i = (size_t(y) * c.width + x) * c.channels + ch;
                    s16[i] = sample(x, y, ch, seed);
                    s8[i] = uint8_t(s16[i] >> 5);
                }
        PngEncodeInput in;
        in.width = c.width;
        in.height = c.height;
        in.channels = c.channels;
        in.sixteen_bit = c.sixteen_bit;
        in.samples8 = s8;
        in.samples16 = s16;
        if (c.icc == Profile::Rgb) in.icc_profile = std::span<const uint8_t>(rgb_profile);
        if (c.icc == Profile::Damaged) in.icc_profile = std::span<const uint8_t>(damaged_profile);
        const std::vector<uint8_t> expected = write_with_libpng(in);
        ASSERT_FALSE(expected.empty()) << describe(c);
        for (size_t workers : {size_t(1), size_t(0)}) {
            std::optional<ScopedPoolSize> pool;
            if (workers > 0) pool.emplace(workers);
            const Result<std::vector<uint8_t>> ours = encode_png(in);
            ASSERT_TRUE(ours.ok()) << describe(c);
            ASSERT_EQ(ours->size(), expected.size()) << describe(c) << ", workers " << workers;
            EXPECT_TRUE(*ours == expected) << describe(c) << ", workers " << workers;
        }
    }
}

TEST(PngEncodeEquality, NarrowImagesKeepOnlyTheFiltersThatHaveNeighbours) {
    EXPECT_EQ(png_filters_for_size(kPngAllFilters, 10, 10), kPngAllFilters);
    EXPECT_EQ(png_filters_for_size(kPngAllFilters, 10, 1), kPngFilterNone | kPngFilterSub);
    EXPECT_EQ(png_filters_for_size(kPngAllFilters, 1, 10), kPngFilterNone | kPngFilterUp);
    EXPECT_EQ(png_filters_for_size(kPngAllFilters, 1, 1), kPngFilterNone);
}

// Equal sums go to the filter tried first; a strictly smaller sum wins.
TEST(PngEncodeEquality, TheFilterWithTheLeastSumWinsAndTiesGoToTheEarlierOne) {
    struct Row {
        std::vector<uint8_t> row, above;
        size_t bpp;
        uint8_t type;
    };
    const Row rows[] = {
        {{0, 0, 0, 0}, {0, 0, 0, 0}, 1, 0},      // all filters give zeros: None
        {{5, 5, 5, 5}, {0, 0, 0, 0}, 1, 1},      // Sub 5, Paeth 5 too: Sub comes first
        {{9, 1, 200, 7}, {9, 1, 200, 7}, 1, 2},  // the row above repeats: Up
        {{10, 20, 10, 20}, {0, 0, 0, 0}, 2, 1},  // a pixel of two bytes repeats: Sub
        {{250, 3, 250, 3}, {0, 0, 0, 0}, 1, 0},  // 250 counts as -6: None's sum is small
    };
    for (const Row& r : rows) {
        std::vector<uint8_t> out(r.row.size() + 1);
        png_filter_row(r.row, r.above, r.bpp, kPngAllFilters, out);
        EXPECT_EQ(out[0], r.type) << int(r.row[0]) << " " << int(r.row[1]);
    }
}

}  // namespace
}  // namespace orvane
