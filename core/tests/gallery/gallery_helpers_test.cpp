// The small shared pieces: relief tones, colour value replacement, hashes, the grain
// kind, the median of planes and the margins' helper functions.
#include <gtest/gtest.h>

#include <cmath>
#include <array>
#include <limits>
#include <vector>

#include "gallery/gallery_channel_planes.h"
#include "gallery/gallery_colour.h"
#include "gallery/gallery_hash.h"
#include "gallery/gallery_params.h"
#include "gallery/gallery_planes.h"
#include "gallery/gallery_rank.h"
#include "gallery/gallery_relief.h"
#include "gallery/ocean_ripple_extent.h"
#include "gallery/rough_pastels_kernel.h"
#include "pixels/neighbourhood/median_filter.h"

namespace orvane {
namespace {

TEST(GalleryRelief, StepsAndFlatGround) {
    const Rect work{0, 0, 4, 1};
    // Horizontal light from the right: a step of +1, then −1, then flat.
    const std::vector<uint32_t> row = {10, 11, 10, 10};
    const std::vector<double> soft = relief_plane(row, 4, 1, 1, 0, 0, 0, work);
    EXPECT_DOUBLE_EQ(soft[1], 191.25);
    EXPECT_DOUBLE_EQ(soft[2], 63.75);
    EXPECT_DOUBLE_EQ(soft[0], 0.0);          // first column: the ramp
    EXPECT_DOUBLE_EQ(soft[3], 3.0 / 255 * 255);  // flat: the ramp at 3 of 255
    const std::vector<uint32_t> steps = light_relief_u32(row, 4, 1, 1, 0, work, 0, 0, true);
    EXPECT_EQ(steps[1], 191u);
    EXPECT_EQ(steps[2], 63u);
    const std::vector<uint32_t> steep = {0, 64, 0};
    const std::vector<uint32_t> s = light_relief_u32(steep, 3, 1, 1, 0, work, 0, 0, true);
    EXPECT_EQ(s[1], 254u);
    EXPECT_EQ(s[2], 0u);
    // A flat plane with the light from the left falls from 255.
    const std::vector<uint32_t> flat(300, 7);
    const std::vector<double> ramp = relief_plane(flat, 300, 1, -1, 0, 0, 0, {0, 0, 300, 1});
    EXPECT_DOUBLE_EQ(ramp[0], 255.0);
    EXPECT_DOUBLE_EQ(ramp[299], 0.0);
}

TEST(GalleryColour, ReplaceHsvValue) {
    EXPECT_EQ(replace_hsv_value({10, 20, 30}, 0), (Rgb8i{0, 0, 0}));
    EXPECT_EQ(replace_hsv_value({50, 50, 50}, 200), (Rgb8i{200, 200, 200}));
    EXPECT_EQ(replace_hsv_value({255, 0, 0}, 128), (Rgb8i{128, 0, 0}));
    const Rgb8i keeps = replace_hsv_value({10, 20, 30}, 30);
    EXPECT_EQ(keeps[2], 30);
    EXPECT_LT(keeps[0], keeps[1]);
}

TEST(GalleryHash, FixedValues) {
    EXPECT_EQ(hash_unit(0), 0.f);
    EXPECT_EQ(coord_hash_unit(5, 9, 0x1234u), coord_hash_unit(5, 9, 0x1234u));
    EXPECT_NE(coord_hash_unit(5, 9, 0x1234u), coord_hash_unit(5, 9, 0x1235u));
    EXPECT_EQ(mix32(0), 0u);
    EXPECT_NE(mix32(1), 1u);
}

TEST(GalleryParams, GrainKindAndContrastGain) {
    EXPECT_EQ(grain_kind_param({{"grain", 2.f}}), 7u);
    EXPECT_EQ(grain_kind_param({{"grain", 12.f}}), 9u);
    EXPECT_EQ(grain_kind_param({{"grain", -3.f}}), 0u);
    EXPECT_EQ(grain_kind_param({{"type", 4.f}}), 4u);
    EXPECT_EQ(grain_kind_param({}), 0u);
    EXPECT_DOUBLE_EQ(grain_contrast_gain(0, 50), 1.0);
    EXPECT_DOUBLE_EQ(grain_contrast_gain(0, 2), 4.0 / 50);
    EXPECT_DOUBLE_EQ(grain_contrast_gain(4, 51), 100.0 / 50);  // odd → even below
    EXPECT_DOUBLE_EQ(grain_contrast_gain(3, 41), 100.0 / 58);  // Contrasty below 50: even above
    EXPECT_DOUBLE_EQ(grain_contrast_gain(4, 100), 1e9);
}

TEST(GalleryPlanes, DiscAreasAndConstants) {
    std::vector<float> impulse(25, 0.f);
    impulse[12] = 100.f;
    EXPECT_FLOAT_EQ(disc_mean_plane(impulse, 5, 5, 0.5f)[12], 100.f);  // the pixel alone
    EXPECT_FLOAT_EQ(disc_mean_plane(impulse, 5, 5, 1.f)[12], 20.f);    // five pixels
    EXPECT_FLOAT_EQ(disc_mean_plane(impulse, 5, 5, 1.f)[7], 20.f);
    EXPECT_FLOAT_EQ(disc_mean_plane(impulse, 5, 5, 1.f)[6], 0.f);
    const std::vector<float> constant(35, 9.f);
    for (float v : disc_mean_plane(constant, 7, 5, 4.f)) EXPECT_FLOAT_EQ(v, 9.f);
    for (float v : box_mean_plane(constant, 7, 5, 9)) EXPECT_FLOAT_EQ(v, 9.f);
    for (float v : gauss7_blur_plane(constant, 7, 5)) EXPECT_NEAR(v, 9.f, 1e-5f);
    // The cut window: the corner of a 5 × 5 maximum sees 3 × 3 entries.
    std::vector<float> corner(25, 0.f);
    corner[3 * 5 + 3] = 1.f;
    EXPECT_EQ(extreme_filter_plane(corner, 5, 5, 2, 2, true)[0], 0.f);
    EXPECT_EQ(extreme_filter_plane(corner, 5, 5, 2, 2, true)[6], 1.f);
    std::vector<float> almost = {2.9995f, 3.4f};
    floor_plane(almost);
    EXPECT_EQ(almost, (std::vector<float>{3.f, 3.f}));
}

TEST(GalleryRank, MedianPlaneOddIsTheEngineMedianEvenTheLowerMiddle) {
    std::vector<float> plane(30 * 20);
    for (size_t i = 0; i < plane.size(); ++i) plane[i] = float((i * 37 + i / 30 * 11) % 256);
    for (int32_t s : {3, 5, 9}) {
        std::vector<float> unit(plane.size());
        for (size_t i = 0; i < plane.size(); ++i) unit[i] = plane[i] / 255.f;
        const std::vector<float> engine = median_filter_buffer(unit, 30, 20, s / 2);
        const std::vector<float> ours = median_plane(plane, 30, 20, s);
        for (size_t i = 0; i < plane.size(); ++i) ASSERT_EQ(ours[i], std::round(engine[i] * 255.f)) << s << " " << i;
    }
    // Side 2: the lower of the two middle values; a lone bright pixel disappears.
    std::vector<float> dark(16, 10.f);
    dark[5] = 200.f;
    EXPECT_EQ(median_plane(dark, 4, 4, 2)[5], 10.f);
    EXPECT_EQ(median_plane(dark, 4, 4, 1), dark);
}

TEST(GalleryRank, SamplesOutsideTheLevelsCountInTheEndBins) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> plane = {300.f, -5.f, nan, 1000.f, 12.7f, 255.f, 1e30f, -1e30f, 0.f};
    const std::vector<float> top = rank_filter_f32(plane, 9, 1, 1, 0);
    EXPECT_EQ(top, (std::vector<float>{255.f, 0.f, 0.f, 255.f, 12.f, 255.f, 255.f, 0.f, 0.f}));
    const std::vector<float> max3 = rank_filter_f32(plane, 9, 1, 3, 8);
    EXPECT_EQ(max3[1], 255.f);
}

TEST(GalleryMarginHelpers, RoughPastelsKernelAndOceanRippleExtent) {
    const std::vector<StrokeTap> kernel = rough_pastels_kernel(6.f, 4.f);
    ASSERT_FALSE(kernel.empty());
    // Each layer's weights add up to its total (length 6, detail 4: d = 1).
    double sum = 0.0;
    for (const StrokeTap& t : kernel) sum += t.weight;
    EXPECT_NEAR(sum, 3.8104 - 4.1 + (0.1012 * 4 + 1.0648 - 0.004 * 6), 1e-9);
    const auto [k, e] = ocean_ripple_extent(9.0, 9.0);
    EXPECT_NEAR(k, (3.07 + (5.38 - 3.07) * (2.0 / 3.0)) * 1.0, 1e-12);
    EXPECT_GT(e, 0.0);
    EXPECT_EQ(piecewise_response(std::vector<ResponseRow>{{1, 2, 3}, {3, 4, 5}}, 0.0).first, 2.0);
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

TEST(GalleryChannelPlanes, StraightRoundedAndClampedChannels) {
    // Half-transparent (0.25, 0.5, 0.3), clear with colour, and colour above its alpha.
    const std::vector<float> px = {0.125f, 0.25f, 0.15f, 0.5f, 0.4f, 0.4f, 0.4f, 0.f, 0.9f, 0.1f, 0.f, 0.5f};
    EXPECT_EQ(channel_plane_u8(px, 0), (std::vector<uint8_t>{64, 0, 255}));
    EXPECT_EQ(channel_planes_i32(px)[1], (std::vector<int32_t>{128, 0, 51}));
    EXPECT_EQ(channel_plane_rounded(px, 0), (std::vector<float>{64.f, 0.f, 459.f}));
    EXPECT_EQ(channel_plane_rounded(px, 3), (std::vector<float>{128.f, 0.f, 128.f}));
    EXPECT_EQ(rgba_quads_u8(px)[0], (std::array<int32_t, 4>{64, 128, 77, 128}));
    EXPECT_EQ(rgba_quads_u8(px)[1], (std::array<int32_t, 4>{0, 0, 0, 0}));
    std::vector<float> plane = {-3.f, 2.5f, 300.f, 254.4f};
    round_clamp_plane(plane);
    EXPECT_EQ(plane, (std::vector<float>{0.f, 3.f, 255.f, 254.f}));
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

TEST(GalleryRelief, DiagonalLightMixesBothAxesByTheRampLengths) {
    // A 3 × 2 map, light from the bottom right: a step of +1 to the right of (0, 0) and
    // of −2 below (2, 0); the work rectangle 600 × 300 weighs the axes 599 : 299.
    const std::vector<uint32_t> map = {5, 6, 6, 5, 6, 4};
    const Rect work{0, 0, 600, 300};
    const std::vector<uint32_t> out = light_relief_u32(map, 3, 2, 1, 1, work, 0, 0, false);
    const float wx = 599.f / (599.f + 299.f);
    const float ramp_y1 = 1.f / 299.f * 255.f;  // row 1 of the vertical ramp
    EXPECT_EQ(out[1], uint32_t(std::floor(wx * 191.f + (1.f - wx) * 0.f)));                 // row 0: vertical ramp 0
    EXPECT_EQ(out[5], uint32_t(std::floor(wx * (254.f - 217.f) + (1.f - wx) * (254.f - 217.f))));  // −2 both ways
    EXPECT_EQ(out[4], uint32_t(std::floor(wx * 191.f + (1.f - wx) * ramp_y1)));             // +1 across, flat down
    // The vertical axis of relief_plane: flat columns ramp down the rectangle's rows.
    const std::vector<uint32_t> flat(2 * 300, 9);
    const std::vector<double> ramp = relief_plane(flat, 2, 300, 0, 1, 0, 10, {0, 10, 2, 300});
    EXPECT_DOUBLE_EQ(ramp[0], 0.0);
    EXPECT_DOUBLE_EQ(ramp[2 * 299], 299.0 / 299.0 * 255.0);
}

TEST(GalleryColourTable, ComponentsWithClampedPositions) {
    // 2 × 3 entries, 3 entries per row (the third column is padding).
    std::vector<float> values(3 * 3 * 3);
    for (size_t i = 0; i < values.size(); ++i) values[i] = float(i);
    const GalleryColourTable t{values, 2, 3, 3};
    EXPECT_EQ(gallery_table_component(t, 1, 0, 2), 5.f);
    EXPECT_EQ(gallery_table_component(t, -5, 2, 0), 18.f);  // column 0 of row 2
    EXPECT_EQ(gallery_table_component(t, 9, 9, 1), 22.f);   // column 1 of row 2, not the padding
    EXPECT_EQ(gallery_table_component(GalleryColourTable{values, 0, 3, 3}, 0, 0, 0), 0.f);
}

}  // namespace
}  // namespace orvane
