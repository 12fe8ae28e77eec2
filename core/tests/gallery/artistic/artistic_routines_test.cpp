// The artistic gallery filters on 8-bit pictures: what every recolouring filter keeps, flat
// inputs, the parameters' edges, selections and the same bytes on any pool size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "base/parallel.h"
#include "gallery/artistic/artistic_test_support.h"
#include "gallery/artistic/cutout.h"
#include "gallery/artistic/dry_brush.h"
#include "gallery/artistic/film_grain.h"
#include "gallery/artistic/neon_glow.h"
#include "gallery/artistic/paint_daubs.h"
#include "gallery/artistic/palette_knife.h"
#include "gallery/artistic/poster_edges.h"
#include "gallery/artistic/smudge_stick.h"
#include "gallery/artistic/sponge.h"
#include "gallery/artistic/underpainting.h"
#include "gallery/gallery_engine.h"
#include "gallery/gallery_colour.h"
#include "gallery/gallery_test_setup.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

// One filter id with the parameters to run it on. The id is a plain pointer, so it has to outlive
// the case; the ones here are string literals.
struct FilterCase {
    const char* id;
    ParamMap params;
};

// The list is built on the first call and handed out by reference, so a test that wants to extend
// it must take a copy. Several filters appear twice, to cover different sizes, ranks or areas. A
// filter belongs here only if its output colours are whole byte levels, because the grid check
// below runs on each entry.
const std::vector<FilterCase>& recolouring_cases() {
    static const std::vector<FilterCase> cases = {
        {"filter.artistic.paint_daubs", {{"size", 8.f}, {"sharpness", 7.f}}},
        {"filter.artistic.paint_daubs", {{"size", 2.f}, {"sharpness", 40.f}}},
        {"filter.artistic.palette_knife", {{"stroke_size", 7.f}, {"stroke_detail", 1.f}, {"softness", 3.f}}},
        {"filter.artistic.palette_knife", {{"stroke_size", 4.f}, {"stroke_detail", 3.f}, {"softness", 0.f}}},
        {"filter.artistic.poster_edges", {{"thickness", 2.f}, {"intensity", 1.f}, {"posterization", 2.f}}},
        {"filter.artistic.plastic_wrap", {{"highlight", 15.f}, {"detail", 9.f}, {"smoothness", 7.f}}},
        {"filter.artistic.dry_brush", {{"size", 3.f}, {"detail", 6.f}, {"texture", 2.f}}},
        {"filter.artistic.dry_brush", {{"size", 10.f}, {"detail", 10.f}, {"texture", 3.f}}},
        {"filter.artistic.sponge", {{"brush_size", 4.f}, {"definition", 12.f}, {"smoothness", 5.f}}},
        {"filter.artistic.rough_pastels",
         {{"length", 6.f}, {"detail", 4.f}, {"texture", 2.f}, {"scaling", 100.f}, {"relief", 20.f}, {"light", 1.f}}},
        {"filter.artistic.underpainting",
         {{"brush", 6.f}, {"coverage", 16.f}, {"texture", 2.f}, {"scaling", 100.f}, {"relief", 4.f}, {"light", 1.f}}},
        {"filter.artistic.smudge_stick", {{"stroke_length", 2.f}, {"area", 0.f}, {"intensity", 10.f}}},
        {"filter.artistic.smudge_stick", {{"stroke_length", 10.f}, {"area", 20.f}, {"intensity", 3.f}}},
        {"filter.artistic.film_grain", {{"grain", 4.f}, {"area", 0.f}, {"intensity", 10.f}}},
        {"filter.artistic.film_grain", {{"grain", 20.f}, {"area", 13.f}, {"intensity", 4.f}}},
        {"filter.artistic.cutout", {{"levels", 4.f}, {"simplicity", 4.f}, {"fidelity", 2.f}}},
        {"filter.artistic.cutout", {{"levels", 8.f}, {"simplicity", 1.f}}},
    };
    return cases;
}

TEST(ArtisticFilters, KeepAlphaClearTransparentPixelsAndStayOnTheByteGrid) {
    // Tests that go through apply_op or plan_gallery_op make this call first; those that call a
    // routine such as apply_paint_daubs directly do without it.
    testing::ensure_gallery_engine();
    const TileMap tiles = testing::gallery_test_picture(64, 48);
    for (const FilterCase& c : recolouring_cases()) {
        ApplyOpResult out = apply_op(c.id, tiles, nullptr, c.params, testing::canvas_of(64, 48));
        ASSERT_TRUE(out.ok()) << c.id;
        int changed = 0;
        for (int32_t y = 0; y < 48; ++y)
            for (int32_t x = 0; x < 64; ++x) {
                const Rgba in = tiles.read_pixel(x, y), p = out->read_pixel(x, y);
                // Alpha is compared by its bits, so even a rounding change from dividing and
                // multiplying by it would fail.
                ASSERT_EQ(std::memcmp(&in.a, &p.a, sizeof p.a), 0) << c.id << " " << x << "," << y;
                if (!(in.a > 0.f)) {
                    ASSERT_TRUE(p.r == 0.f && p.g == 0.f && p.b == 0.f && p.a == 0.f) << c.id << " " << x << "," << y;
                    continue;
                }
                for (float v : {p.r, p.g, p.b}) {
                    // Tiles hold straight colour, not multiplied by alpha, so v × 255 should be a
                    // whole number. The tolerance of 0.001 level absorbs the float rounding of n /
                    // 255 × 255.
                    const float level = v * 255.f;
                    ASSERT_NEAR(level, std::round(level), 1e-3f) << c.id << " " << x << "," << y;
                }
                // A filter that returned its input untouched would pass the alpha, clearing and
                // grid checks, so at least one pixel has to change.
                changed += testing::straight_rgb(in) != testing::straight_rgb(p);
            }
        EXPECT_GT(changed, 0) << c.id;
    }
}

const FilterCase kNeonGlow = {"filter.artistic.neon_glow",
                              {{"size", 6.f}, {"brightness", 30.f}, {"glow_r", 40.f}, {"glow_g", 200.f}, {"glow_b", 90.f}}};

