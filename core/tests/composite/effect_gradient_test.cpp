// Sampling effect gradients along their stops and the layout box of gradient overlays.
#include <gtest/gtest.h>

#include "composite/composite_context.h"
#include "composite/effect_gradient.h"

namespace orvane {
namespace {

// Samples gradients at chosen positions and compares the colours with values worked out by hand,
// then checks the box a gradient overlay is laid out in. The two helpers build the two ways a
// gradient can be given: a from and to pair, or a list of stops. The box test also sets the
// document rectangle in the composite context, which outlives the test and so has to be reset.
GradientOverlay two_colors(Rgb from, Rgb to) {
    GradientOverlay g;
    g.from = from;
    g.to = to;
    return g;
}

GradientOverlay black_to_white_stops(float p0, float p1, float mid = 0.5f) {
    GradientOverlay g;
    // A stop's midpoint shapes the span that follows it, so mid belongs to the first stop; no span
    // follows the last one.
    g.stops = {{p0, mid, {0.f, 0.f, 0.f}}, {p1, 0.5f, {1.f, 1.f, 1.f}}};
    return g;
}

TEST(EffectGradient, WithoutStopsRunsFromFromToTo) {
    const GradientOverlay g = two_colors({1.f, 0.f, 0.f}, {0.f, 0.f, 1.f});
    EXPECT_EQ(sample_style_gradient(g, 0.f), (Rgba{1.f, 0.f, 0.f, 1.f}));
    EXPECT_EQ(sample_style_gradient(g, 1.f), (Rgba{0.f, 0.f, 1.f, 1.f}));
    // Repeated end colours: the Catmull-Rom curve passes the middle at one half.
    const Rgba mid = sample_style_gradient(g, 0.5f);
    // The four curve points for blue are 0, 0, 1, 1, so one half gives -0.125 + 0.375 + 0.25 =
    // 0.5, and red mirrors it.
    EXPECT_FLOAT_EQ(mid.r, 0.5f);
    EXPECT_FLOAT_EQ(mid.b, 0.5f);
    EXPECT_EQ(mid.a, 1.f);
    // -t³ + 1.5t² + 0.5t from 0 to 1 at t = 0.25.
    EXPECT_NEAR(sample_style_gradient(g, 0.25f).b, -0.015625f + 0.09375f + 0.125f, 1e-6f);
}

TEST(EffectGradient, AlphaStopsFollowTheirHermite) {
    GradientOverlay g;
    g.alpha_stops = {{0.f, 0.5f, 1.f}, {1.f, 0.5f, 0.f}};
    EXPECT_FLOAT_EQ(sample_style_gradient(g, 0.5f).a, 0.5f);
    EXPECT_FLOAT_EQ(sample_style_gradient(g, 0.f).a, 1.f);
    EXPECT_FLOAT_EQ(sample_style_gradient(g, 1.f).a, 0.f);
    // A middle stop makes the curve overshoot its neighbours, within 0 … 1.
    g.alpha_stops = {{0.f, 0.5f, 0.f}, {0.5f, 0.5f, 1.f}, {1.f, 0.5f, 0.f}, {1.f, 0.5f, 0.f}};
    // The stop repeated at 1 leaves a span of zero length in the list. A NaN would fail both
    // comparisons below, as would an unclamped overshoot.
    for (float t = 0.f; t <= 1.f; t += 0.05f) {
        const float a = sample_style_gradient(g, t).a;
        EXPECT_GE(a, 0.f);
        EXPECT_LE(a, 1.f);
    }
}

TEST(EffectGradient, OutsideTheStopsTheEndColoursHold) {
    const GradientOverlay g = black_to_white_stops(0.2f, 0.8f);
    for (float t : {-1.f, 0.f, 0.1f, 0.19f}) EXPECT_EQ(sample_style_gradient(g, t).r, 0.f) << t;
    for (float t : {0.8f, 0.9f, 1.f, 4.f}) EXPECT_EQ(sample_style_gradient(g, t).r, 1.f) << t;
    EXPECT_FLOAT_EQ(sample_style_gradient(g, 0.5f).r, 0.5f);
    GradientOverlay single;
    single.stops = {{0.4f, 0.5f, {0.2f, 0.3f, 0.4f}}};
    EXPECT_EQ(sample_style_gradient(single, 0.1f), (Rgba{0.2f, 0.3f, 0.4f, 1.f}));
    EXPECT_EQ(sample_style_gradient(single, 0.9f), (Rgba{0.2f, 0.3f, 0.4f, 1.f}));
}

TEST(EffectGradient, MidpointMovesTheHalfwayColour) {
    EXPECT_FLOAT_EQ(sample_style_gradient(black_to_white_stops(0.f, 1.f, 0.25f), 0.25f).r, 0.5f);
    // mid 0 acts as 0.01 and 1 as 0.99.
    EXPECT_FLOAT_EQ(sample_style_gradient(black_to_white_stops(0.f, 1.f, 0.f), 0.01f).r, 0.5f);
    EXPECT_FLOAT_EQ(sample_style_gradient(black_to_white_stops(0.f, 1.f, 1.f), 0.99f).r, 0.5f);
}

TEST(EffectGradient, StopsAtOnePositionMakeAJump) {
    GradientOverlay g;
    g.stops = {{0.f, 0.5f, {0.f, 0.f, 0.f}},
               {0.5f, 0.5f, {1.f, 0.f, 0.f}},
               {0.5f, 0.5f, {0.f, 1.f, 0.f}},
               {1.f, 0.5f, {0.f, 0.f, 1.f}}};
    const Rgba before = sample_style_gradient(g, 0.4999f);
    const Rgba at = sample_style_gradient(g, 0.5f);
    EXPECT_NEAR(before.r, 1.f, 1e-3f);
    EXPECT_NEAR(before.g, 0.f, 1e-3f);
    // At the shared position the later stop wins outright, hence the exact checks, while just
    // before it the colour is still a hair short of pure red.
    EXPECT_EQ(at.r, 0.f);
    EXPECT_EQ(at.g, 1.f);
}

TEST(EffectGradient, OverlayBoxByShapeLayerOrDocument) {
    EffectPlane shape = filled_plane(10, 8, 0.f);
    shape.at(2, 3) = 1.f;
    shape.at(6, 5) = 0.2f;
    TileMap tiles;
    composite_context().document_rect.reset();
    // No document rectangle on this thread and no transparency shapes: the covered box.
    EXPECT_EQ(gradient_overlay_box(10, 8, shape, false, tiles, 0, 0), (GradientBox{2.f, 3.f, 7.f, 6.f}));
    // With nothing covered the box comes back inverted, its left and top at the plane's size and
    // its right and bottom at 0.
    EXPECT_EQ(gradient_overlay_box(10, 8, filled_plane(10, 8, 0.f), false, tiles, 0, 0),
              (GradientBox{10.f, 8.f, 0.f, 0.f}));
    // Transparency shapes: the layer's alpha bounds, moved into plane coordinates.
    tiles.write_pixel(-3, 4, Rgba{1, 1, 1, 1});
    tiles.write_pixel(5, 9, Rgba{1, 1, 1, 0.5f});
    // The two pixels span (-3, 4) to (6, 10) with the far edges exclusive. Taking away the plane's
    // origin (-10, 2) gives 7, 2, 16, 8.
    EXPECT_EQ(gradient_overlay_box(10, 8, shape, true, tiles, -10, 2), (GradientBox{7.f, 2.f, 16.f, 8.f}));
    // The document rectangle while compositing.
    composite_context().document_rect = Rect{0, 0, 100, 50};
    // The document rectangle takes precedence over the covered box and may reach outside the
    // plane, here to -4 and 96 on a plane 10 wide.
    EXPECT_EQ(gradient_overlay_box(10, 8, shape, false, tiles, 4, 5), (GradientBox{-4.f, -5.f, 96.f, 45.f}));
    composite_context().document_rect.reset();
}

}  // namespace
}  // namespace orvane
