/*
 * Runs the camera raw filter on small pictures through run_engine and compares single output
 * pixels with the input or with values worked out by hand. Each test copies kDefaults, where the
 * controls are neutral, and moves one control, so a failure points at that control. One test skips
 * the engine and calls box_blur_plane directly to fix how it treats the borders of a plane.
 */
#include "filters/first_engine/camera_raw.h"

#include <gtest/gtest.h>

#include "filters/first_engine/first_engine_test_support.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using testing::document;
using testing::run_engine;

// The one entry that is not 0 is profile_amount. With profile at 0 that 100 must not alter the
// picture, which the first test relies on.
const ParamMap kDefaults = {{"temperature", 0.f}, {"tint", 0.f},     {"exposure", 0.f},   {"contrast", 0.f},
                            {"highlights", 0.f},  {"shadows", 0.f},  {"whites", 0.f},     {"blacks", 0.f},
                            {"texture", 0.f},     {"clarity", 0.f},  {"dehaze", 0.f},     {"vibrance", 0.f},
                            {"saturation", 0.f},  {"vignette", 0.f}, {"profile", 0.f},    {"profile_amount", 100.f}};

TEST(CameraRawTest, TheDefaultsGiveThePixelsBack) {
    TileMap tiles = testing::layer_of(testing::test_picture(70, 50, 4));
    tiles.write_pixel(3, 3, Rgba{0.6f, 0.2f, 0.9f, 0.37f});
    tiles.write_pixel(4, 3, Rgba{0.6f, 0.2f, 0.9f, 0.f});
    const TileMap out = run_engine("filter.camera_raw", tiles, nullptr, kDefaults, document(70, 50));
    for (int32_t y = 0; y < 50; ++y)
        for (int32_t x = 0; x < 70; ++x) {
            const Rgba want = tiles.read_pixel(x, y), got = out.read_pixel(x, y);
            // A pixel with zero alpha has no defined colour, so only its alpha is compared. The
            // pixel written at (4, 3) guarantees that this branch runs.
            if (want.a == 0.f) {
                ASSERT_EQ(got.a, 0.f);
                continue;
            }
            ASSERT_NEAR(got.r, want.r, 1e-5f) << x << ", " << y;
            ASSERT_NEAR(got.g, want.g, 1e-5f) << x << ", " << y;
            ASSERT_NEAR(got.b, want.b, 1e-5f) << x << ", " << y;
            ASSERT_EQ(got.a, want.a);
        }
}

TEST(CameraRawTest, MonochromeGreysAndWhiteBalanceTilts) {
    const TileMap tiles = testing::layer_of(testing::test_picture(40, 30, 9));
    ParamMap mono = kDefaults;
    mono["profile"] = 5.f;
    const TileMap grey = run_engine("filter.camera_raw", tiles, nullptr, mono, document(40, 30));
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x) {
            const Rgba p = grey.read_pixel(x, y);
            ASSERT_NEAR(p.r, p.g, 1e-5f);
            ASSERT_NEAR(p.g, p.b, 1e-5f);
        }
    ParamMap warm = kDefaults;
    warm["temperature"] = 60.f;
    // A neutral grey has equal channels, so any gap between red and blue after the filter comes
    // from the temperature alone.
    const TileMap grey_layer = testing::map_of({{0, 0, Rgba{0.5f, 0.5f, 0.5f, 1.f}}});
    const Rgba w = run_engine("filter.camera_raw", grey_layer, nullptr, warm, document(1, 1)).read_pixel(0, 0);
    EXPECT_GT(w.r, 0.5f);
    EXPECT_LT(w.b, 0.5f);
}

TEST(CameraRawTest, TheVignetteIsCentredOnTheDocument) {
    TileMap tiles;
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 60; ++x) tiles.write_pixel(x, y, Rgba{0.5f, 0.5f, 0.5f, 1.f});
    ParamMap dark = kDefaults;
    dark["vignette"] = -100.f;
    const TileMap out = run_engine("filter.camera_raw", tiles, nullptr, dark, document(60, 40));
    // Distance is measured from the document centre (30, 20) to the pixel's whole coordinates, so
    // this pixel lies at distance 0 and keeps its 0.5.
    EXPECT_NEAR(out.read_pixel(30, 20).r, 0.5f, 1e-5f);
    // The corner (0, 0) lies ρ = √(30² + 20²) from the centre: f = 1 − 0.8.
    EXPECT_NEAR(out.read_pixel(0, 0).r, 0.5f * 0.2f, 1e-4f);
    // Falloff must go on growing outwards: (59, 39) lies about 34.7 from the centre, (45, 30)
    // about 18.
    EXPECT_LT(out.read_pixel(59, 39).r, out.read_pixel(45, 30).r);
}

TEST(CameraRawTest, BoxBlurPlaneDividesByTheFullWindow) {
    const std::vector<float> flat(20 * 12, 0.6f);
    const std::vector<float> out = box_blur_plane(flat, 20, 12, 2);
    // Index 10 + 6 · 20 is column 10, row 6, at least 2 from each border, so its 5 × 5 window is
    // complete and the flat value comes back.
    EXPECT_NEAR(out[10 + 6 * 20], 0.6f, 1e-6f);
    // At the corner only 3 of 5 samples fall inside in each direction, yet the sum is still
    // divided by 25: 0.6 · 9 / 25 = 0.216. Dividing by the samples present would give 0.6 and fail
    // here.
    EXPECT_NEAR(out[0], 0.6f * (3.f / 5.f) * (3.f / 5.f), 1e-6f);
}

TEST(CameraRawTest, LocalContrastControlsChangeTheImage) {
    const TileMap tiles = testing::layer_of(testing::test_picture(50, 40, 2));
    for (const char* key : {"texture", "clarity", "dehaze", "contrast", "highlights", "shadows", "vibrance"}) {
        SCOPED_TRACE(key);
        ParamMap p = kDefaults;
        p[key] = 60.f;
        // Only a difference from the input is required, not its direction or size; a control that
        // is no longer wired up fails under its own key.
        EXPECT_FALSE(testing::same_pixels(run_engine("filter.camera_raw", tiles, nullptr, p, document(50, 40)), tiles));
    }
}

}  // namespace
}  // namespace orvane