// Neon Glow mixes colours off the byte grid; it keeps alpha and clears transparent pixels.
TEST(NeonGlow, KeepsAlphaAndClearsTransparentPixels) {
    testing::ensure_gallery_engine();
    const TileMap tiles = testing::gallery_test_picture(64, 48);
    // Positive, negative and zero sizes are all run, zero being the case with a halo radius of 0.
    for (float size : {6.f, -6.f, 0.f}) {
        ParamMap params = kNeonGlow.params;
        params["size"] = size;
        ApplyOpResult out = apply_op(kNeonGlow.id, tiles, nullptr, params, testing::canvas_of(64, 48));
        ASSERT_TRUE(out.ok());
        for (int32_t y = 0; y < 48; ++y)
            for (int32_t x = 0; x < 64; ++x) {
                const Rgba in = tiles.read_pixel(x, y), p = out->read_pixel(x, y);
                ASSERT_EQ(std::memcmp(&in.a, &p.a, sizeof p.a), 0) << x << "," << y;
                if (!(in.a > 0.f)) {
                    ASSERT_TRUE(p.r == 0.f && p.g == 0.f && p.b == 0.f && p.a == 0.f);
                }
            }
    }
}

TEST(NeonGlow, BrightnessZeroPaintsTheForeground) {
    testing::ensure_gallery_engine();
    const TileMap tiles = testing::gallery_test_picture(40, 30);
    OpContext ctx = testing::canvas_of(40, 30);
    ctx.foreground = {0.25f, 0.5f, 0.75f};
    // The glow is pure red, unlike the foreground, so any trace of it left at brightness 0 would
    // raise red and lower green and blue.
    ApplyOpResult out = apply_op(kNeonGlow.id, tiles, nullptr,
                                 {{"size", 5.f}, {"brightness", 0.f}, {"glow_r", 255.f}, {"glow_g", 0.f}, {"glow_b", 0.f}}, ctx);
    ASSERT_TRUE(out.ok());
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x) {
            const Rgba p = out->read_pixel(x, y);
            // Clear pixels are cleared rather than painted, so the foreground is expected only
            // where alpha is above 0.
            if (!(p.a > 0.f)) continue;
            ASSERT_NEAR(p.r, 0.25f, 1e-6f) << x << "," << y;
            ASSERT_NEAR(p.g, 0.5f, 1e-6f);
            ASSERT_NEAR(p.b, 0.75f, 1e-6f);
        }
}

TEST(NeonGlow, SizeThirtyHasCoreFourteenAndHaloThirty) {
    testing::ensure_gallery_engine();
    EXPECT_EQ(neon_glow_radii(30.0).core, 14u);
    EXPECT_EQ(neon_glow_radii(30.0).halo, 30u);
    EXPECT_EQ(neon_glow_radii(-3.0).core, 2u);
    EXPECT_EQ(neon_glow_radii(0.0).halo, 0u);
    const TileMap tiles = testing::gallery_test_picture(8, 8);
    const std::optional<GalleryPlan> plan =
        plan_gallery_op(kNeonGlow.id, tiles, nullptr, {{"size", 30.f}, {"brightness", 10.f}}, testing::canvas_of(8, 8));
    ASSERT_TRUE(plan);
    // 4 × 30 + 2 = 122, thirty being both the size asked for and the halo checked above.
    EXPECT_EQ(plan->margin, 4u * 30u + 2u);
}

TEST(ArtisticFilters, SameBytesOnOneThreadAndOnAll) {
    testing::ensure_gallery_engine();
    const TileMap tiles = testing::gallery_test_picture(200, 170);
    std::vector<FilterCase> cases = recolouring_cases();
    cases.push_back(kNeonGlow);
    for (const FilterCase& c : cases) {
        ApplyOpResult all = apply_op(c.id, tiles, nullptr, c.params, testing::canvas_of(200, 170));
        // The pool size object lives until the lambda returns, so one thread applies to this run
        // alone; the run before it and the next filter's first run are outside its scope.
        ApplyOpResult one = [&] {
            ScopedPoolSize single(1);
            return apply_op(c.id, tiles, nullptr, c.params, testing::canvas_of(200, 170));
        }();
        ASSERT_TRUE(all.ok() && one.ok()) << c.id;
        EXPECT_TRUE(testing::same_pixels(*all, *one)) << c.id;
    }
}

TEST(PosterEdges, FlatLayerGivesThePosterisedValue) {
    testing::ensure_gallery_engine();
    const TileMap flat = testing::flat_layer(40, 30, {200.f / 255.f, 100.f / 255.f, 50.f / 255.f, 1.f});
    // The largest channel, 200, is the value being posterised. The expected numbers come out with
    // steps of 128, 64, 32, 16, 8 and 2. For posterization 3, 200 / 16 + 0.5 = 13 and 13 × 16 =
    // 208, so the value can rise. For 0, 2 × 128 = 256 is capped at 255.
    const struct {
        float posterization;
        uint32_t value;  // min(255, step × floor(200 / step + 0.5))
    } cases[] = {{0.f, 255}, {1.f, 192}, {2.f, 192}, {3.f, 208}, {4.f, 200}, {6.f, 200}};
    for (const auto& c : cases) {
        // A flat layer has no edges, so thickness and intensity add nothing even at these
        // settings, and what remains is the posterised value.
        ApplyOpResult out = apply_op("filter.artistic.poster_edges", flat, nullptr,
                                     {{"thickness", 3.f}, {"intensity", 5.f}, {"posterization", c.posterization}},
                                     testing::canvas_of(40, 30));
        ASSERT_TRUE(out.ok());
        const Rgb8i want = replace_hsv_value({200, 100, 50}, c.value);
        for (int32_t y = 0; y < 30; ++y)
            for (int32_t x = 0; x < 40; ++x)
                ASSERT_EQ(testing::straight_rgb(out->read_pixel(x, y)), want) << c.posterization << " " << x << "," << y;
    }
}

TEST(PosterEdges, GainBinFromTheTopTail) {
    uint64_t bins[256] = {};
    EXPECT_EQ(poster_edges_gain_bin(bins, 0, 10.0), 1u);  // nothing counted: bin 1
    bins[0] = 100;
    EXPECT_EQ(poster_edges_gain_bin(bins, 100, 0.0), 1u);  // bin 0 is never chosen
    // The three bins sum to the total of 100 passed below, so a count reads directly as a
    // percentage.
    bins[0] = 90, bins[40] = 8, bins[200] = 2;
    EXPECT_EQ(poster_edges_gain_bin(bins, 100, 1.0), 200u);   // 2 > 1
    EXPECT_EQ(poster_edges_gain_bin(bins, 100, 2.0), 40u);    // 2 is not above 2; 10 is
    // Bins 200 and 40 together hold 10, which is not above 50. Only bin 0 could pass the limit,
    // and as it is not eligible the answer falls back to 1.
    EXPECT_EQ(poster_edges_gain_bin(bins, 100, 50.0), 1u);
}

