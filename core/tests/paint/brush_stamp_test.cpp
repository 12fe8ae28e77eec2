// The stamper: the opacity ceiling and flow, the tip falloff, roundness, the Eraser and
// paint-behind rules, the selection's tiles, off-canvas dabs, and the toning rules.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>

#include "paint/brush_stamp.h"
#include "paint/paint_fixtures.h"
#include "paint/tone_dabs.h"
#include "pixels/blend/pixel_compositing.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using testing::only_layer;
using testing::paint_doc;
using testing::pixel;

// A hard blue brush of radius 20. build_up is on because several tests add the same point again
// and need each repeat to lay a dab.
BrushParams big_brush(float opacity, float flow) {
    BrushParams p;
    p.size = 40.f;
    p.hardness = 1.f;
    p.opacity = opacity;
    p.flow = flow;
    p.foreground = {0.f, 0.f, 1.f};
    p.dynamics.build_up = true;
    return p;
}

// Alpha at the dab centre after each of `dabs` dabs at one place.
std::vector<float> centre_alphas(BrushParams p, int dabs) {
    // The pixel is read in the middle of the stroke, with no finish(): dabs go into the document's
    // layer as they are laid.
    Document doc = paint_doc(64, 64);
    auto s = BrushStroke::begin(doc, only_layer(doc), p, {32.f, 32.f, 1.f});
    EXPECT_TRUE(s.ok());
    std::vector<float> out{pixel(doc, 32, 32).a};
    // Starts at 1 because begin() has already laid the first dab; three dabs are one begin and two
    // add_point calls.
    for (int i = 1; i < dabs; ++i) {
        EXPECT_TRUE(s->add_point(doc, {32.f, 32.f, 1.f}).ok());
        out.push_back(pixel(doc, 32, 32).a);
    }
    return out;
}

