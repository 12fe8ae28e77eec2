// The contour presets' tables, the lookup rule, matching imported contours to presets
// and the bevel's shape contour with its range.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "composite/contours.h"

namespace orvane {
namespace {

// Checks the contour code from the shared table of 256 entries outwards: the table's values
// against the rows below, the lookup that interpolates between entries, curves built from points,
// and the choice of a preset for an imported name and point list. The bevel test works out several
// expected heights through contour_table_lookup, so a broken lookup can show up there too. The
// tests only read the shared table, so they can run in any order.
struct Row {
    uint8_t index;
    const char* name;
    float at0, at128, at255;
};

// Each preset's table at entries 0, 128 and 255, to two decimals.
const Row kRows[] = {
    {0, "Linear", 0.f, 0.50f, 1.f},
    {1, "Cone", 0.f, 1.00f, 0.f},
    {2, "Cone - Inverted", 1.f, 0.00f, 1.f},
    {3, "Cove - Deep", 0.25f, 0.37f, 1.f},
    {4, "Cove - Shallow", 0.f, 0.99f, 1.f},
    {5, "Gaussian", 0.f, 0.65f, 1.f},
    {6, "Half Round", 0.f, 0.81f, 1.f},
    {7, "Ring", 0.f, 0.54f, 1.f},
    {8, "Ring - Double", 0.f, 0.00f, 1.f},
    {9, "Rolling Slope - Descending", 1.f, 0.55f, 0.f},
    {10, "Rounded Steps", 0.f, 0.50f, 0.76f},
    {11, "Sawtooth 1", 0.f, 0.01f, 0.f},
};

TEST(Contours, TwelvePresetsMapTheirSampleValues) {
    const ContourTable& table = build_contour_table();
    // Both calls must return the same object, so callers can hold the table by reference instead
    // of copying it.
    EXPECT_EQ(&table, &build_contour_table());
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(contour_name(row.index), row.name);
        EXPECT_NEAR(table[row.index][0], row.at0, 0.005f);
        EXPECT_NEAR(table[row.index][128], row.at128, 0.005f);
        EXPECT_NEAR(table[row.index][255], row.at255, 0.005f);
        for (float v : table[row.index]) {
            EXPECT_GE(v, 0.f);
            EXPECT_LE(v, 1.f);
        }
        if (row.index != 0) {
            // The lookup reads the table at whole entries and ends on entry 255.
            EXPECT_FLOAT_EQ(contour_table_lookup(row.index, 0.f), table[row.index][0]);
            EXPECT_FLOAT_EQ(contour_table_lookup(row.index, 1.f), table[row.index][255]);
            EXPECT_FLOAT_EQ(contour_table_lookup(row.index, 2.f), table[row.index][255]);
            EXPECT_FLOAT_EQ(contour_table_lookup(row.index, -1.f), table[row.index][0]);
        }
    }
}

TEST(Contours, LinearRowIsTheIdentity) {
    const ContourTable& table = build_contour_table();
    for (size_t h = 0; h < 256; ++h) EXPECT_NEAR(table[0][h], float(h) / 255.f, 1e-6f) << h;
}

TEST(Contours, LookupInterpolatesBetweenEntries) {
    const auto& cone = build_contour_table()[1];
    const float v = 10.25f / 255.f;
    // t is worked out from v instead of being written as 10.25, so it carries the rounding of a
    // height passed in. f is then about 0.25, giving 0.75 of entry 10 plus 0.25 of entry 11.
    const float t = v * 255.f;
    const float f = t - 10.f;
    EXPECT_FLOAT_EQ(contour_table_lookup(1, v), cone[10] * (1.f - f) + cone[11] * f);
}

TEST(Contours, IndicesAboveElevenReadSawtooth) {
    // 12 is the first index past the presets and 255 the largest a byte holds; both must fall back
    // to row 11 instead of reading past the table.
    for (uint8_t index : {uint8_t(12), uint8_t(255)})
        for (float v : {0.1f, 0.26f, 0.5f, 0.77f})
            EXPECT_EQ(contour_table_lookup(index, v), contour_table_lookup(11, v)) << int(index);
    EXPECT_EQ(contour_name(200), "Sawtooth 1");
}

TEST(Contours, CurvesRunFlatBeyondTheirEndPoints) {
    const auto& rolling = build_contour_table()[9];
    // The comparison is exact, so a curve that overshoots or extrapolates past its end points
    // fails even by one rounding step.
    for (size_t h = 0; h <= 2; ++h) EXPECT_EQ(rolling[h], 1.f) << h;
    for (size_t h = 252; h < 256; ++h) EXPECT_EQ(rolling[h], 0.f) << h;
    // Corners: Sawtooth 1 passes through its corner points exactly.
    const auto& saw = build_contour_table()[11];
    // The second tooth climbs from 0 at entry 127 to 126 / 255 at entry 191, about 0.0077 an
    // entry, which agrees with the 0.01 that kRows lists for entry 128.
    EXPECT_NEAR(saw[66], 128.f / 255.f, 1e-6f);
    EXPECT_NEAR(saw[127], 0.f, 1e-6f);
    EXPECT_NEAR(saw[191], 126.f / 255.f, 1e-6f);
}

TEST(Contours, TwoPointsGiveAStraightLineAndEndCornersChangeNothing) {
    const std::vector<ContourPoint> line{{0, 255}, {255, 0}};
    const auto curve = contour_curve_from_points(line);
    for (size_t h = 0; h < 256; ++h) EXPECT_NEAR(curve[h], 1.f - float(h) / 255.f, 1e-5f);
    std::vector<ContourPoint> gauss(contour_preset_points(5).begin(), contour_preset_points(5).end());
    const auto plain = contour_curve_from_points(gauss);
    gauss.front().corner = true;
    gauss.back().corner = true;
    EXPECT_EQ(contour_curve_from_points(gauss), plain);
    EXPECT_EQ(contour_curve_from_points({}), (std::array<float, 256>{}));
}

TEST(Contours, ImportedContoursMatchAPreset) {
    EXPECT_EQ(contour_index_from_name("Gaussian", {}), 5);
    // Names match by exact case. With no match and no points to compare, the answer is 0, Linear.
    EXPECT_EQ(contour_index_from_name("gaussian", {}), 0);
    const std::vector<ImportedContourPoint> cone{{0, 0}, {129, 255}, {255, 0}};
    EXPECT_EQ(contour_index_from_name("My cone", cone), 1);
    const std::vector<ImportedContourPoint> one{{0, 255}};
    EXPECT_EQ(contour_index_from_name("x", one), 0);
    // Out-of-range and NaN coordinates are clamped onto the byte scale.
    const std::vector<ImportedContourPoint> wild{{-40.f, NAN}, {129.9f, 900.f}, {300.f, -1.f}};
    // After clamping and dropping fractions the points are (0, 0), (129, 255) and (255, 0), the
    // same as cone above, so preset 1 is found.
    EXPECT_EQ(contour_index_from_name("x", wild), 1);
    // The name wins over the points.
    EXPECT_EQ(contour_index_from_name("Ring", cone), 7);
}

TEST(Contours, ShapeContourWithRange) {
    const std::vector<float> h{0.5f, 0.2f, 1.f};
    // Outer Bevel: 0.5 / 0.25 saturates at the curve's end.
    const auto outer = apply_contour_with_range(h, 0.25f, 5, 1);
    EXPECT_FLOAT_EQ(outer[0], contour_table_lookup(5, 1.f));
    // Range 0 acts as 0.01: Outer Bevel heights from 0.01 up saturate.
    EXPECT_EQ(apply_contour_with_range(h, 0.f, 0, 1), (std::vector<float>{1.f, 1.f, 1.f}));
    // Inner Bevel: (0.2 − 0.5) / 0.5 = −0.6, extrapolated along the first step.
    const auto inner = apply_contour_with_range(h, 0.5f, 1, 0);
    const float l0 = contour_table_lookup(1, 0.f), l1 = contour_table_lookup(1, 1.f / 255.f);
    // (l1 - l0) * 255 is the slope of the first table step. Heights below 0 continue along it,
    // whereas contour_table_lookup alone would hold them at entry 0.
    EXPECT_FLOAT_EQ(inner[1], l0 + (0.2f - 0.5f) / 0.5f * (l1 - l0) * 255.f);
    EXPECT_LT(inner[1], 0.f);
    EXPECT_FLOAT_EQ(inner[0], contour_table_lookup(1, 0.f));
    // Without a contour negative heights stay as they are; Emboss ignores the range.
    EXPECT_FLOAT_EQ(apply_contour_with_range(h, 0.5f, 0, 0)[1], -0.6f);
    EXPECT_EQ(apply_contour_with_range(h, 0.1f, 0, 2), h);
    EXPECT_EQ(apply_contour_with_range(h, 0.1f, 0, 3), h);
}

TEST(ContourPoints, BytesAndCoordinates) {
    const float nan = std::nanf("");
    // Fractions are cut off, not rounded, so 12.7 gives 12. Values beyond the byte scale stop at 0
    // or 255, and NaN becomes 0.
    const std::vector<ImportedContourPoint> points{{255.9f, -3.f, true}, {12.7f, 300.f, false}, {nan, 0.f, false}};
    const std::vector<ContourPoint> bytes = contour_points_to_bytes(points);
    ASSERT_EQ(bytes.size(), 3u);
    EXPECT_EQ(bytes[0].x, 255);
    EXPECT_EQ(bytes[0].y, 0);
    EXPECT_TRUE(bytes[0].corner);
    EXPECT_EQ(bytes[1].x, 12);
    EXPECT_EQ(bytes[1].y, 255);
    EXPECT_EQ(bytes[2].x, 0);
    const auto [xs, ys] = contour_point_coordinates(bytes);
    // The points stay in the order given, here with x falling, and are not sorted.
    EXPECT_EQ(xs, (std::vector<float>{1.f, 12.f / 255.f, 0.f}));
    EXPECT_EQ(ys, (std::vector<float>{0.f, 1.f, 0.f}));
}

}  // namespace
}  // namespace orvane