// Only selected pixels count towards the gain: strong edges far outside the selection
// change nothing inside it, while without a selection they do; unselected pixels keep
// their bytes.
TEST(PosterEdges, CountsOnlySelectedPixelsAndKeepsTheRest) {
    testing::ensure_gallery_engine();
    // Both pictures are identical up to column 59. From column 60 on, one is flat grey and the
    // other a checkerboard of 2 × 2 squares, which is full of strong edges.
    const auto picture = [](bool checker) {
        TileMap map = testing::gallery_test_picture(96, 40);
        for (int32_t y = 0; y < 40; ++y)
            for (int32_t x = 60; x < 96; ++x) {
                const float v = checker && ((x / 2 + y / 2) % 2) ? 1.f : 0.5f;
                map.write_pixel(x, y, {v, v, v, 1.f});
            }
        return map;
    };
    const TileMap a = picture(false), b = picture(true);
    // The selection ends at column 29, thirty columns before the pictures start to differ. With a
    // thickness of 2, a difference inside it has to come from the picture-wide gain and not from
    // neighbouring pixels.
    MaskTiles mask;
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 30; ++x) mask.write_value(x, y, 1.f);
    const ParamMap params{{"thickness", 2.f}, {"intensity", 10.f}, {"posterization", 6.f}};
    const OpContext ctx = testing::canvas_of(96, 40);
    ApplyOpResult sa = apply_op("filter.artistic.poster_edges", a, &mask, params, ctx);
    ApplyOpResult sb = apply_op("filter.artistic.poster_edges", b, &mask, params, ctx);
    ApplyOpResult fa = apply_op("filter.artistic.poster_edges", a, nullptr, params, ctx);
    ApplyOpResult fb = apply_op("filter.artistic.poster_edges", b, nullptr, params, ctx);
    ASSERT_TRUE(sa.ok() && sb.ok() && fa.ok() && fb.ok());
    int differ_unselected_run = 0;
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 96; ++x) {
            const Rgba p = sa->read_pixel(x, y), q = sb->read_pixel(x, y);
            if (x < 30) {
                ASSERT_EQ(std::memcmp(&p, &q, sizeof p), 0) << x << "," << y;
                // This counts pixels in the selected columns, but in the two runs made without a
                // mask. They have to differ somewhere, or the equality above would hold even if
                // the gain ignored the selection.
                differ_unselected_run += testing::straight_rgb(fa->read_pixel(x, y)) != testing::straight_rgb(fb->read_pixel(x, y));
            } else {
                const Rgba in = a.read_pixel(x, y);
                ASSERT_EQ(std::memcmp(&p, &in, sizeof p), 0) << x << "," << y;
            }
        }
    EXPECT_GT(differ_unselected_run, 0);
}

// The ranks count from 0 and fit floor(0.8 × size²) − 1, held at 0 or above. Size 8 gives 51 − 1 =
// 50, size 2 gives 3 − 1 = 2, and size 1 would give −1 and becomes 0.
TEST(PaintDaubs, RankOfTheBrushSize) {
    EXPECT_EQ(paint_daubs_rank(8), 50);
    EXPECT_EQ(paint_daubs_rank(2), 2);
    EXPECT_EQ(paint_daubs_rank(1), 0);
    EXPECT_EQ(paint_daubs_rank(50), 1999);
}

// A grey buffer of varied levels (alpha 1): its straight channel equals the level.
std::vector<float> grey_buffer(int32_t w, int32_t h, std::vector<int32_t>& levels) {
    // levels is an output: it is resized and filled here, and the callers look their expected
    // values up in it. With alpha 1, premultiplied and straight values are equal, so no division
    // comes between the two.
    levels.resize(size_t(w) * size_t(h));
    std::vector<float> px(levels.size() * 4);
    for (size_t i = 0; i < levels.size(); ++i) {
        // The pattern jumps by 97 modulo 256 along a row: level 0 is 11 and level 1 is 108. At
        // width 13 the second row starts at (13 × 97 + 31 + 11) mod 256 = 23. Neighbours differ,
        // so a wrong rank or a shifted window shows up.
        levels[i] = int32_t((i * 97 + (i / size_t(w)) * 31 + 11) % 256);
        const float v = float(levels[i]) / 255.f;
        px[4 * i] = px[4 * i + 1] = px[4 * i + 2] = v;
        px[4 * i + 3] = 1.f;
    }
    return px;
}

// Size 2: the third smallest of the pixel, its left, upper and upper-left neighbours; size
// 1 with sharpness 40: the plane plus ten times its Laplacian, the shift flooring.
TEST(PaintDaubs, SizeTwoWindowAndSizeOneSharpening) {
    const int32_t w = 13, h = 9;
    std::vector<int32_t> lv;
    const std::vector<float> px = grey_buffer(w, h, lv);
    // Coordinates are clamped, so the edge pixels repeat outwards: L(−1, y) is L(0, y). The filter
    // has to treat its borders the same way for the edge pixels to match.
    const auto L = [&](int32_t x, int32_t y) { return lv[size_t(std::clamp(y, 0, h - 1) * w + std::clamp(x, 0, w - 1))]; };
    const Rect r{0, 0, w, h};
    const std::vector<float> ranked = apply_paint_daubs(GalleryBuffer{px, r}, 2, 0);
    const std::vector<float> sharp = apply_paint_daubs(GalleryBuffer{px, r}, 1, 40);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            std::array<int32_t, 4> win = {L(x, y), L(x - 1, y), L(x, y - 1), L(x - 1, y - 1)};
            std::sort(win.begin(), win.end());
            const size_t i = size_t(y * w + x);
            // Index 2 of the four sorted values is the rank that paint_daubs_rank gives for size
            // 2.
            EXPECT_EQ(std::lround(ranked[4 * i] * 255.f), win[2]) << x << "," << y;
            const int32_t b = L(x, y), s = L(x - 1, y) + L(x + 1, y) + L(x, y - 1) + L(x, y + 1);
            // With b = 100 and s = 396 this is 4 × 40 + 1 = 161, and 161 / 4 = 40 gives 140. With
            // s = 404 it is −159. A plain C++ division would truncate that to −39, so the next
            // line computes the floor, −40, and the result is 60.
            const int32_t lap = (4 * b - s) * 40 + 1;
            const int32_t floor_div4 = lap >= 0 ? lap / 4 : -((-lap + 3) / 4);
            EXPECT_EQ(std::lround(sharp[4 * i + 1] * 255.f), std::clamp(b + floor_div4, 0, 255)) << x << "," << y;
        }
}

