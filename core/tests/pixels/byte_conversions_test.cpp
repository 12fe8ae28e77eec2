/*
 * Feeds the byte converters single values at their edges: halves, values past 0 and 1, NaN and
 * empty input. Samples go in as big-endian floats, coverage or plane values and come out as bytes,
 * and the palette lookup returns an index.
 */
#include "pixels/byte_conversions.h"

#include <gtest/gtest.h>

#include <bit>
#include <limits>

namespace orvane {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Writes the highest byte first whatever the host's byte order: 1.0 is 0x3F800000 and becomes 3F
// 80 00 00.
std::vector<uint8_t> big_endian_floats(std::initializer_list<float> values) {
    std::vector<uint8_t> out;
    for (float v : values) {
        const uint32_t bits = std::bit_cast<uint32_t>(v);
        for (int shift : {24, 16, 8, 0}) out.push_back(uint8_t(bits >> shift));
    }
    return out;
}

TEST(ByteConversions, LinearFloatSamplesBecomeSrgbBytes) {
    struct Case {
        float sample;
        uint8_t byte;
    };
    // 0.0031308 is the last value of the linear part: 12.92 × 0.0031308 × 255 = 10.3.
    const Case cases[] = {{0.0031308f, 10}, {1.f, 255}, {2.f, 255}, {-0.5f, 0}, {kNaN, 0}, {0.2158605f, 128}};
    // 0.2158605 is the linear light of 128/255; without the sRGB curve it would come out as 55.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sample);
        EXPECT_EQ(float32_channel_to_bytes(big_endian_floats({c.sample})), std::vector<uint8_t>{c.byte});
    }
    // A trailing part of fewer than four bytes is no sample.
    std::vector<uint8_t> bytes = big_endian_floats({1.f, 0.f});
    bytes.push_back(0x3F);
    EXPECT_EQ(float32_channel_to_bytes(bytes), (std::vector<uint8_t>{255, 0}));
}

TEST(ByteConversions, BrushTipsAreStoredInverted) {
    struct Case {
        float coverage;
        uint8_t byte;
    };
    // For 0.5, rounding the inverted value 127.5 half up would give 128, so 127 pins the other
    // outcome. NaN counts as no coverage and gives 255, the same as 0.
    const Case cases[] = {{0.5f, 127}, {1.f, 0}, {0.f, 255}, {7.f, 0}, {-1.f, 255}, {kNaN, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coverage);
        EXPECT_EQ(brush_tip_bytes(std::vector<float>{c.coverage}), std::vector<uint8_t>{c.byte});
    }
}

TEST(ByteConversions, PlanesToBytes) {
    EXPECT_EQ(plane_to_bytes(std::vector<float>{0.5f, 1.f, 3.f, -1.f, kNaN}), (std::vector<uint8_t>{128, 255, 255, 0, 0}));
    EXPECT_EQ(plane_export_bytes(std::vector<float>{0.f, 0.5f, 2.f, -1.f}), (std::vector<uint8_t>{0, 128, 255, 0}));
    // A plane with nothing above 0 is not exported at all.
    EXPECT_FALSE(plane_export_bytes(std::vector<float>{0.f, -1.f}).has_value());
    // The comparison is exact: 51/255 must be the float nearest to 0.2.
    EXPECT_EQ(bytes_to_unit_floats(std::vector<uint8_t>{0, 255, 51}), (std::vector<float>{0.f, 1.f, 0.2f}));
}

TEST(ByteConversions, NearestPaletteEntryFirstAmongEquals) {
    const std::vector<std::array<float, 3>> palette{{1.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, {0.f, 0.f, 1.f}};
    // Entries 1 and 2 are the same blue, so their distances tie and the lower index must win.
    EXPECT_EQ(nearest_palette_index(0.1f, 0.f, 0.9f, palette), 1u);
    EXPECT_EQ(nearest_palette_index(0.9f, 0.1f, 0.f, palette), 0u);
    // An empty palette also gives 0, so a caller can't use the result as an index without checking
    // the palette first.
    EXPECT_EQ(nearest_palette_index(0.5f, 0.5f, 0.5f, std::vector<std::array<float, 3>>{}), 0u);
}

}  // namespace
}  // namespace orvane
