// Levels and Curves preset records from parameter maps.
#include <gtest/gtest.h>

#include "presets/adjustment_preset_records.h"

namespace orvane {
namespace {

TEST(LevelsRecords, PlainKeysDescribeOneChannel) {
    const ParamMap p = {{"in_black", 10.4f}, {"in_white", 300.f}, {"gamma", 0.05f}, {"green_gamma", 12.f},
                        {"red_out_black", 2.5f}};
    const auto r = levels_preset_records(p, 0);
    EXPECT_EQ(r[0], (LevelsRecord{10, 255, 0, 255, 10}));
    EXPECT_EQ(r[1], (LevelsRecord{0, 255, 3, 255, 100}));
    EXPECT_EQ(r[2], (LevelsRecord{0, 255, 0, 255, 999}));
    EXPECT_EQ(r[3], (LevelsRecord{0, 255, 0, 255, 100}));
    EXPECT_EQ(levels_channel_param(p, 0, 2, "in_black", 7.f), 7.f);
    EXPECT_EQ(levels_channel_param(p, 2, 2, "in_black", 7.f), 10.4f);
}

TEST(CurveRecords, PointsByPrefixAndIndex) {
    const ParamMap p = {{"rx0", 0.f}, {"ry0", 5.f}, {"rx1", 255.f}};
    EXPECT_EQ(curve_points_from_params(p, "r", 0, 2), (std::vector<CurvePoint>{{0.f, 5.f}, {255.f, 0.f}}));
}

}  // namespace
}  // namespace orvane