// Passes are 4 minus the detail, so more detail means less smoothing. Detail 0 does not give four
// passes but falls back to three.
TEST(PaletteKnife, PassesOfTheStrokeDetail) {
    EXPECT_EQ(palette_knife_passes(1), 3u);
    EXPECT_EQ(palette_knife_passes(2), 2u);
    EXPECT_EQ(palette_knife_passes(3), 1u);
    EXPECT_EQ(palette_knife_passes(0), 3u);
}

TEST(PaletteKnife, ModeTakesTheSmallestOfTiedValues) {
    // One row. Window 3 (one before, one after): a plain majority. Window 2 (the pixel and
    // the one before): 5 9 at x = 2 ties, and 5 wins.
    const std::vector<uint8_t> row = {5, 5, 9, 9, 9, 5};
    // The window is clamped at the ends: at x = 5 it sees 9 5 5, the last 5 counted twice, so 5
    // stays. Without the repeated edge, 9 and 5 would tie.
    EXPECT_EQ(mode_filter_u8(row, 6, 1, 3), (std::vector<uint8_t>{5, 5, 9, 9, 9, 5}));
    EXPECT_EQ(mode_filter_u8(row, 6, 1, 2), (std::vector<uint8_t>{5, 5, 5, 9, 9, 5}));
    EXPECT_EQ(mode_filter_u8(row, 6, 1, 1), row);
    // Leaving the mode forces a rescan: 7 7 1 2 3 with window 2 gives 7 7 1 1 2.
    const std::vector<uint8_t> rescan = {7, 7, 1, 2, 3};
    EXPECT_EQ(mode_filter_u8(rescan, 5, 1, 2), (std::vector<uint8_t>{7, 7, 1, 1, 2}));
}

// Size 1 keeps each grey pixel; softness 10 leaves the plain mean of it and its four
// neighbours (divisor 5), softness 1 weights the centre 10 of 14.
TEST(PaletteKnife, SoftnessWeightsOfSizeOne) {
    const int32_t w = 11, h = 7;
    std::vector<int32_t> lv;
    const std::vector<float> px = grey_buffer(w, h, lv);
    const auto L = [&](int32_t x, int32_t y) { return lv[size_t(std::clamp(y, 0, h - 1) * w + std::clamp(x, 0, w - 1))]; };
    const Rect r{0, 0, w, h};
    for (uint32_t s : {0u, 1u, 10u}) {
        // A window of one pixel makes the mode and the mean the pixel itself, whatever the number
        // of passes, so the softening is tested alone.
        const std::vector<float> out = apply_palette_knife(GalleryBuffer{px, r}, 1, 2, s);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const int32_t n4 = L(x - 1, y) + L(x + 1, y) + L(x, y - 1) + L(x, y + 1);
                // Softness 0 means no softening at all and not a weight of 11 in 15, so it needs
                // its own branch. For s = 1, neighbours summing to 400 and a centre of 50 give
                // (400 + 500) / 14 = 64, the fraction dropped.
                const int32_t want = s == 0 ? L(x, y) : (n4 + int32_t(11 - s) * L(x, y)) / int32_t(15 - s);
                EXPECT_EQ(std::lround(out[4 * size_t(y * w + x) + 2] * 255.f), want) << s << " " << x << "," << y;
            }
    }
}

// On a flat layer the highlight is radial around W's centre: white there at full
// strength, falling off outward, and the colour unchanged beyond the radius.
TEST(PlasticWrap, FlatLayerGetsARadialHighlightAtTheWorkCentre) {
    testing::ensure_gallery_engine();
    const TileMap flat = testing::flat_layer(60, 60, {0.2f, 0.4f, 0.6f, 1.f});
    // The selection sets the work rectangle: columns 20 to 49 and rows 10 to 39 give 30 × 30, with
    // its centre at (20 + 15, 10 + 15).
    MaskTiles mask;
    for (int32_t y = 10; y < 40; ++y)
        for (int32_t x = 20; x < 50; ++x) mask.write_value(x, y, 1.f);
    ApplyOpResult out = apply_op("filter.artistic.plastic_wrap", flat, &mask,
                                 {{"highlight", 20.f}, {"detail", 15.f}, {"smoothness", 1.f}}, testing::canvas_of(60, 60));
    ASSERT_TRUE(out.ok());
    // W = (20, 10, 30, 30): centre (35, 25), radius 15.
    EXPECT_EQ(testing::straight_rgb(out->read_pixel(35, 25)), (std::array<int32_t, 3>{255, 255, 255}));
    const auto brightness = [&](int32_t x, int32_t y) {
        const auto c = testing::straight_rgb(out->read_pixel(x, y));
        return c[0] + c[1] + c[2];
    };
    // The octagonal distance is the same in the four directions.
    for (int32_t d = 1; d < 15; ++d) {
        EXPECT_EQ(brightness(35 + d, 25), brightness(35 - d, 25)) << d;
        EXPECT_EQ(brightness(35, 25 + d), brightness(35 + d, 25)) << d;
        EXPECT_EQ(brightness(35, 25 - d), brightness(35 + d, 25)) << d;
    }
    for (int32_t d = 1; d < 8; ++d) EXPECT_LT(brightness(35 + d, 25), brightness(35 + d - 1, 25)) << d;
    // This corner is 14 pixels from the centre on both axes, beyond the radius of 15 although it
    // is selected. Its colour is the layer's own: 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153.
    EXPECT_EQ(testing::straight_rgb(out->read_pixel(21, 11)), (std::array<int32_t, 3>{51, 102, 153}));
}

TEST(DryBrush, WindowsAndRanksOfTheSettings) {
    // The arguments are size, detail and texture. lo and hi are ranks counted from 0 in the sorted
    // window; for a window of 5 × 5, 59 div 10 − 1 = 4 and 209 div 10 − 1 = 19.
    const DryBrushWindows fine = dry_brush_windows(0, 10, 1);
    EXPECT_EQ(fine.tone, 5);
    EXPECT_EQ(fine.paint, 5);
    EXPECT_EQ(fine.lo, 4);   // (2 × 25 + 9) div 10 − 1
    EXPECT_EQ(fine.hi, 19);  // (8 × 25 + 9) div 10 − 1
    const DryBrushWindows extremes = dry_brush_windows(10, 0, 3);
    EXPECT_EQ(extremes.tone, 15);
    EXPECT_EQ(extremes.paint, 15);
    // Texture 3 takes the two ends of the sorted window: rank 0 is the minimum and 15 × 15 − 1 =
    // 224 the maximum.
    EXPECT_EQ(extremes.lo, 0);
    EXPECT_EQ(extremes.hi, 224);
}

