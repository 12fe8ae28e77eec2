// The dab kinds that rewrite colours already on the layer: Color Replacement, Background
// Eraser, Blur and Sharpen.
#include <gtest/gtest.h>

#include "paint/color_replace_dabs.h"
#include "paint/paint_fixtures.h"

namespace orvane {
namespace {

using testing::only_layer;
using testing::paint_doc;
using testing::pixel;

// The rectangle is half-open: right() and bottom() are not written. Later fills overwrite earlier
// ones, and the tests rely on this to lay a line or a single pixel over a flat ground.
void fill(Document& doc, Rect r, Rgba c) {
    TileMap& t = **doc.layer_tiles_mut(only_layer(doc));
    for (int32_t y = r.y; y < r.bottom(); ++y)
        for (int32_t x = r.x; x < r.right(); ++x) t.write_pixel(x, y, c);
}

// The foreground is pure blue, which shares no channel with the red that the replacement test
// paints over. Settings not named here keep the defaults of BrushParams.
BrushParams tool(BrushToolKind kind, float size) {
    BrushParams p;
    p.kind = kind;
    p.size = size;
    p.foreground = {0.f, 0.f, 1.f};
    return p;
}

TEST(ColorReplacement, ToleranceZeroActsAsAHundredth) {
    const Rgba k{0.5f, 0.5f, 0.5f, 1.f};
    EXPECT_EQ(color_similarity(k, k, 0.f), 1.f);
    // One channel is off by 0.005 and the limit is 1.732 · 0.01 = 0.01732, so the similarity is 1
    // - 0.2887 = 0.7113. A limit of zero would divide by zero here.
    EXPECT_NEAR(color_similarity({0.505f, 0.5f, 0.5f, 1.f}, k, 0.f), 1.f - 0.005f / (1.7320508f * 0.01f), 1e-5f);
    // Off by 0.02, past the limit of 0.01732: the raw value is about -0.15 and must be cut to
    // exactly 0.
    EXPECT_EQ(color_similarity({0.52f, 0.5f, 0.5f, 1.f}, k, 0.f), 0.f);
    // Same colour and the widest tolerance, yet alpha 0 alone makes it no match.
    EXPECT_EQ(color_similarity(k, Rgba{0.5f, 0.5f, 0.5f, 0.f}, 1.f), 0.f);
}

TEST(ColorReplacement, ReplacesTheSampledColourAndLeavesTransparentPixels) {
    Document doc = paint_doc(64, 64);
    fill(doc, {0, 0, 64, 32}, {1.f, 0.f, 0.f, 1.f});
    fill(doc, {0, 32, 64, 32}, {0.f, 1.f, 0.f, 1.f});
    BrushParams p = tool(BrushToolKind::ColorReplacement, 30);
    p.tolerance = 0.f;
    p.blend_mode = BlendMode::Multiply;  // acts as Color
    auto s = BrushStroke::begin(doc, only_layer(doc), p, {32.f, 20.f, 1.f});
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s->label, "Color Replacement Tool");
    const Rgba red = pixel(doc, 32, 20);
    // This also proves the mode was overridden: a real Multiply of red by blue gives black, where
    // b and g are both 0.
    EXPECT_GT(red.b, red.g);  // the hue moved to blue
    EXPECT_EQ(red.a, 1.f);
    // Row 33 is 13 below the dab's centre, within half the size of 30, so the colour test keeps it
    // and not the tip's edge.
    EXPECT_EQ(pixel(doc, 32, 33), (Rgba{0.f, 1.f, 0.f, 1.f}));  // another colour: kept
}

TEST(BackgroundEraser, ContiguousStopsAtANonMatchingLine) {
    for (const bool contiguous : {true, false}) {
        Document doc = paint_doc(64, 64);
        fill(doc, {0, 0, 64, 64}, {1.f, 1.f, 1.f, 1.f});
        // The line runs the full height, so a contiguous search has no way round its ends.
        fill(doc, {36, 0, 1, 64}, {0.f, 0.f, 0.f, 1.f});  // a black line right of the centre
        BrushParams p = tool(BrushToolKind::BackgroundEraser, 30);
        p.tolerance = 0.3f;
        p.contiguous = contiguous;
        auto s = BrushStroke::begin(doc, only_layer(doc), p, {32.f, 32.f, 1.f});
        ASSERT_TRUE(s.ok());
        EXPECT_EQ(pixel(doc, 32, 32).a, 0.f);
        EXPECT_EQ(pixel(doc, 36, 32).a, 1.f);                       // the line itself stays
        // Column 39 is 7 from the centre, well inside the tip. It is white like the centre, so
        // contiguity alone decides between 1 and 0.
        EXPECT_EQ(pixel(doc, 39, 32).a, contiguous ? 1.f : 0.f) << contiguous;  // beyond it
    }
}

TEST(BlurSharpen, FlatAndTransparentPixelsStayAndOneDabMovesHalfway) {
    for (const BrushToolKind kind : {BrushToolKind::Blur, BrushToolKind::Sharpen}) {
        Document doc = paint_doc(64, 64);
        fill(doc, {0, 0, 30, 64}, {0.3f, 0.6f, 0.9f, 1.f});
        // It differs from its surroundings in red alone, so red is the channel to watch.
        fill(doc, {20, 20, 1, 1}, {0.8f, 0.6f, 0.9f, 1.f});  // one brighter pixel
        BrushParams p = tool(kind, 40);
        auto s = BrushStroke::begin(doc, only_layer(doc), p, {20.5f, 20.5f, 1.f});
        ASSERT_TRUE(s.ok());
        EXPECT_EQ(pixel(doc, 10, 40), (Rgba{0.3f, 0.6f, 0.9f, 1.f}));  // flat
        EXPECT_EQ(pixel(doc, 31, 20), (Rgba{}));                       // transparent beside opaque
        EXPECT_EQ(pixel(doc, 29, 40).r, 0.3f);  // no transparent black bleeds in
        // Mean of the bright pixel: (4·0.8 + 4·0.3) / 8 = 0.55; t = 0.5.
        const float r = pixel(doc, 20, 20).r;
        // Blur goes halfway to the mean: 0.8 - 0.125 = 0.675. Sharpen overshoots by 0.8 times the
        // distance to the mean, 0.8 + 0.8 · 0.25 = 1, which just meets the cap, and goes halfway
        // there: 0.9.
        if (kind == BrushToolKind::Blur)
            EXPECT_FLOAT_EQ(r, 0.8f + 0.5f * (0.55f - 0.8f));
        else
            EXPECT_FLOAT_EQ(r, 0.8f + 0.5f * (std::min(0.8f + 0.8f * 0.25f, 1.f) - 0.8f));
    }
}

TEST(BlurSharpen, AGroupTargetFailsBeforeAnyChange) {
    Document doc = paint_doc(64, 64);
    Layer group = doc.new_group_layer("g");
    // The id is read before the move below, which hands the layer over to the document.
    const LayerId gid = group.id;
    ASSERT_TRUE(doc.insert_layer({std::nullopt, 1}, std::move(group)).ok());
    auto s = BrushStroke::begin(doc, gid, tool(BrushToolKind::Blur, 10), {5.f, 5.f, 1.f});
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().kind(), CoreError::Kind::IsGroup);
}

}  // namespace
}  // namespace orvane
