// Levels and Curves preset records from parameter maps.
#include <gtest/gtest.h>

#include "presets/adjustment_preset_records.h"

namespace orvane {
namespace {

TEST(LevelsRecords, PlainKeysDescribeOneChannel) {
    const ParamMap p = {{"in_black", 10.4f}, {"in_white", 300.f}, {"gamma", 0.05f}, {"green_gamma", 12.f},
                        {"red_out_black", 2.5f}};
    const auto r = levels_preset_records(p, 0);
    // A record holds black and white input, black and white output, then gamma times 100. 10.4
    // rounds to 10, 300 stops at 255, and gamma 0.05 would be 5 but is raised to 10.
    EXPECT_EQ(r[0], (LevelsRecord{10, 255, 0, 255, 10}));
    EXPECT_EQ(r[1], (LevelsRecord{0, 255, 3, 255, 100}));
    EXPECT_EQ(r[2], (LevelsRecord{0, 255, 0, 255, 999}));
    EXPECT_EQ(r[3], (LevelsRecord{0, 255, 0, 255, 100}));
    // With channel 2 selected, the plain key belongs to channel 2 alone, so channel 0 gets the
    // fallback 7.
    EXPECT_EQ(levels_channel_param(p, 0, 2, "in_black", 7.f), 7.f);
    EXPECT_EQ(levels_channel_param(p, 2, 2, "in_black", 7.f), 10.4f);
}

TEST(CurveRecords, PointsByPrefixAndIndex) {
    const ParamMap p = {{"rx0", 0.f}, {"ry0", 5.f}, {"rx1", 255.f}};
    // The missing ry1 reads as 0 and the point is kept.
    EXPECT_EQ(curve_points_from_params(p, "r", 0, 2), (std::vector<CurvePoint>{{0.f, 5.f}, {255.f, 0.f}}));
}

TEST(PresetRecords, BigEndianRecordsThenTheDefault) {
    const std::vector<I16Record> given{{1, 2, 3, 4, 5}, {-1, 256, 0, 0, 0}};
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    write_be_i16_records(given, I16Record{9, 9, 9, 9, 9}, w, 4);
    ASSERT_EQ(bytes.size(), 4u * 10u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), (std::vector<uint8_t>{0, 1, 0, 2}));
    // -1 is written in two's complement as FF FF, and 256 as 01 00, high byte first.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 10, bytes.begin() + 14), (std::vector<uint8_t>{0xFF, 0xFF, 1, 0}));
    // Two records of 10 bytes fill bytes 0 to 19; the default fills the two places left.
    for (size_t i = 20; i < 40; i += 2) {
        EXPECT_EQ(bytes[i], 0);
        EXPECT_EQ(bytes[i + 1], 9);
    }
    // Fewer places than records: only the first ones are written.
    std::vector<uint8_t> one;
    ByteWriter w1(one);
    write_be_i16_records(given, I16Record{}, w1, 1);
    EXPECT_EQ(one.size(), 10u);
}

}  // namespace
}  // namespace orvane