// Texture 3 takes each channel's window maximum or minimum, never a value between.
TEST(DryBrush, TextureThreeTakesTheWindowsExtremes) {
    const int32_t w = 23, h = 17;
    const Rect r{4, -3, w, h};
    // The picture is made at the same origin as the rectangle, (4, −3), so the dense copy covers
    // it exactly and also exercises a negative row.
    const std::vector<float> in = testing::dense_of(testing::gallery_test_picture(w, h, 4, -3), r);
    const std::vector<float> out = apply_dry_brush(GalleryBuffer{in, r}, 2, 10, 3);
    // Returns a channel as a straight byte: the buffer is premultiplied, so the division by the
    // pixel's own alpha has to happen before any values are compared. Coordinates are local to the
    // buffer and clamped at its edges.
    const auto level = [&](int32_t x, int32_t y, size_t c) {
        const float* p = in.data() + 4 * size_t(std::clamp(y, 0, h - 1) * w + std::clamp(x, 0, w - 1));
        return straight_byte(p[c], p[3]);
    };
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const float* p = out.data() + 4 * size_t(y * w + x);
            if (!(p[3] > 0.f)) continue;
            // Each channel is checked on its own, so a pixel may take the maximum in one channel
            // and the minimum in another. The loops from −2 to 2 are the 5 × 5 window expected for
            // size 2 with detail 10.
            for (size_t c = 0; c < 3; ++c) {
                int32_t lo = 255, hi = 0;
                for (int32_t j = -2; j <= 2; ++j)
                    for (int32_t i = -2; i <= 2; ++i) lo = std::min(lo, level(x + i, y + j, c)), hi = std::max(hi, level(x + i, y + j, c));
                const int32_t got = straight_byte(p[c], p[3]);
                ASSERT_TRUE(got == lo || got == hi) << x << "," << y << " " << got << " " << lo << " " << hi;
            }
        }
}

TEST(FlatLayers, DryBrushKeepsThemAndSpongeKeepsGreyGrey) {
    testing::ensure_gallery_engine();
    // The layer is about half transparent, so the check also covers the way through premultiplied
    // values and back to 200, 100 and 50.
    const TileMap flat = testing::flat_layer(40, 30, {200.f / 255.f, 100.f / 255.f, 50.f / 255.f, 128.f / 255.f});
    ApplyOpResult dry = apply_op("filter.artistic.dry_brush", flat, nullptr, {{"size", 6.f}, {"detail", 3.f}, {"texture", 2.f}},
                                 testing::canvas_of(40, 30));
    ASSERT_TRUE(dry.ok());
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x)
            ASSERT_EQ(testing::straight_rgb(dry->read_pixel(x, y)), (std::array<int32_t, 3>{200, 100, 50}));
    // 0.5 × 255 = 127.5 rounds to byte 128, the level that the varied count below compares with.
    // The sponge has to move some pixels off it while keeping the three channels equal.
    const TileMap grey = testing::flat_layer(40, 30, {0.5f, 0.5f, 0.5f, 1.f});
    ApplyOpResult sponge = apply_op("filter.artistic.sponge", grey, nullptr,
                                    {{"brush_size", 5.f}, {"definition", 20.f}, {"smoothness", 3.f}}, testing::canvas_of(40, 30));
    ASSERT_TRUE(sponge.ok());
    int varied = 0;
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x) {
            const auto c = testing::straight_rgb(sponge->read_pixel(x, y));
            ASSERT_TRUE(c[0] == c[1] && c[1] == c[2]) << x << "," << y;
            varied += c[0] != 128;
        }
    EXPECT_GT(varied, 0);
}

// Sponge changes only the work rectangle (the selection's box); outside it every byte stays.
TEST(Sponge, LeavesPixelsOutsideTheWorkRectangle) {
    testing::ensure_gallery_engine();
    const TileMap tiles = testing::gallery_test_picture(50, 40);
    MaskTiles mask;
    for (int32_t y = 5; y < 25; ++y)
        for (int32_t x = 10; x < 35; ++x) mask.write_value(x, y, 1.f);
    ApplyOpResult out = apply_op("filter.artistic.sponge", tiles, &mask,
                                 {{"brush_size", 2.f}, {"definition", 10.f}, {"smoothness", 2.f}}, testing::canvas_of(50, 40));
    ASSERT_TRUE(out.ok());
    int changed = 0;
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 50; ++x) {
            // Outside the box the floats are compared by their bits, so those pixels may not even
            // pass through a conversion to bytes and back. Inside it, one changed pixel is enough.
            const Rgba a = tiles.read_pixel(x, y), b = out->read_pixel(x, y);
            const bool inside = x >= 10 && x < 35 && y >= 5 && y < 25;
            if (inside) {
                changed += std::memcmp(&a, &b, sizeof a) != 0;
            } else {
                ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << x << "," << y;
            }
        }
    EXPECT_GT(changed, 0);
}

TEST(Sponge, NoiseFieldIsStandardisedAndSeeded) {
    // Equal arguments have to give an identical field, compared float by float, and a different
    // last argument, the seed, another one.
    const std::vector<float> a = sponge_noise_field(37, 23, 2.5f, 21), b = sponge_noise_field(37, 23, 2.5f, 21);
    const std::vector<float> c = sponge_noise_field(37, 23, 2.5f, 22);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    double sum = 0.0, squares = 0.0;
    for (float v : a) sum += v, squares += double(v) * v;
    EXPECT_NEAR(sum / double(a.size()), 0.0, 1e-5);
    // As the mean is 0, the mean of the squares is the variance, so this asks for unit variance
    // over the 37 × 23 = 851 samples.
    EXPECT_NEAR(squares / double(a.size()), 1.0, 1e-4);
    // A single sample has no variance, so scaling by its deviation would divide 0 by 0. The
    // expected field is a plain 0.
    EXPECT_EQ(sponge_noise_field(1, 1, 0.f, 5), std::vector<float>{0.f});
}

