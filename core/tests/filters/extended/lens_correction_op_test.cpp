/*
 * Tests the lens correction through lens_correction_tiles, using settings that have a known
 * answer: neutral values, a scale of one half, a quarter turn compared with ImageMagick, and a
 * vignette with a closed formula. Tests build their parameters by changing single keys of
 * defaults() through with(), then call run(), which uses no selection and a canvas at the origin.
 * The profile tests read the lens database and rely on its places counting from 1.
 */
#include "filters/extended/lens_correction_op.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "filters/extended/extended_test_support.h"
#include "filters/lens/lens_database.h"
#include "support/file_bytes.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using testing::bytes_of;
using testing::canvas_context;
using testing::layer_of;
using testing::RgbBytes;
using testing::test_picture;

// Every key at its registered default.
ParamMap defaults() {
    // The auto_ switches are on by default, but with profile_lens at 0 there is no profile for
    // them to apply.
    return {{"distortion", 0.f},       {"ca_rc", 0.f},         {"ca_by", 0.f},          {"vignette", 0.f},
            {"midpoint", 50.f},        {"vertical", 0.f},      {"horizontal", 0.f},     {"angle", 0.f},
            {"scale", 100.f},          {"profile_lens", 0.f},  {"profile_camera", 0.f}, {"profile_focal", 0.f},
            {"profile_aperture", 0.f}, {"auto_distortion", 1.f}, {"auto_ca", 1.f},      {"auto_vignette", 1.f},
            {"auto_scale", 1.f}};
}

// Takes the map by value, so the caller's map stays as it was and can serve as the base of several
// variants.
ParamMap with(ParamMap p, std::initializer_list<std::pair<const std::string, float>> changes) {
    for (const auto& [k, v] : changes) p[k] = v;
    return p;
}

TileMap run(const TileMap& tiles, const ParamMap& params, int32_t w, int32_t h) {
    ApplyOpResult out = lens_correction_tiles(tiles, nullptr, params, canvas_context(w, h));
    EXPECT_TRUE(out.ok());
    // A failed call has already been reported by the EXPECT; the empty layer lets the caller go on
    // without touching the value of a failed result.
    return out.ok() ? std::move(out.value()) : TileMap();
}

TEST(LensCorrectionOp, DefaultsWithoutProfileLeaveThePicture) {
    const RgbBytes in = test_picture(61, 47, 3);
    const TileMap tiles = layer_of(in);
    EXPECT_EQ(bytes_of(run(tiles, defaults(), 61, 47), 61, 47), in);
    // A lens place past the list is no profile: the manual corrections alone.
    const float past = float(lens_database().lenses.size() + 1);
    // Settings that really move pixels, so the comparison shows that the manual part still runs
    // beside an invalid profile.
    const ParamMap manual = with(defaults(), {{"distortion", 30.f}, {"angle", 7.f}});
    EXPECT_TRUE(testing::same_pixels(run(tiles, with(manual, {{"profile_lens", past}}), 61, 47),
                                     run(tiles, manual, 61, 47)));
}

TEST(LensCorrectionOp, ScaleFiftyShrinksToHalfWithATransparentBorder) {
    const RgbBytes in = test_picture(64, 48, 5);
    const TileMap out = run(layer_of(in), with(defaults(), {{"scale", 50.f}}), 64, 48);
    // Output pixel (16 + i, 12 + j) shows the source around (2i + 0.5, 2j + 0.5).
    EXPECT_EQ(out.read_pixel(0, 0).a, 0.f);
    EXPECT_EQ(out.read_pixel(63, 47).a, 0.f);
    // In the middle row but left of column 16, where the 32 by 24 picture begins.
    EXPECT_EQ(out.read_pixel(10, 24).a, 0.f);
    const TileMap src = layer_of(in);
    // Starts one pixel inside the shrunken picture and stops short of its far edges, so the
    // transparent border has no part in the averages.
    for (int32_t j = 1; j < 23; j += 3)
        for (int32_t i = 1; i < 31; i += 3) {
            const Rgba o = out.read_pixel(16 + i, 12 + j);
            ASSERT_NEAR(o.a, 1.f, 1e-6f);
            // Halfway between source pixels (2i, 2j) and (2i + 1, 2j + 1).
            float want = 0;
            // The sampling point is equally far from four source pixels, so bilinear weights are
            // 1/4 each.
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) want += src.read_pixel(2 * i + dx, 2 * j + dy).g / 4.f;
            ASSERT_NEAR(o.g, want, 1e-5f) << i << "," << j;
        }
}

