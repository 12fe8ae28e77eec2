// The exporter's vector matte against the per-sample form on every compiled instruction
// set, the portable one included: samples that round at the half step, values outside
// 0 … 1, NaN in colour and alpha, partial alpha and runs of opaque pixels on white, grey
// and NaN mattes, and run lengths around the vector lengths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "io/flat/matte_rows.h"
#include "pixels/blend/blend_rows.h"
#include "pixels/pixel.h"
#include "support/vector_targets.h"

namespace orvane {
namespace {

std::vector<float> awkward_pixels(size_t count) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float values[] = {0.f,  1.f,      0.5f / 255.f, 1.5f / 255.f, 254.5f / 255.f, 0.25f, -0.1f, 1.7f,
                            nan, 1e-8f,     0.99999f,     0.5f,         2.5f / 255.f,   0.7f,  -0.f,  128.f / 255.f};
    std::vector<float> rgba(4 * count);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = values[(i * 7 + i / 16) % 16];
    // A run of opaque pixels of the same awkward colours, whole vectors of them included.
    for (size_t p = 40; p < std::min<size_t>(count, 110); ++p) rgba[4 * p + 3] = 1.f;
    return rgba;
}

TEST(MatteRowsTest, EveryTargetGivesThePerSampleBytes) {
    EXPECT_TRUE(test::has_portable_target(matte_rows_compiled_targets()));
    const std::vector<float> rgba = awkward_pixels(300);
    test::for_each_vector_target(matte_rows_compiled_targets(), [&](int64_t target) {
        ASSERT_EQ(matte_rows_vector_target(), target);
        for (float matte : {1.f, 0.5f, 0.f, std::numeric_limits<float>::quiet_NaN()})
            for (size_t count : {0, 1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33, 64, 65, 256, 300}) {
                SCOPED_TRACE(std::to_string(count) + " pixels on matte " + std::to_string(matte));
                std::vector<uint8_t> a(3 * count + 3, 77), b(3 * count + 3, 77);
                matte_rgb8_pixels_scalar(rgba.data(), count, matte, a.data());
                matte_rgb8_pixels(rgba.data(), count, matte, b.data());
                EXPECT_EQ(a, b);
            }
    });
}

// A lone layer's pixels matted in one pass against the two steps they replace: placed onto
// clear by the row kernel, then matted per sample. Colours that are NaN or infinite where the
// alpha does not draw are where the placing matters.
TEST(MatteRowsTest, PlacedAndMattedInOnePassGiveTheBytesOfBothSteps) {
    std::vector<float> rgba = awkward_pixels(300);
    const float inf = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < rgba.size(); i += 4 * 5) rgba[i] = (i / 20) % 2 ? inf : -inf;
    test::for_each_vector_target(matte_rows_compiled_targets(), [&](int64_t) {
        for (float matte : {1.f, 0.5f, 0.f, std::numeric_limits<float>::quiet_NaN()})
            for (size_t count : {0, 1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33, 64, 65, 256, 300}) {
                SCOPED_TRACE(std::to_string(count) + " pixels on matte " + std::to_string(matte));
                std::vector<Rgba> placed(count);
                place_rows_onto_clear(placed, std::span<const Rgba>(reinterpret_cast<const Rgba*>(rgba.data()), count));
                std::vector<uint8_t> a(3 * count + 3, 77), b(3 * count + 3, 77);
                matte_rgb8_pixels_scalar(count ? &placed[0].r : nullptr, count, matte, a.data());
                matte_placed_rgb8_pixels(rgba.data(), count, matte, b.data());
                EXPECT_EQ(a, b);
            }
    });
}

TEST(MatteRowsTest, TransparentAndNaNAlphaShowTheMatteAndOpaqueShowsTheColour) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float rgba[] = {0.2f, 0.4f, 0.6f, 0.f,  // transparent: the matte
                          0.2f, 0.4f, 0.6f, nan,  // NaN alpha counts as 0
                          0.2f, nan,  1.4f, 1.f,  // opaque: NaN colour 0, above 1 clamped
                          0.f,  0.f,  0.f,  0.5f};
    uint8_t out[12];
    matte_rgb8_pixels(rgba, 4, 1.f, out);
    const uint8_t expected[12] = {255, 255, 255, 255, 255, 255, 51, 0, 255, 128, 128, 128};
    for (size_t i = 0; i < 12; ++i) EXPECT_EQ(out[i], expected[i]) << i;
}

}  // namespace
}  // namespace orvane