TEST(RoughPastels, ReliefZeroLeavesEveryPixel) {
    testing::ensure_gallery_engine();
    const TileMap tiles = testing::gallery_test_picture(48, 40);
    // A short and a long stroke are both tried: with relief 0 neither the stroke settings nor the
    // texture and light may show.
    for (const ParamMap& params : {ParamMap{{"length", 6.f}, {"detail", 4.f}, {"relief", 0.f}, {"texture", 1.f}},
                                   ParamMap{{"length", 40.f}, {"detail", 20.f}, {"relief", 0.f}, {"light", 5.f}}}) {
        ApplyOpResult out = apply_op("filter.artistic.rough_pastels", tiles, nullptr, params, testing::canvas_of(48, 40));
        ASSERT_TRUE(out.ok());
        for (int32_t y = 0; y < 40; ++y)
            for (int32_t x = 0; x < 48; ++x) {
                const Rgba a = tiles.read_pixel(x, y), b = out->read_pixel(x, y);
                // Pixels are compared as bytes, which allows for a difference in the last float
                // bits. Colour is compared only where alpha is above 0, since the colour of a
                // clear pixel is not meant to survive.
                ASSERT_EQ(to_byte(a.a), to_byte(b.a));
                if (a.a > 0.f) {
                    ASSERT_EQ(to_byte(a.r), to_byte(b.r)) << x << "," << y;
                    ASSERT_EQ(to_byte(a.g), to_byte(b.g));
                    ASSERT_EQ(to_byte(a.b), to_byte(b.b));
                }
            }
    }
}

TEST(Underpainting, FlatLayerKeepsItsColour) {
    testing::ensure_gallery_engine();
    const TileMap flat = testing::flat_layer(50, 40, {30.f / 255.f, 160.f / 255.f, 240.f / 255.f, 200.f / 255.f});
    // Texture, scaling, relief and light are left out of the map, so the flat colour has to
    // survive their defaults too.
    ApplyOpResult out = apply_op("filter.artistic.underpainting", flat, nullptr, {{"brush", 10.f}, {"coverage", 0.f}},
                                 testing::canvas_of(50, 40));
    ASSERT_TRUE(out.ok());
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 50; ++x)
            ASSERT_EQ(testing::straight_rgb(out->read_pixel(x, y)), (std::array<int32_t, 3>{30, 160, 240})) << x << "," << y;
}

// A window of mostly dark sums with a few bright ones has its mean above its median (flag
// 0); mostly bright with a few dark ones, the median above the mean (flag 1).
TEST(Underpainting, SkewFlagsCompareMedianAndMean) {
    const int32_t w = 3, h = 3;
    // Index 4 is the centre of the 3 × 3 field, where the window covers all nine sums without
    // clamping. The dark set adds up to 260, a mean of 28.9 over a median of 10. The bright set
    // adds up to 6120, a mean of 680 under a median of 700.
    std::vector<uint16_t> dark = {10, 10, 10, 10, 10, 10, 10, 90, 100};
    std::vector<uint16_t> bright = {700, 700, 700, 700, 700, 700, 700, 600, 620};
    EXPECT_EQ(brightness_skew_flags(dark, w, h, 3)[4], 0);
    EXPECT_EQ(brightness_skew_flags(bright, w, h, 3)[4], 1);
    // Equal sums: the median equals the mean, flag 0.
    EXPECT_EQ(brightness_skew_flags(std::vector<uint16_t>(9, 300), w, h, 3)[4], 0);
    // Percentiles: flag 1 picks about the 80th, flag 0 about the 20th of the window.
    const std::vector<uint8_t> channel = {10, 20, 30, 40, 50, 60, 70, 80, 90};
    EXPECT_EQ(picked_channel_percentiles(channel, std::vector<uint8_t>(9, 1), w, h, 3)[4], 70.f);  // rank 6
    EXPECT_EQ(picked_channel_percentiles(channel, std::vector<uint8_t>(9, 0), w, h, 3)[4], 10.f);  // rank 0
}

TEST(FilmGrain, SharesLevelsAndTheEmptySelection) {
    // The shares are in ten-thousandths of the counted pixels. From area 0 to area 20 both fall by
    // 5500, so a larger area starts the highlight at darker values.
    EXPECT_EQ(film_grain_shares(0).lower, 6000.0);
    EXPECT_EQ(film_grain_shares(0).upper, 9500.0);
    EXPECT_EQ(film_grain_shares(20).lower, 500.0);
    EXPECT_EQ(film_grain_shares(20).upper, 4000.0);
    uint64_t bins[256] = {};
    // No counted pixel: lower 255, upper 0, and every value gets no highlight.
    const FilmGrainLevels none = film_grain_levels(bins, 0, film_grain_shares(0));
    EXPECT_EQ(none.lower, 255u);
    EXPECT_EQ(none.upper, 0u);
    for (double v : {0.0, 128.0, 255.0}) EXPECT_EQ(film_grain_highlight(v, none), 0.0);
    // Ten pixels at 10 … 100: 60 % reached after the sixth (60), 95 % at the tenth (100).
    for (int v = 10; v <= 100; v += 10) ++bins[v];
    const FilmGrainLevels ten = film_grain_levels(bins, 10, film_grain_shares(0));
    EXPECT_EQ(ten.lower, 70u);  // 6 × 10000 > 10 × 6000 is false at 60
    // At 90 nine pixels are counted, and 9 × 10000 = 90000 is not above 10 × 9500 = 95000, so the
    // upper level has to wait for the tenth pixel at 100.
    EXPECT_EQ(ten.upper, 100u);
    EXPECT_EQ(film_grain_highlight(85.0, ten), 128.0);  // floor(15 × 255 / 30 + 0.5)
}

// A mask covering nothing in the buffer gives no highlight; with grain 0 every pixel keeps
// its value.
TEST(FilmGrain, NoSelectedPixelMeansNoHighlight) {
    const Rect r{0, 0, 30, 20};
    const std::vector<float> in = testing::dense_of(testing::gallery_test_picture(30, 20), r);
    MaskTiles elsewhere;
    // The one selected pixel lies far outside the 30 × 20 buffer, so the mask exists but no buffer
    // pixel counts. Intensity is 10, so a highlight computed by mistake would show.
    elsewhere.write_value(500, 500, 1.f);
    const std::vector<float> out = apply_film_grain(GalleryBuffer{in, r}, &elsewhere, 0.0, 0.0, 10.0);
    for (size_t i = 0; i < in.size(); i += 4) {
        const float a = in[i + 3];
        const Rgb8i c = {straight_byte(in[i], a), straight_byte(in[i + 1], a), straight_byte(in[i + 2], a)};
        // The expected colour is the pixel sent through replace_hsv_value at its own value, not
        // the pixel itself, because the integer conversion may shift a channel by rounding.
        const Rgb8i want = replace_hsv_value(c, uint32_t(std::max({c[0], c[1], c[2]})));
        for (size_t k = 0; k < 3; ++k) ASSERT_EQ(straight_byte(out[i + k], a), want[k]) << i / 4;
    }
}