TEST(LensCorrectionOp, AngleNinetyMatchesImageMagicksQuarterTurn) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const RgbBytes in = test_picture(40, 40, 7);
    const RgbBytes out = bytes_of(run(layer_of(in), with(defaults(), {{"angle", 90.f}}), 40, 40), 40, 40);
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    test::write_bytes(dir.file("in.rgb"), in.bytes);
    // Raw RGB files carry no header, so the size and depth must be given. A positive angle turns
    // clockwise in ImageMagick, which fixes the sign expected here.
    const auto r = test::run_tool({"convert", "-size", "40x40", "-depth", "8", "rgb:" + dir.file("in.rgb").string(),
                                   "-rotate", "90", "rgb:" + dir.file("out.rgb").string()});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::vector<uint8_t> peer = test::read_bytes(dir.file("out.rgb"));
    ASSERT_EQ(peer.size(), out.bytes.size());
    int worst = 0;
    for (size_t i = 0; i < peer.size(); ++i) worst = std::max(worst, std::abs(int(peer[i]) - int(out.bytes[i])));
    // In a square picture a quarter turn carries pixel centres onto pixel centres, so just one
    // level is allowed for rounding.
    EXPECT_LE(worst, 1);
}

TEST(LensCorrectionOp, VignetteMinusHundredBlackensCornersAndKeepsTheMiddle) {
    RgbBytes white{50, 30, std::vector<uint8_t>(50 * 30 * 3, 200)};
    const TileMap out = run(layer_of(white), with(defaults(), {{"vignette", -100.f}, {"midpoint", 50.f}}), 50, 30);
    // Half the diagonal, about 29.15, so r is 1 at the outer corner of the canvas.
    const float g = std::hypot(25.f, 15.f);
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 50; ++x) {
            const float r = std::hypot(float(x) + 0.5f - 25.f, float(y) + 0.5f - 15.f) / g;
            const Rgba p = out.read_pixel(x, y);
            if (r < 0.36f) {
                ASSERT_NEAR(p.r, 200.f / 255.f, 1e-6f) << x << "," << y;
            }
            // Darkened by 1 − t², t running from 0 at 0.36 to 1 at the corner (black there).
            const float t = std::clamp((r - 0.36f) / 0.64f, 0.f, 1.f);
            ASSERT_NEAR(p.r, 200.f / 255.f * (1.f - t * t), 2e-5f) << x << "," << y;
        }
    // The centre of pixel (0, 0) lies just inside the corner: r is about 0.976 and t about 0.963,
    // which leaves 0.072 · 200/255, or about 0.057.
    EXPECT_LT(out.read_pixel(0, 0).r, 0.06f);
    // Alpha is kept, so the corner is black, not transparent.
    EXPECT_NEAR(out.read_pixel(0, 0).a, 1.f, 1e-6f);
}

TEST(LensCorrectionOp, AProfileCorrectsAndItsSwitchesTurnItOff) {
    const auto& lenses = lens_database().lenses;
    // Looks for the first lens with both distortion and vignetting data, so the profile has
    // something to correct; without one, the search ends at the last lens.
    size_t lens = 0;
    while (lens + 1 < lenses.size() && (lenses[lens].distortion.empty() || lenses[lens].vignetting.empty())) ++lens;
    const RgbBytes in = test_picture(80, 60, 9);
    const TileMap tiles = layer_of(in);
    const ParamMap profile = with(defaults(), {{"profile_lens", float(lens + 1)}});
    EXPECT_FALSE(testing::same_pixels(run(tiles, profile, 80, 60), tiles));
    // auto_scale stays on, yet the picture must come back unchanged: with the three corrections
    // off, there is nothing left for it to make up for.
    const ParamMap off = with(profile, {{"auto_distortion", 0.f}, {"auto_ca", 0.f}, {"auto_vignette", 0.f}});
    EXPECT_EQ(bytes_of(run(tiles, off, 80, 60), 80, 60), in);
}

}  // namespace
}  // namespace orvane
