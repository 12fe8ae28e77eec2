// The dab kinds that copy from a source (Clone Stamp, the healing brushes, History and
// Art History Brushes, Pattern Stamp) and the two that carry colour between dabs (Smudge
// and the Mixer Brush).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "paint/paint_fixtures.h"
#include "paint/source_dabs.h"

namespace orvane {
namespace {

using testing::only_layer;
using testing::paint_doc;
using testing::pixel;

// Hands out a reference into the document, so writes through it change the layer at once and it
// must not outlive doc. The two stars open the returned result and then the pointer it holds.
TileMap& layer_of(Document& doc) { return **doc.layer_tiles_mut(only_layer(doc)); }

// An opaque layer whose every pixel differs: a ramp in x, another in y, a fixed blue.
void fill_ramps(Document& doc) {
    TileMap& t = layer_of(doc);
    for (int32_t y = 0; y < int32_t(doc.height); ++y)
        for (int32_t x = 0; x < int32_t(doc.width); ++x)
            t.write_pixel(x, y, {float(x) / float(doc.width), float(y) / float(doc.height), 0.3f, 1.f});
}

// The rectangle is half-open, with right and bottom left out. Pixels are overwritten without
// blending, so where two fills overlap the later one wins and the order of calls matters.
void fill(Document& doc, Rect r, Rgba c) {
    TileMap& t = layer_of(doc);
    for (int32_t y = r.y; y < r.bottom(); ++y)
        for (int32_t x = r.x; x < r.right(); ++x) t.write_pixel(x, y, c);
}

// Hardness 1 gives the tip a sharp edge, which for_full_coverage relies on to say which pixels are
// fully covered. A test that needs another opacity, flow, blend mode or source sets it on the
// returned value.
BrushParams tool(BrushToolKind kind, float size) {
    BrushParams p;
    p.kind = kind;
    p.size = size;
    p.hardness = 1.f;
    return p;
}

// One stroke through the given points, finished; the pixels are left in the layer.
BrushStroke paint(Document& doc, const BrushParams& p, std::vector<StrokeSample> points,
                  std::shared_ptr<const TileMap> history = nullptr) {
    // The list must hold at least one point: begin takes the first and already lays a dab there,
    // and add_point gets the rest. The stroke comes back without a call to finish, so a test can
    // still read its label, dab count, parameters and paint state.
    auto s = BrushStroke::begin(doc, only_layer(doc), p, points.front(), std::move(history));
    EXPECT_TRUE(s.ok()) << (s.ok() ? "" : s.error().text());
    for (size_t i = 1; i < points.size(); ++i) EXPECT_TRUE(s->add_point(doc, points[i]).ok());
    return std::move(*s);
}

// Pixels of a dab at (cx + 0.5, cy + 0.5) that a hard round tip of radius R covers fully.
template <class F>
void for_full_coverage(int32_t cx, int32_t cy, float R, F f) {
    // The half-pixel margin keeps the antialiased rim out, so callers can ask for exact equality.
    // With R = 8 the limit is 7.5: offset (7, 2) at 7.28 is in, (7, 3) at 7.62 is out.
    const int32_t n = int32_t(R);
    for (int32_t v = -n; v <= n; ++v)
        for (int32_t u = -n; u <= n; ++u)
            if (std::hypot(float(u), float(v)) <= R - 0.5f) f(cx + u, cy + v);
}

TEST(MixToward, PremultipliedMoveTowardsTheSource) {
    EXPECT_EQ(mix_toward({0.2f, 0.4f, 0.6f, 1.f}, {}, 0.5f), (Rgba{0.2f, 0.4f, 0.6f, 0.5f}));  // colour of o
    EXPECT_EQ(mix_toward({0.2f, 0.4f, 0.6f, 1.f}, {0.9f, 0.1f, 0.5f, 1.f}, 1.f), (Rgba{0.9f, 0.1f, 0.5f, 1.f}));
    // With no alpha on either side there is no colour to divide back out, so the result is all
    // zeros and not the leftover colour of an input.
    EXPECT_EQ(mix_toward({0.2f, 0.4f, 0.6f, 0.f}, {0.9f, 0.1f, 0.5f, 0.f}, 0.3f), Rgba{});
    // Alpha is 1 + (0.5 − 1) 0.5 = 0.75. Premultiplied red is 0.5 and blue 0.5 × 0.5 = 0.25, and
    // each is then divided by that alpha.
    const Rgba m = mix_toward({1.f, 0.f, 0.f, 1.f}, {0.f, 0.f, 1.f, 0.5f}, 0.5f);
    EXPECT_FLOAT_EQ(m.a, 0.75f);
    EXPECT_FLOAT_EQ(m.r, 0.5f / 0.75f);
    EXPECT_FLOAT_EQ(m.b, 0.25f / 0.75f);
}

TEST(PatternPixel, TilesFromTheOriginAndNeverReadsOutside) {
    Pattern p{"p", 3, 2, {}};
    // Red is the pixel's row-major index over 8, so each expectation below names the pixel that
    // was read: 4/8 is index 4, column 1 of row 1. Eighths are exact floats, which permits
    // EXPECT_EQ.
    for (int k = 0; k < 6; ++k) p.pixels.insert(p.pixels.end(), {float(k) / 8.f, 0.f, 0.f, 1.f});
    EXPECT_EQ(pattern_pixel(p, 0, 0).r, 0.f);
    EXPECT_EQ(pattern_pixel(p, 3, 2).r, 0.f);
    EXPECT_EQ(pattern_pixel(p, -1, 0).r, 2.f / 8.f);   // Euclidean remainder
    EXPECT_EQ(pattern_pixel(p, 4, -1).r, 4.f / 8.f);   // (1, 1)
    // A remainder by a zero width or height is undefined, so an empty pattern has to give a
    // transparent pixel before any index is worked out.
    const Pattern empty{"e", 0, 0, {}};
    EXPECT_EQ(pattern_pixel(empty, 5, 7), Rgba{});
    // The size claims 16 pixels but the data holds one. Pixel (2, 2) would start at float 40 of 4,
    // so the read must be checked against the data's real length and not against width and height.
    const Pattern short_pixels{"s", 4, 4, {1.f, 1.f, 1.f, 1.f}};
    EXPECT_EQ(pattern_pixel(short_pixels, 2, 2), Rgba{});
}

TEST(CloneStamp, AtFullAlphaCopiesTheSourceExactly) {
    Document doc = paint_doc(128, 64);
    fill_ramps(doc);
    // The stroke changes doc in place, so the expected values come from this copy taken before it.
    // At offset (30, −5) pixel (40, 30) must equal the old pixel (70, 25).
    const Document before = doc;
    BrushParams p = tool(BrushToolKind::CloneStamp, 16);
    p.source_offset = {30.f, -5.f};
    BrushStroke s = paint(doc, p, {{40.5f, 30.5f, 1.f}});
    EXPECT_EQ(s.label, "Clone Stamp");
    const TileMap& start = **before.layer_tiles(only_layer(before));
    int checked = 0;
    for_full_coverage(40, 30, 8.f, [&](int32_t i, int32_t j) {
        EXPECT_EQ(pixel(doc, i, j), start.read_pixel(i + 30, j - 5)) << i << "," << j;
        ++checked;
    });
    // Shows that the loop really compared pixels: a radius of 8 gives 177 fully covered ones.
    EXPECT_GT(checked, 150);
}

TEST(CloneStamp, FromAnEmptyAreaErasesAtTheAlphaAndKeepsTheColour) {
    Document doc = paint_doc(64, 64);
    fill(doc, {0, 0, 32, 64}, {0.2f, 0.4f, 0.6f, 1.f});
    BrushParams p = tool(BrushToolKind::CloneStamp, 10);
    p.opacity = 0.5f;
    // The source lies around x = 50, in the half left transparent from x = 32 on. At opacity 0.5
    // alpha falls from 1 to 0.5, while red stays 0.1 / 0.5 = 0.2 since the mix is premultiplied.
    p.source_offset = {40.f, 0.f};
    paint(doc, p, {{10.5f, 10.5f, 1.f}});
    EXPECT_EQ(pixel(doc, 10, 10), (Rgba{0.2f, 0.4f, 0.6f, 0.5f}));
}

TEST(CloneStamp, TheBlendModeCompositesTheResultOverTheStart) {
    Document doc = paint_doc(64, 64);
    fill(doc, {0, 0, 64, 64}, {0.5f, 0.5f, 0.5f, 1.f});
    // Must follow the grey fill, since it replaces its right part. The dab around x = 15 reads
    // around x = 45, inside this strip, so Multiply gives 0.5 × 0.5, 0.5 × 1 and 0.5 × 0.2.
    fill(doc, {40, 0, 24, 64}, {0.5f, 1.f, 0.2f, 1.f});
    BrushParams p = tool(BrushToolKind::CloneStamp, 10);
    p.source_offset = {30.f, 0.f};
    p.blend_mode = BlendMode::Multiply;
    paint(doc, p, {{15.5f, 15.5f, 1.f}});
    const Rgba got = pixel(doc, 15, 15);
    EXPECT_NEAR(got.r, 0.25f, 1e-6f);
    EXPECT_NEAR(got.g, 0.5f, 1e-6f);
    EXPECT_NEAR(got.b, 0.1f, 1e-6f);
}

TEST(Healing, EqualRingsBehaveAsTheCloneStamp) {
    // A texture repeating every 8 pixels: the rings around the dab and around the source
    // 24 pixels away see the same colours.
    auto textured = [] {
        Document doc = paint_doc(96, 64);
        TileMap& t = layer_of(doc);
        for (int32_t y = 0; y < 64; ++y)
            for (int32_t x = 0; x < 96; ++x)
                t.write_pixel(x, y, {float(x % 8) / 8.f, float(y % 8) / 8.f, float((x + y) % 8) / 8.f, 1.f});
        return doc;
    };
    // The offset of 24 is three whole periods of the texture, so both rings have the same colours
    // and the healing correction must be exactly zero. Comparing with ASSERT_EQ would expose even
    // a rounding-sized leftover.
    Document healed = textured(), cloned = textured();
    BrushParams p = tool(BrushToolKind::Healing, 12);
    p.source_offset = {24.f, 0.f};
    // A soft tip below full opacity, with overlapping dabs, makes the two kinds agree on partly
    // covered pixels too. The compared area is wider than the stroke, so stray writes next to it
    // would also show.
    p.hardness = 0.5f;
    p.opacity = 0.8f;
    paint(healed, p, {{30.f, 30.f, 1.f}, {38.f, 34.f, 1.f}});
    p.kind = BrushToolKind::CloneStamp;
    paint(cloned, p, {{30.f, 30.f, 1.f}, {38.f, 34.f, 1.f}});
    for (int32_t y = 16; y < 48; ++y)
        for (int32_t x = 16; x < 56; ++x) ASSERT_EQ(pixel(healed, x, y), pixel(cloned, x, y)) << x << "," << y;
}

TEST(Healing, TakesTheColourLevelOfTheDestination) {
    // The source is 0.4 lighter than the destination's surroundings.
    Document doc = paint_doc(96, 64);
    fill(doc, {0, 0, 48, 64}, {0.2f, 0.3f, 0.1f, 1.f});
    fill(doc, {48, 0, 48, 64}, {0.6f, 0.7f, 0.5f, 1.f});
    BrushParams p = tool(BrushToolKind::Healing, 8);
    // Pixel (20, 30) copies from (70, 30) in the lighter half. The rings differ by −0.4, so 0.6,
    // 0.7 and 0.5 come down to the destination's own 0.2, 0.3 and 0.1; a plain clone would leave
    // the lighter colour.
    p.source_offset = {50.f, 0.f};
    paint(doc, p, {{20.5f, 30.5f, 1.f}});
    const Rgba got = pixel(doc, 20, 30);
    EXPECT_NEAR(got.r, 0.2f, 1e-5f);
    EXPECT_NEAR(got.g, 0.3f, 1e-5f);
    EXPECT_NEAR(got.b, 0.1f, 1e-5f);
}

TEST(SpotHealing, BecomesHealingWithTheSearchedOffset) {
    Document doc = paint_doc(64, 64);
    fill(doc, {0, 0, 64, 64}, {0.4f, 0.4f, 0.4f, 1.f});
    fill(doc, {30, 30, 4, 4}, {1.f, 0.f, 0.f, 1.f});  // a blemish
    BrushParams p = tool(BrushToolKind::SpotHealing, 10);
    BrushStroke s = paint(doc, p, {{32.f, 32.f, 1.f}});
    EXPECT_EQ(s.label, "Healing Brush");
    // The stroke rewrites its own copy of the parameters: once the offset is found, the kind is
    // Healing from there on. The label follows the new kind, and p in this test still says
    // SpotHealing.
    EXPECT_EQ(s.params.kind, BrushToolKind::Healing);
    // This pixel lies inside the blemish. It turns grey only if the source found for it is clear
    // of the red square, as the rest of the layer is flat 0.4.
    const Rgba got = pixel(doc, 31, 31);
    EXPECT_NEAR(got.r, 0.4f, 1e-5f);
    EXPECT_NEAR(got.g, 0.4f, 1e-5f);
}

Pattern three_by_two() {
    Pattern p{"tiles", 3, 2, {}};
    // Red rises and green falls with the index, so no two of the six pixels are alike and a
    // shifted or transposed tiling cannot pass unnoticed.
    for (int k = 0; k < 6; ++k) p.pixels.insert(p.pixels.end(), {float(k) / 6.f, 1.f - float(k) / 6.f, 0.5f, 1.f});
    return p;
}

TEST(PatternStamp, TilesThePatternFromTheCanvasOrigin) {
    Document doc = paint_doc(64, 64);
    fill(doc, {0, 0, 64, 64}, {0.9f, 0.9f, 0.9f, 1.f});
    BrushParams p = tool(BrushToolKind::PatternStamp, 20);
    const Pattern pat = three_by_two();
    p.pattern = std::make_shared<Pattern>(pat);
    BrushStroke s = paint(doc, p, {{30.5f, 20.5f, 1.f}});
    EXPECT_EQ(s.label, "Pattern Stamp");
    // The pattern is looked up at canvas coordinates, not relative to the dab's centre, so
    // separate dabs join without seams.
    for_full_coverage(30, 20, 10.f, [&](int32_t i, int32_t j) {
        ASSERT_EQ(pixel(doc, i, j), pattern_pixel(pat, i, j)) << i << "," << j;
    });
    EXPECT_EQ(pixel(doc, 30, 20), pattern_pixel(pat, 0, 0));  // (30, 20) = (10 W, 10 H)
    // Without a pattern the pixels stay.
    Document plain = paint_doc(64, 64);
    fill(plain, {0, 0, 64, 64}, {0.9f, 0.9f, 0.9f, 1.f});
    // The other parameters stay the same. A missing pattern is not an error: paint still expects
    // the stroke to succeed, but it has nothing to lay down.
    p.pattern = nullptr;
    paint(plain, p, {{30.5f, 20.5f, 1.f}});
    EXPECT_EQ(pixel(plain, 30, 20), (Rgba{0.9f, 0.9f, 0.9f, 1.f}));
}

TEST(PatternHealing, TilesFromTheOriginAndMatchesTheLayersLevel) {
    // Over transparent pixels no ring sample counts: the pattern comes through unchanged,
    // opaque.
    Document doc = paint_doc(64, 64);
    BrushParams p = tool(BrushToolKind::PatternHealing, 20);
    const Pattern pat = three_by_two();
    p.pattern = std::make_shared<Pattern>(pat);
    BrushStroke s = paint(doc, p, {{30.5f, 20.5f, 1.f}});
    EXPECT_EQ(s.label, "Healing Brush");
    for_full_coverage(30, 20, 10.f, [&](int32_t i, int32_t j) {
        ASSERT_EQ(pixel(doc, i, j), pattern_pixel(pat, i, j)) << i << "," << j;
    });
    // Over a flat layer the correction shifts the pattern to the layer's level.
    Document flat = paint_doc(64, 64);
    // The layer's level is 0.3 and the pattern's 0.7, so the correction is −0.4 and the stamped
    // grey lands back on 0.3.
    fill(flat, {0, 0, 64, 64}, {0.3f, 0.3f, 0.3f, 1.f});
    const Pattern grey{"g", 1, 1, {0.7f, 0.7f, 0.7f, 1.f}};
    p.pattern = std::make_shared<Pattern>(grey);
    paint(flat, p, {{30.5f, 20.5f, 1.f}});
    EXPECT_NEAR(pixel(flat, 30, 20).r, 0.3f, 1e-6f);
}

TEST(HistoryBrush, PaintsTheRememberedStateBackAndKeepsPixelsWithoutOne) {
    Document doc = paint_doc(64, 64);
    fill_ramps(doc);
    // Copied before the black fill below. The stroke must take its pixels from this state, as the
    // layer itself no longer holds the ramps.
    auto history = std::make_shared<const TileMap>(layer_of(doc));
    const Rgba original = pixel(doc, 20, 20);
    fill(doc, {0, 0, 64, 64}, {0.f, 0.f, 0.f, 1.f});
    BrushStroke s = paint(doc, tool(BrushToolKind::HistoryBrush, 12), {{20.5f, 20.5f, 1.f}}, history);
    EXPECT_EQ(s.label, "History Brush");
    EXPECT_EQ(pixel(doc, 20, 20), original);
    fill(doc, {0, 0, 64, 64}, {0.5f, 0.5f, 0.5f, 1.f});
    BrushParams multiply = tool(BrushToolKind::HistoryBrush, 12);
    // Multiplying the grey with itself would give 0.25, so a result of 0.5 shows that the blend
    // was skipped and not merely fed the pixel's own value.
    multiply.blend_mode = BlendMode::Multiply;  // not applied to a pixel that keeps its value
    paint(doc, multiply, {{40.5f, 40.5f, 1.f}});
    EXPECT_EQ(pixel(doc, 40, 40), (Rgba{0.5f, 0.5f, 0.5f, 1.f}));
}

// The alpha-weighted mean of the history's (2k + 1)² box around (i, j).
Rgba box_mean(const TileMap& t, int32_t i, int32_t j, int32_t k) {
    // Colour is summed times alpha and divided by the alpha sum, so faint pixels weigh less; alpha
    // itself is divided by the full pixel count, 9 for k = 1. The alpha sum must not be zero,
    // which the caller ensures with alphas of at least 0.2.
    double sa = 0, sr = 0, sg = 0, sb = 0;
    for (int32_t v = -k; v <= k; ++v)
        for (int32_t u = -k; u <= k; ++u) {
            const Rgba p = t.read_pixel(i + u, j + v);
            sa += p.a, sr += p.a * p.r, sg += p.a * p.g, sb += p.a * p.b;
        }
    const double n = double(2 * k + 1) * double(2 * k + 1);
    return Rgba{float(sr / sa), float(sg / sa), float(sb / sa), float(sa / n)};
}

TEST(ArtHistory, AveragesABoxThatGrowsWithTheRadius) {
    // Each pair is a tip size and the expected half-width of the box. They fit a third of the
    // radius held between 1 and 6: size 24 has radius 12 and gives 4, while sizes 60 and 200 both
    // stop at 6.
    for (const auto& [size, k] : {std::pair{3.f, 1}, std::pair{12.f, 2}, std::pair{24.f, 4}, std::pair{60.f, 6},
                                  std::pair{200.f, 6}}) {
        Document doc = paint_doc(160, 160);
        TileMap& t = layer_of(doc);
        for (int32_t y = 0; y < 160; ++y)
            for (int32_t x = 0; x < 160; ++x)
                t.write_pixel(x, y, {float((x * 7 + y * 3) % 11) / 10.f, float((x * 5 + y) % 13) / 12.f, 0.5f,
                                     float((x + 2 * y) % 5 + 1) / 5.f});
        auto history = std::make_shared<const TileMap>(t);
        // t refers to this same layer, so the history has to be copied first. Blacking out the
        // layer makes an average taken from it, and not from the history, fail.
        fill(doc, {0, 0, 160, 160}, {0.f, 0.f, 0.f, 1.f});
        BrushStroke s = paint(doc, tool(BrushToolKind::ArtHistory, size), {{80.5f, 80.5f, 1.f}}, history);
        EXPECT_EQ(s.label, "Art History Brush");
        const Rgba want = box_mean(*history, 80, 80, k);
        const Rgba got = pixel(doc, 80, 80);
        EXPECT_NEAR(got.r, want.r, 1e-5f) << size;
        EXPECT_NEAR(got.g, want.g, 1e-5f) << size;
        EXPECT_NEAR(got.a, want.a, 1e-5f) << size;
    }
    // No history source, or one without tiles: nothing changes.
    Document doc = paint_doc(32, 32);
    fill(doc, {0, 0, 32, 32}, {0.5f, 0.5f, 0.5f, 1.f});
    // An empty tile map here and a null pointer in the next stroke are separate cases. The dabs
    // have radius 3 and lie 10 pixels apart on each axis, so each pixel checked below tests just
    // one of them.
    paint(doc, tool(BrushToolKind::ArtHistory, 6), {{10.5f, 10.5f, 1.f}}, std::make_shared<const TileMap>());
    paint(doc, tool(BrushToolKind::ArtHistory, 6), {{20.5f, 20.5f, 1.f}});
    EXPECT_EQ(pixel(doc, 10, 10), (Rgba{0.5f, 0.5f, 0.5f, 1.f}));
    EXPECT_EQ(pixel(doc, 20, 20), (Rgba{0.5f, 0.5f, 0.5f, 1.f}));
}

TEST(Smudge, FlowOnePastesTheFirstSquareAndFlowZeroRewritesTheLayer) {
    Document doc = paint_doc(96, 64);
    fill_ramps(doc);
    const Document before = doc;
    const TileMap& start = **before.layer_tiles(only_layer(before));
    BrushParams p = tool(BrushToolKind::Smudge, 10);
    // Smudge steps 1.5 px: the first dab twice, then 22 … 41.5.
    BrushStroke s = paint(doc, p, {{20.5f, 30.5f, 1.f}, {41.5f, 30.5f, 1.f}});
    EXPECT_EQ(s.label, "Smudge Tool");
    // From 20.5 to 41.5 is 21 pixels, or 14 steps of 1.5, and the first position counts twice: 14
    // + 2 = 16. The last dab lands exactly on the end point, which makes the shift checked below a
    // whole 21 pixels.
    EXPECT_EQ(s.dab_count, 16u);
    for_full_coverage(41, 30, 5.f, [&](int32_t i, int32_t j) {
        ASSERT_EQ(pixel(doc, i, j), start.read_pixel(i - 21, j)) << i << "," << j;
    });

    Document still = before;
    // At flow 0 nothing is carried along, so each dab puts back what the layer already holds. The
    // comparison is exact and covers the whole path, so even rounding drift over the 16 dabs would
    // fail.
    p.flow = 0.f;
    paint(still, p, {{20.5f, 30.5f, 1.f}, {41.5f, 30.5f, 1.f}});
    for (int32_t y = 20; y < 40; ++y)
        for (int32_t x = 10; x < 50; ++x) ASSERT_EQ(pixel(still, x, y), start.read_pixel(x, y));
}

TEST(Smudge, FingerPaintingStartsWithTheDabColourAndTheSelectionHoldsWrites) {
    Document doc = paint_doc(64, 64);
    fill(doc, {0, 0, 64, 64}, {1.f, 1.f, 1.f, 1.f});
    BrushParams p = tool(BrushToolKind::Smudge, 10);
    // Without this the first dab would pick up the white layer and leave it white; blue can only
    // come from the foreground colour.
    p.finger_painting = true;
    p.foreground = {0.f, 0.f, 1.f};
    paint(doc, p, {{20.5f, 20.5f, 1.f}});
    EXPECT_EQ(pixel(doc, 20, 20), (Rgba{0.f, 0.f, 1.f, 1.f}));

    Document masked = paint_doc(300, 64);
    fill(masked, {0, 0, 300, 64}, {1.f, 1.f, 1.f, 1.f});
    MaskTiles sel;
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 256; ++x) sel.write_value(x, y, x < 20 ? 1.f : 0.f);
    masked.selection = sel;
    paint(masked, p, {{20.5f, 20.5f, 1.f}});
    EXPECT_EQ(pixel(masked, 18, 20), (Rgba{0.f, 0.f, 1.f, 1.f}));
    EXPECT_EQ(pixel(masked, 21, 20), (Rgba{1.f, 1.f, 1.f, 1.f}));
}

TEST(Smudge, ATargetThatCannotBeWrittenFailsAndDropsTheSquare) {
    Document doc = paint_doc(64, 64);
    fill(doc, {0, 0, 64, 64}, {0.5f, 0.5f, 0.5f, 1.f});
    BrushParams p = tool(BrushToolKind::Smudge, 10);
    auto s = BrushStroke::prepare(doc, only_layer(doc), p, {20.f, 20.f, 1.f});
    ASSERT_TRUE(s.ok());
    // The target is swapped after prepare has accepted the real layer, so the failure comes up in
    // add_point. The buffer must be empty after that error, so no carried pixels stay behind in
    // the stroke.
    s->layer_id = LayerId{999};
    EXPECT_FALSE(s->add_point(doc, {20.f, 20.f, 1.f}).ok());
    EXPECT_FALSE(s->smudge_buffer.has_value());
}

TEST(Smudge, ASquareTooLargeToHoldIsRefusedBeforeAllocating) {
    Document doc = paint_doc(64, 64);
    // A square a million pixels wide holds about 10^12 pixels, so the size has to be checked
    // before memory is requested. The refusal arrives as an ordinary error from begin, and its
    // text is compared word for word.
    auto s = BrushStroke::begin(doc, only_layer(doc), tool(BrushToolKind::Smudge, 1e6f), {20.f, 20.f, 1.f});
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().text(), "the area is too large to process");
}