// Only selected pixels count: the selected part of a run with a selection equals a run on
// that part alone; every unselected pixel keeps its bytes.
TEST(FilmGrain, CountsOnlySelectedPixelsAndKeepsTheRest) {
    testing::ensure_gallery_engine();
    const TileMap tiles = testing::gallery_test_picture(64, 40);
    MaskTiles mask;
    const Rect sel{8, 5, 30, 20};
    for (int32_t y = sel.y; y < sel.y + sel.height; ++y)
        for (int32_t x = sel.x; x < sel.x + sel.width; ++x) mask.write_value(x, y, 1.f);
    const ParamMap params{{"grain", 6.f}, {"area", 8.f}, {"intensity", 10.f}};
    ApplyOpResult with = apply_op("filter.artistic.film_grain", tiles, &mask, params, testing::canvas_of(64, 40));
    ASSERT_TRUE(with.ok());
    const std::vector<float> part = testing::dense_of(tiles, sel);
    // The cut-out keeps its document rectangle, so grain that depends on position falls on the
    // same pixels in both runs. The three numbers repeat grain, area and intensity from the map
    // above and have to change with it.
    const std::vector<float> alone = apply_film_grain(GalleryBuffer{part, sel}, nullptr, 6.0, 8.0, 10.0);
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            const Rgba p = with->read_pixel(x, y);
            if (sel.contains(x, y)) {
                const float* q = alone.data() + 4 * size_t((y - sel.y) * sel.width + (x - sel.x));
                // Clear pixels are skipped here, since they have no colour to compare.
                if (!(q[3] > 0.f)) continue;
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(testing::straight_rgb(p)[size_t(c)], straight_byte(q[c], q[3])) << x << "," << y;
            } else {
                const Rgba in = tiles.read_pixel(x, y);
                ASSERT_EQ(std::memcmp(&p, &in, sizeof p), 0) << x << "," << y;
            }
        }
}

TEST(SmudgeStick, AreaTwentyShares) {
    // The shares at area 20 come from a subtraction such as 0.6 − 0.55, which is not exact in
    // binary, so a tolerance is needed. At area 0 nothing is subtracted and the constants match
    // exactly.
    EXPECT_NEAR(smudge_shares(20).lo, 0.05, 1e-12);
    EXPECT_NEAR(smudge_shares(20).hi, 0.4, 1e-12);
    EXPECT_EQ(smudge_shares(0).lo, 0.6);
    EXPECT_EQ(smudge_shares(0).hi, 0.95);
}

// On a flat layer r is 0: the intensity changes nothing, the value drops to 0.8 × v plus the
// noise highlight, grey stays grey; pixels outside W keep their bytes.
TEST(SmudgeStick, FlatLayerDarkensByAFifthPlusTheHighlight) {
    testing::ensure_gallery_engine();
    const TileMap flat = testing::flat_layer(50, 40, {200.f / 255.f, 200.f / 255.f, 200.f / 255.f, 1.f});
    MaskTiles mask;
    for (int32_t y = 4; y < 30; ++y)
        for (int32_t x = 6; x < 40; ++x) mask.write_value(x, y, 1.f);
    // The lambda returns a TileMap, so it has to use EXPECT_TRUE: ASSERT_TRUE contains a bare
    // return, which does not compile in a function with a result.
    const auto run = [&](float intensity) {
        ApplyOpResult out = apply_op("filter.artistic.smudge_stick", flat, &mask,
                                     {{"stroke_length", 3.f}, {"area", 5.f}, {"intensity", intensity}}, testing::canvas_of(50, 40));
        EXPECT_TRUE(out.ok());
        return std::move(out.value());
    };
    const TileMap a = run(0.f), b = run(10.f);
    EXPECT_TRUE(testing::same_pixels(a, b));
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 50; ++x) {
            const auto c = testing::straight_rgb(a.read_pixel(x, y));
            if (x >= 6 && x < 40 && y >= 4 && y < 30) {
                ASSERT_TRUE(c[0] == c[1] && c[1] == c[2]);
                // 0.8 × 200 = 160 is the floor, and the highlight can only add to it.
                ASSERT_GE(c[0], 160) << x << "," << y;
            } else {
                ASSERT_EQ(c, (std::array<int32_t, 3>{200, 200, 200})) << x << "," << y;
            }
        }
}

TEST(Cutout, LevelsAndThresholds) {
    // The first argument is the sum of the three channels, not a grey level. Three levels have a
    // step of floor(256 / 3 + 0.5) = 85, and 255 / 85 = 3 would be a fourth level, so the result
    // is capped at 2.
    EXPECT_EQ(cutout_level(765, 3), 2u);  // grey 255 with three levels
    EXPECT_EQ(cutout_level(3 * 127, 2), 0u);
    EXPECT_EQ(cutout_level(3 * 128, 2), 1u);  // two levels split at 128
    EXPECT_EQ(cutout_level_step(8), 32u);
    EXPECT_EQ(cutout_level(3 * 255, 8), 7u);
    EXPECT_EQ(cutout_level(3 * 224 - 3, 8), 6u);  // ceil(669 / 3) = 223, div 32 = 6
    EXPECT_EQ(cutout_level(3 * 224 - 2, 8), 7u);  // the mean rounds up: ceil(670 / 3) = 224
    // Below simplicity 4, negative values included, the threshold stays at 5.5² = 30.25. From 4 on
    // it is (2^(s − 1) + 0.5)², with s held at 8: 4 gives 8.5² and 20 gives the same as 8. The
    // half keeps the limit between whole pixel counts.
    for (int32_t s : {-3, 0, 1, 2, 3}) EXPECT_EQ(cutout_merge_threshold(s), 30.25);
    EXPECT_EQ(cutout_merge_threshold(4), 8.5 * 8.5);
    EXPECT_EQ(cutout_merge_threshold(8), 128.5 * 128.5);
    EXPECT_EQ(cutout_merge_threshold(20), 128.5 * 128.5);
}

TEST(Cutout, FlatLayerKeepsItsColour) {
    testing::ensure_gallery_engine();
    // Whatever regions are formed and merged, their mean is this one colour, and smoothing
    // averages equal values. The alpha of 0.75 adds the division by alpha to the check.
    const TileMap flat = testing::flat_layer(30, 20, {90.f / 255.f, 140.f / 255.f, 10.f / 255.f, 0.75f});
    ApplyOpResult out = apply_op("filter.artistic.cutout", flat, nullptr, {{"levels", 5.f}, {"simplicity", 6.f}},
                                 testing::canvas_of(30, 20));
    ASSERT_TRUE(out.ok());
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 30; ++x)
            ASSERT_EQ(testing::straight_rgb(out->read_pixel(x, y)), (std::array<int32_t, 3>{90, 140, 10})) << x << "," << y;
}