// Exact equality works because these values are sums of powers of two. With flow 0.5 the alpha
// after n dabs is 1 - 0.5^n; with opacity 0.5 and flow 1 it is at the ceiling from the first dab.
TEST(BrushStamp, OpacityIsACeilingAndFlowBuildsTowardsIt) {
    EXPECT_EQ(centre_alphas(big_brush(0.5f, 1.f), 3), (std::vector<float>{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(centre_alphas(big_brush(1.f, 0.5f), 3), (std::vector<float>{0.5f, 0.75f, 0.875f}));
}

TEST(BrushStamp, HardnessZeroIsTheSmoothstepAndOneTheAntialiasedDisc) {
    // Coverage needs just the parameters and the dab, so the stroke is built by hand, without a
    // document or begin().
    BrushStroke s;
    s.params.hardness = 0.f;
    Dab dab;
    dab.size = 20.f;
    dab.x = 0.5f, dab.y = 0.5f;  // pixel (i, 0) lies i px from the centre
    // The range runs past the radius to cover the antialiased rim: at distance 10 the disc factor
    // is 0.5, at 11 it is 0.
    for (int i = 0; i <= 11; ++i) {
        const float d = float(i), R = 10.f;
        const float t = std::clamp(d / R, 0.f, 1.f);
        // The disc's edge times a smoothstep falling from the centre. At i = 5, t is 0.5, the disc
        // factor 1 and the falloff 1 - 0.25 * 2, so 0.5 is expected.
        const float want = std::clamp(R - d + 0.5f, 0.f, 1.f) * (1.f - t * t * (3.f - 2.f * t));
        EXPECT_FLOAT_EQ(dab_pixel_coverage(s, dab, i, 0), want) << i;
    }
    // Above the range on purpose: 2 must act as 1, which leaves the disc without falloff.
    s.params.hardness = 2.f;
    for (int i = 0; i <= 11; ++i)
        EXPECT_FLOAT_EQ(dab_pixel_coverage(s, dab, i, 0), std::clamp(10.f - float(i) + 0.5f, 0.f, 1.f)) << i;
}

TEST(BrushStamp, RoundnessIsHeldBetweenAHundredthAndOne) {
    BrushStroke s;
    Dab dab;
    dab.size = 20.f;
    dab.x = 0.5f, dab.y = 0.5f;
    // `one` keeps the default roundness, so comparing `two` with it also fixes that default at
    // full roundness.
    Dab flat = dab, hundredth = dab, two = dab, one = dab;
    flat.roundness = 0.f;
    hundredth.roundness = 0.01f;
    two.roundness = 2.f;
    // Steps along y, the axis that roundness squeezes on an unrotated dab; along x the pairs could
    // agree whatever the roundness.
    for (int j = 0; j < 12; ++j) {
        EXPECT_EQ(dab_pixel_coverage(s, flat, 0, j), dab_pixel_coverage(s, hundredth, 0, j)) << j;
        EXPECT_EQ(dab_pixel_coverage(s, two, 0, j), dab_pixel_coverage(s, one, 0, j)) << j;
    }
    EXPECT_EQ(dab_pixel_coverage(s, hundredth, 0, 1), 0.f);  // 0.01 wide: 1 px off is outside
}

TEST(BrushStamp, TheEraserKeepsColourChannels) {
    Document doc = paint_doc(64, 64);
    (*doc.layer_tiles_mut(only_layer(doc)))->write_pixel(32, 32, {0.2f, 0.4f, 0.6f, 1.f});
    BrushParams p = big_brush(1.f, 1.f);
    p.kind = BrushToolKind::Eraser;
    // The stroke is dropped at once, yet its first dab is already in the layer, so the pixel can
    // be read afterwards.
    ASSERT_TRUE(BrushStroke::begin(doc, only_layer(doc), p, {32.f, 32.f, 1.f}).ok());
    EXPECT_EQ(pixel(doc, 32, 32), (Rgba{0.2f, 0.4f, 0.6f, 0.f}));
}

TEST(BrushStamp, PaintBehindSparesOpaquePixels) {
    Document doc = paint_doc(64, 64);
    (*doc.layer_tiles_mut(only_layer(doc)))->write_pixel(32, 32, {0.2f, 0.4f, 0.6f, 1.f});
    BrushParams p = big_brush(1.f, 1.f);
    // The old pixel is laid over the paint: the opaque one at x = 32 hides it fully, while its
    // empty neighbour shows pure blue.
    p.paint_behind = true;
    ASSERT_TRUE(BrushStroke::begin(doc, only_layer(doc), p, {32.f, 32.f, 1.f}).ok());
    EXPECT_EQ(pixel(doc, 32, 32), (Rgba{0.2f, 0.4f, 0.6f, 1.f}));
    EXPECT_EQ(pixel(doc, 33, 32), (Rgba{0.f, 0.f, 1.f, 1.f}));
}

TEST(BrushStamp, NoTileOutsideTheSelectionsTilesIsCreated) {
    Document doc = paint_doc(512, 256);
    MaskTiles sel;
    sel.write_value(300, 10, 0.f);  // a selected tile whose value here is 0
    doc.selection = sel;
    BrushParams p = big_brush(1.f, 1.f);
    // The dab spans x from 236 to 276 and meets layer tiles 0 and 1, but the mask holds a tile
    // only where x = 300 lies. Missing mask tiles rule out whole layer tiles; the values inside a
    // mask tile then decide pixel by pixel.
    auto s = BrushStroke::begin(doc, only_layer(doc), p, {256.f, 100.f, 1.f});
    ASSERT_TRUE(s.ok());
    const TileMap& tiles = *doc.layers.back().tiles();
    EXPECT_FALSE(tiles.has_tile(0, 0));
    EXPECT_TRUE(tiles.has_tile(1, 0));  // created, its pixels keep their start values
    EXPECT_EQ(pixel(doc, 258, 100), (Rgba{}));
    // One snapshot for the one tile that was touched; the tile left out by the selection must not
    // add another.
    EXPECT_EQ(s->snapshots.size(), 1u);
}

// The dab is counted even though it paints nothing. The layer must stay without tiles and the
// stroke without snapshots, so a miss costs no memory in either.
TEST(BrushStamp, AnOffCanvasDabReturnsNothingAndStillCounts) {
    Document doc = paint_doc(64, 64);
    auto s = BrushStroke::begin(doc, only_layer(doc), big_brush(1.f, 1.f), {-100.f, -100.f, 1.f});
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s->dab_count, 1u);
    EXPECT_EQ(s->dirty_rect, (Rect{}));
    EXPECT_TRUE(doc.layers.back().tiles()->empty());
    EXPECT_TRUE(s->snapshots.empty());
}

TEST(BrushStamp, SampledTipsReadTheTipAndFlipMirrorsIt) {
    auto tip = std::make_shared<SampledBrush>();
    tip->width = 2, tip->height = 1, tip->tip = {1.f, 0.f};
    BrushStroke s;
    s.params.tip = tip;
    Dab dab;
    dab.size = 20.f;
    // Pixels 4 and 15 have their centres 5.5 px to either side of x = 10, and row 10 lies on the
    // centre line. A flip must therefore swap the two values exactly, not just roughly.
    dab.x = 10.f, dab.y = 10.5f;
    const float left = dab_pixel_coverage(s, dab, 4, 10), right = dab_pixel_coverage(s, dab, 15, 10);
    EXPECT_GT(left, right);
    dab.flip_x = true;
    EXPECT_EQ(dab_pixel_coverage(s, dab, 4, 10), right);
    EXPECT_EQ(dab_pixel_coverage(s, dab, 15, 10), left);
}

// The effects are switched on one at a time and off again before the next, so each value comes
// from a single effect on top of the plain coverage of 1.
TEST(BrushStamp, WetEdgesTextureAndDualBrushShapeTheCoverage) {
    BrushStroke s;
    Dab dab;
    dab.size = 20.f;
    dab.x = 0.5f, dab.y = 0.5f;
    const float plain = dab_pixel_coverage(s, dab, 0, 0);
    ASSERT_EQ(plain, 1.f);
    s.params.dynamics.wet_edges = true;
    EXPECT_FLOAT_EQ(dab_pixel_coverage(s, dab, 0, 0), 0.45f);  // the centre keeps 45 %
    EXPECT_FLOAT_EQ(dab_pixel_coverage(s, dab, 10, 0), 0.5f);  // the rim keeps all: c = 0.5 there
    s.params.dynamics.wet_edges = false;
    auto pattern = std::make_shared<Pattern>();
    pattern->width = 2, pattern->height = 1;
    pattern->pixels = {0.f, 0.f, 0.f, 1.f, 1.f, 1.f, 1.f, 1.f};  // black, white
    s.params.dynamics.texture = true;
    s.params.dynamics.pattern_texture = pattern;
    EXPECT_EQ(dab_pixel_coverage(s, dab, 0, 0), 0.f);   // black cell at depth 1
    EXPECT_EQ(dab_pixel_coverage(s, dab, 1, 0), 1.f);   // white cell
    EXPECT_EQ(dab_pixel_coverage(s, dab, -2, 0), 0.f);  // cells wrap from the origin
    s.params.dynamics.texture_mode = 2;                  // 2e with e = 0: nothing either
    EXPECT_EQ(dab_pixel_coverage(s, dab, 2, 0), 0.f);
    s.params.dynamics.texture = false;
    s.params.dynamics.dual = true;
    // The dual brush multiplies in a second shape: the centre is inside its radius of 2 and keeps
    // 1, while x = 5 is outside and drops to 0 although the main dab covers it.
    s.params.dynamics.dual_size = 4.f;  // one point at the centre, radius 2
    EXPECT_EQ(dab_pixel_coverage(s, dab, 0, 0), 1.f);
    EXPECT_EQ(dab_pixel_coverage(s, dab, 5, 0), 0.f);
}

TEST(BrushStamp, TheSameStrokeTwiceGivesTheSameBytes) {
    // Each call builds its own document and stroke, so random values drawn from anything that
    // outlives a stroke would make the second result differ.
    auto paint = [] {
        Document doc = paint_doc(300, 300);
        BrushParams p = big_brush(0.8f, 0.4f);
        p.hardness = 0.3f;
        p.dynamics.noise = true;
        p.dynamics.wet_edges = true;
        p.dynamics.shape = true;
        p.dynamics.size_jitter = 0.5f;
        p.dynamics.scattering = true;
        p.dynamics.scatter = 0.5f;
        p.dynamics.count = 3;
        p.dynamics.count_jitter = 1.f;
        p.dynamics.dual = true;
        p.dynamics.dual_count = 4;
        p.dynamics.dual_scatter = 0.3f;
        auto s = BrushStroke::begin(doc, only_layer(doc), p, {20.f, 20.f, 1.f});
        EXPECT_TRUE(s.ok());
        EXPECT_TRUE(s->add_point(doc, {280.f, 250.f, 0.7f}).ok());
        // finish() consumes the stroke, hence the move; s is not used after it.
        auto step = std::move(*s).finish(doc);
        EXPECT_TRUE(step.ok());
        // Returns a copy of the tiles, because the document ends with the lambda.
        return *doc.layers.back().tiles();
    };
    const TileMap a = paint(), b = paint();
    EXPECT_FALSE(a.empty());
    EXPECT_TRUE(testing::same_pixels(a, b));
}

// One soft dab of a colour on the 8-bit levels and one off them, in every blend mode, over
// a backdrop of partly covered, empty, opaque, level and off-level pixels: each painted pixel
// is its start pixel with the paint put over it at the coverage the stroke recorded.
TEST(BrushStamp, EveryModePaintsEachPixelAsThePerPixelBlend) {
    // Depends on x and y alone, so the comparison below can ask for the start pixel again after
    // the stroke has overwritten it. Dividing by 251 puts some channels off the 8-bit levels and a
    // few just above 1, as 255 / 251 is about 1.016.
    auto start_pixel = [](int32_t x, int32_t y) -> Rgba {
        const uint32_t h = uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u;
        const float div = (h >> 3) % 3 == 0 ? 251.f : 255.f;
        const float a = (x + y) % 7 == 0 ? 0.f : ((x * y) % 5 == 0 ? 1.f : float((h >> 5) % 256) / 255.f);
        return {float(h % 256) / div, float((h >> 8) % 256) / div, float((h >> 16) % 256) / div, a};
    };
    // The cast to BlendMode relies on the modes being numbered from 0 without gaps.
    for (int m = 0; m < kBlendModeCount; ++m) {
        for (const std::array<float, 3>& colour : {std::array<float, 3>{51.f / 255.f, 1.f, 200.f / 255.f},
                                                   std::array<float, 3>{0.3f, 0.71f, 0.05f}}) {
            Document doc = paint_doc(64, 64);
            TileMap& tiles = **doc.layer_tiles_mut(only_layer(doc));
            for (int32_t y = 0; y < 64; ++y)
                for (int32_t x = 0; x < 64; ++x) tiles.write_pixel(x, y, start_pixel(x, y));
            BrushParams p = big_brush(0.8f, 0.7f);
            p.hardness = 0.2f;
            p.blend_mode = BlendMode(m);
            p.paint_behind = m == 0 && colour[1] < 1.f;  // Normal with the off-level colour paints behind
            p.foreground = colour;
            // The centre is off the pixel grid, so coverage is not symmetric and a swapped or
            // shifted axis would show.
            auto s = BrushStroke::begin(doc, only_layer(doc), p, {31.3f, 30.6f, 1.f});
            ASSERT_TRUE(s.ok());
            const float* cov = s->coverage.tile(0, 0);
            ASSERT_NE(cov, nullptr);
            int painted = 0;
            for (int32_t y = 0; y < 64; ++y)
                for (int32_t x = 0; x < 64; ++x) {
                    // Rows are kTileSize apart in the coverage tile, even though the document is
                    // only 64 wide.
                    const float grown = cov[size_t(y) * kTileSize + size_t(x)];
                    Rgba want = start_pixel(x, y);
                    if (grown > 0.f) {
                        // The recorded coverage already includes flow; opacity is applied here,
                        // once. The paint is blended over the start pixel, not over an earlier
                        // result, which is what makes opacity a ceiling.
                        const Rgba paint{colour[0], colour[1], colour[2], grown * 0.8f};
                        if (p.paint_behind) {
                            // The roles are swapped for painting behind: the start pixel goes over
                            // the paint, and the result replaces it.
                            Rgba under = paint;
                            blend_pixel_over_unit(under, want, BlendMode::Normal);
                            want = under;
                        } else {
                            blend_pixel_over_unit(want, paint, p.blend_mode);
                        }
                        ++painted;
                    }
                    const Rgba got = pixel(doc, x, y);
                    // Compares bits, so even a difference in the last place or in the sign of a
                    // zero counts. The fatal form stops at the first bad pixel instead of
                    // reporting up to 4096 per case.
                    ASSERT_EQ(std::memcmp(&got, &want, sizeof(Rgba)), 0) << "mode " << m << " at " << x << ", " << y;
                }
            // Guards against an empty comparison: a disc of radius 20 covers about 1257 pixels, so
            // over 1000 must have been painted.
            EXPECT_GT(painted, 1000) << m;
        }
    }
}

TEST(ToneDabs, DodgeBurnAndSpongeValues) {
    EXPECT_FLOAT_EQ(dodge_burn_pixel({0.5f, 0.f, 0.5f, 1.f}, 1.f, true, 1, false).r, 0.75f);
    EXPECT_FLOAT_EQ(dodge_burn_pixel({0.5f, 0.f, 0.5f, 1.f}, 1.f, true, 1, false).g, 0.25f);
    // Burning leaves channels at 0 and 1 where they are, and alpha passes through unchanged.
    const Rgba burnt = dodge_burn_pixel({0.f, 1.f, 0.5f, 0.3f}, 1.f, false, 0, false);
    EXPECT_EQ(burnt.r, 0.f);
    EXPECT_EQ(burnt.g, 1.f);
    EXPECT_EQ(burnt.a, 0.3f);
    // Protecting tones on black adds the luma gain to every channel.
    const Rgba lifted = dodge_burn_pixel({0.f, 0.f, 0.f, 1.f}, 1.f, true, 0, true);
    EXPECT_FLOAT_EQ(lifted.r, 0.5f);
    EXPECT_FLOAT_EQ(lifted.b, 0.5f);
    const Rgba o{1.f, 0.f, 0.f, 1.f};
    // The luma of pure red, using the Rec. 601 weight for red. The sponge moves each channel 60 %
    // of the way to it: red falls from 1 to about 0.579 and green rises from 0 to about 0.179.
    const float L = 0.299f;
    const Rgba grey = sponge_pixel(o, 1.f, 0, false);
    EXPECT_FLOAT_EQ(grey.r, 1.f + 0.6f * (L - 1.f));
    EXPECT_FLOAT_EQ(grey.g, 0.6f * L);
    // Equal channels are already grey, with no saturation to strengthen, so the pixel must come
    // back exactly.
    const Rgba flat{0.4f, 0.4f, 0.4f, 1.f};
    EXPECT_EQ(sponge_pixel(flat, 1.f, 1, true), flat);
}

// Gives the same 0.5 to 0.75 and 0 to 0.25 as the direct call with range 1, which ties the
// stroke's default settings to that call. Blue starts at 1 and must not go above it.
TEST(ToneDabs, DodgeThroughTheStrokeLightensMidtones) {
    Document doc = paint_doc(64, 64);
    (*doc.layer_tiles_mut(only_layer(doc)))->write_pixel(32, 32, {0.5f, 0.f, 1.f, 1.f});
    BrushParams p = big_brush(1.f, 1.f);
    p.kind = BrushToolKind::Dodge;
    auto s = BrushStroke::begin(doc, only_layer(doc), p, {32.f, 32.f, 1.f});
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s->label, "Dodge Tool");
    EXPECT_FLOAT_EQ(pixel(doc, 32, 32).r, 0.75f);
    EXPECT_FLOAT_EQ(pixel(doc, 32, 32).g, 0.25f);
    EXPECT_FLOAT_EQ(pixel(doc, 32, 32).b, 1.f);
}

}  // namespace
}  // namespace orvane