TEST(MixerBrush, LoadAtItsFloorAndFlowOneRunsDryAfterFiveDabs) {
    Document doc = paint_doc(64, 64);
    BrushParams p = tool(BrushToolKind::MixerBrush, 10);
    p.mixer_load = 0.f;  // held at 0.01
    p.flow = 1.f;
    p.foreground = {1.f, 0.f, 0.f};
    // The brush stays at one point for the whole test, and the dab count of 5 below requires every
    // repeated add_point to lay a dab there.
    p.dynamics.build_up = true;
    auto s = BrushStroke::begin(doc, only_layer(doc), p, {20.f, 20.f, 1.f});
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s->label, "Mixer Brush");
    // Wet 0 at full paint deposits the paint colour at full strength.
    EXPECT_EQ(pixel(doc, 20, 20), (Rgba{1.f, 0.f, 0.f, 1.f}));
    for (int dab = 2; dab <= 5; ++dab) {
        // Checked before each new dab, so it looks at what dabs 1 to 4 left. At flow 1 a dab uses
        // 0.002 of the load: 0.01 goes to 0.008, 0.006, 0.004, 0.002, and the fifth must end at
        // exactly 0, not at a rounding remainder.
        EXPECT_GT(s->paint_color[3], 0.f) << dab;
        ASSERT_TRUE(s->add_point(doc, {20.f, 20.f, 1.f}).ok());
    }
    EXPECT_EQ(s->paint_color[3], 0.f);
    EXPECT_EQ(s->dab_count, 5u);
    // Over a transparent canvas the reservoir took the transparent pixel's channels.
    ASSERT_TRUE(s->mixer_reservoir.has_value());
    EXPECT_EQ(*s->mixer_reservoir, (std::array<float, 3>{0.f, 0.f, 0.f}));
}