// A dark strip along the top edge (where bridging neither grows nor shrinks it) of 30
// pixels merges into the light ground below a simplicity of 4; one of 31 stays its own.
TEST(Cutout, BelowSimplicityFourThirtyPixelsMergeAndThirtyOneStay) {
    const int32_t w = 40, h = 12;
    // The limit of 30.25 falls between the two lengths: an area of 30 is not above it and merges,
    // 31 is above it and stays. Simplicities 0 and 3 share that limit.
    for (int32_t strip : {30, 31}) {
        std::vector<float> px(size_t(w * h) * 4);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                // With three levels and a step of 85, level 20 falls in tone 0 and level 200 in
                // tone 2, so strip and ground start as separate regions.
                const float v = y == 0 && x < strip ? 20.f / 255.f : 200.f / 255.f;
                float* p = px.data() + 4 * size_t(y * w + x);
                p[0] = p[1] = p[2] = v;
                p[3] = 1.f;
            }
        for (int32_t simplicity : {0, 3}) {
            const std::vector<float> out = apply_cutout(GalleryBuffer{px, {0, 0, w, h}}, 3, simplicity);
            // Red at (10, 0), in the strip, and at (10, 5), in the ground well away from it.
            const float top = out[4 * 10], middle = out[4 * size_t(5 * w + 10)];
            if (strip == 30) {
                EXPECT_EQ(top, middle) << simplicity;
            } else {
                // The strip does not stay at 20. Its 32 borders to the ground each add a light
                // neighbour at half weight, so its mean is (31 × 20 + 16 × 200) / 47, about 81.
                // Smoothing with the row below lifts that to (5 × 81 + 200) / 6, about 101, so the
                // bound of 150 leaves room.
                EXPECT_LT(top * 255.f, 150.f) << simplicity;
                EXPECT_GT(middle * 255.f, 180.f) << simplicity;
            }
        }
    }
}

// Two small regions of one pixel-row strip each border both sides equally: the larger label
// (the one met later in row order) takes the small region.
TEST(Cutout, EqualBordersGoToTheLargerLabel) {
    // Rows 0 … 5 of 20 columns: left half level 1 (grey 128), right half level 2 (grey
    // 230), with a dark 2 × 1 notch on row 2 straddling the middle (columns 9 and 10).
    const int32_t w = 20, h = 8;
    std::vector<float> px(size_t(w * h) * 4);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            float v = x < 10 ? 128.f : 230.f;
            // Bridging gives the two pixels above the notch its tone as well, because both lie
            // over an equal dark pair. The region becomes 2 × 2 and borders each half along four
            // pixel edges, which makes the tie exact.
            if (y == 2 && (x == 9 || x == 10)) v = 10.f;
            float* p = px.data() + 4 * size_t(y * w + x);
            p[0] = p[1] = p[2] = v / 255.f;
            p[3] = 1.f;
        }
    const std::vector<float> out = apply_cutout(GalleryBuffer{px, {0, 0, w, h}}, 3, 0);
    // The notch joins the right (later, larger label) region: its pixels get the right
    // region's colour, not the left one's.
    const auto at = [&](int32_t x, int32_t y) { return std::lround(out[4 * size_t(y * w + x)] * 255.f); };
    // Joined to the right, the region has a mean near 213, and smoothing with the left half brings
    // (9, 2) down to about 189. The left half's own colour is 128, so a bound of 160 tells the two
    // outcomes apart.
    EXPECT_GT(at(9, 2), 160);
    EXPECT_GT(at(10, 2), 180);
    EXPECT_LT(at(3, 3), 140);
}

TEST(PaintDaubs, SameInsideARectangleSelectionAsWithout) {
    testing::ensure_gallery_engine();
    const TileMap tiles = testing::gallery_test_picture(80, 60);
    // The window of size 9 reaches past the edge of this selection. For the two runs to agree up
    // to that edge, the filter has to read the real pixels outside it instead of repeating the
    // selection's border.
    MaskTiles mask;
    for (int32_t y = 12; y < 47; ++y)
        for (int32_t x = 20; x < 61; ++x) mask.write_value(x, y, 1.f);
    const ParamMap params{{"size", 9.f}, {"sharpness", 12.f}};
    ApplyOpResult with = apply_op("filter.artistic.paint_daubs", tiles, &mask, params, testing::canvas_of(80, 60));
    ApplyOpResult without = apply_op("filter.artistic.paint_daubs", tiles, nullptr, params, testing::canvas_of(80, 60));
    ASSERT_TRUE(with.ok() && without.ok());
    for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 0; x < 80; ++x) {
            const bool inside = x >= 20 && x < 61 && y >= 12 && y < 47;
            // Inside the selection the reference is the run without a mask; outside it, the
            // untouched source.
            const Rgba p = with->read_pixel(x, y), q = inside ? without->read_pixel(x, y) : tiles.read_pixel(x, y);
            // The blend through a full selection may move the last float bit; the bytes agree.
            ASSERT_EQ(testing::straight_rgb(p), testing::straight_rgb(q)) << x << "," << y;
            ASSERT_EQ(to_byte(p.a), to_byte(q.a)) << x << "," << y;
        }
}

// Film Grain (intensity 0, so the levels drop out) hashes document positions only: a
// 512² and a 1024² canvas give the same pixels.
TEST(FilmGrain, PixelsDoNotDependOnTheCanvas) {
    testing::ensure_gallery_engine();
    // The bit comparison below also needs the two inputs to agree in their first 512 × 512 pixels,
    // so the test picture's pixels have to depend on position and not on the picture's size.
    const TileMap small = testing::gallery_test_picture(512, 512);
    const TileMap large = testing::gallery_test_picture(1024, 1024);
    const ParamMap params{{"grain", 9.f}, {"area", 6.f}, {"intensity", 0.f}};
    ApplyOpResult a = apply_op("filter.artistic.film_grain", small, nullptr, params, testing::canvas_of(512, 512));
    ApplyOpResult b = apply_op("filter.artistic.film_grain", large, nullptr, params, testing::canvas_of(1024, 1024));
    ASSERT_TRUE(a.ok() && b.ok());
    for (int32_t y = 0; y < 512; ++y)
        for (int32_t x = 0; x < 512; ++x) {
            const Rgba p = a->read_pixel(x, y), q = b->read_pixel(x, y);
            ASSERT_EQ(std::memcmp(&p, &q, sizeof p), 0) << x << "," << y;
        }
}

}  // namespace
}  // namespace orvane
