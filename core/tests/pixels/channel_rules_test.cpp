// The shared per-channel rules: byte conversion, the 8-bit grid test, fixed point, the
// split-range ramp and the integer channel remap.
#include "pixels/channel_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace orvane {
namespace {

TEST(ChannelRules, RgbaToBytesClampsRoundsHalfUpAndSendsNanToZero) {
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> in{1.f, 1.5f, 0.998f, std::nanf(""), -0.2f, 0.5f, inf, -inf};
    EXPECT_EQ(rgba_f32_to_u8(in), (std::vector<uint8_t>{255, 255, 254, 0, 0, 128, 255, 0}));
}

TEST(ChannelRules, EightBitGridAndLevels) {
    EXPECT_TRUE(on_8bit_grid(200.f / 255.f));
    EXPECT_TRUE(on_8bit_grid(300.f / 255.f));  // the grid test does not bound the range
    EXPECT_FALSE(on_8bit_grid(0.5f));
    EXPECT_FALSE(on_8bit_grid(std::nanf("")));
    EXPECT_EQ(to_8bit_level(0.5f), 128);
    EXPECT_EQ(to_8bit_level(-1.f), -255);
    EXPECT_EQ(to_8bit_level(std::nanf("")), 0);
    EXPECT_EQ(snap_to_8bit_grid(1.2f), 1.f);
    EXPECT_EQ(snap_to_8bit_grid(0.5f), 128.f / 255.f);
    EXPECT_EQ(to_fixed10(0.4f), 409);  // 409.6 truncated
    EXPECT_EQ(to_fixed10(-0.4f), -409);
    EXPECT_EQ(to_fixed10(std::nanf("")), 0);
    EXPECT_EQ(to_fixed10(1e30f), std::numeric_limits<int64_t>::max());
}

TEST(ChannelRules, SplitRangeWeightRampsAndHasNoRampWhereEndsMeet) {
    // b0 = b1: a value on b0 has weight 1.
    EXPECT_EQ(split_range_weight(0.2f, 0.2f, 0.2f, 0.8f, 0.9f), 1.f);
    EXPECT_EQ(split_range_weight(0.1f, 0.2f, 0.4f, 0.6f, 0.8f), 0.f);
    EXPECT_EQ(split_range_weight(0.81f, 0.2f, 0.4f, 0.6f, 0.8f), 0.f);
    EXPECT_EQ(split_range_weight(0.5f, 0.2f, 0.4f, 0.6f, 0.8f), 1.f);
    const float step = 1.f / 255.f;
    EXPECT_FLOAT_EQ(split_range_weight(0.2f, 0.2f, 0.4f, 0.6f, 0.8f), step / (0.2f + step));
    EXPECT_FLOAT_EQ(split_range_weight(0.7f, 0.2f, 0.4f, 0.6f, 0.8f), (0.1f + step) / (0.2f + step));
}

TEST(ChannelRules, ChannelRemapKeepsTheOrderOfTheChannels) {
    // Old 50 … 150, new 80 … 120: the largest stays the largest, the middle in between.
    EXPECT_EQ(hsl_channel_remap(150, 150, 50, 120, 80, 100), 120.f / 255.f);
    EXPECT_EQ(hsl_channel_remap(50, 150, 50, 120, 80, 100), 80.f / 255.f);
    EXPECT_EQ(hsl_channel_remap(100, 150, 50, 120, 80, 100), 100.f / 255.f);
    EXPECT_EQ(hsl_channel_remap(140, 150, 50, 300, -20, 100), 1.f);  // clamped
}

TEST(ChannelRules, Rgb16ColoursAndSmallCodes) {
    const std::vector<uint8_t> bytes{0xFF, 0xFF, 0x80, 0x00, 0x00, 0x33};
    const Rgb16Color c = read_rgb16_color(bytes, {0, 2, 5});
    EXPECT_EQ(c.value, (std::array<float, 3>{1.f, 32768.f / 65535.f, 0.f}));
    EXPECT_EQ(c.present, (std::array<bool, 3>{true, true, false}));  // one byte left at 5
    EXPECT_FALSE(read_rgb16_color(bytes, {0, 2, 99}).present[2]);
    std::vector<uint16_t> codes{0, 1, 2, 3, 65535};
    keep_codes_below_3(codes);
    EXPECT_EQ(codes, (std::vector<uint16_t>{0, 1, 2, 0, 0}));
}

}  // namespace
}  // namespace orvane