TEST(MixerBrush, TheReservoirFollowsTheCanvasAndThePaintDrifts) {
    Document doc = paint_doc(64, 64);
    fill(doc, {0, 0, 64, 64}, {0.f, 0.f, 1.f, 1.f});
    BrushParams p = tool(BrushToolKind::MixerBrush, 10);
    p.mixer_wet = 1.f;
    p.mixer_load = 1.f;
    p.mixer_mix = 0.5f;
    p.flow = 1.f;
    p.foreground = {1.f, 0.f, 0.f};
    BrushStroke s = paint(doc, p, {{20.5f, 20.5f, 1.f}});
    // Q = P (first dab, no reservoir) then Q += 0.15 (P − Q) = P; K = red, D = 1, m = 0.5:
    // C = Q + 0.5 (K − Q) = (0.5, 0, 0.5), deposit D + wet (1 − D) = 1.
    const Rgba got = pixel(doc, 20, 20);
    EXPECT_NEAR(got.r, 0.5f, 1e-6f);
    EXPECT_NEAR(got.b, 0.5f, 1e-6f);
    // The paint has moved 5% of the way from red to the canvas's blue. That happens after the
    // deposit: with red already at 0.95 the pixel above would be 0.475 and not 0.5.
    EXPECT_NEAR(s.paint_color[0], 0.95f, 1e-6f);
    EXPECT_NEAR(s.paint_color[2], 0.05f, 1e-6f);
    EXPECT_NEAR(s.paint_color[3], 1.f - 0.002f, 1e-6f);
}

}  // namespace
}  // namespace orvane
