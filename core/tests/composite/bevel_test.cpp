// Bevel and emboss lighting on a small opaque square: flat areas, edge signs, the
// gloss contour, direction, size rules, chisel heights and the texture.
#include <gtest/gtest.h>

#include <cmath>

#include "composite/bevel.h"
#include "composite/contours.h"
#include "model/pattern_library.h"

namespace orvane {
namespace {

EffectPlane square_plane() {
    EffectPlane p = filled_plane(40, 40, 0.f);
    for (size_t y = 10; y < 30; ++y)
        for (size_t x = 10; x < 30; ++x) p.at(x, y) = 1.f;
    return p;
}

Bevel inner_bevel() {
    Bevel b;
    b.style = 0;
    b.size = 5.f;
    b.angle = 120.f;
    b.altitude = 30.f;
    b.up = true;
    return b;
}

TEST(Bevel, FlatAreasStayUntouchedWithoutGloss) {
    const BevelLighting l = render_bevel_emboss(square_plane(), inner_bevel(), 0, 0);
    ASSERT_EQ(l.highlight_amount.width, 40u);
    EXPECT_EQ(l.highlight_amount.at(20, 20), 0.f);
    EXPECT_EQ(l.shadow_amount.at(20, 20), 0.f);
    EXPECT_EQ(l.highlight_amount.at(1, 1), 0.f);
    EXPECT_EQ(l.shadow_amount.at(1, 1), 0.f);
    for (size_t i = 0; i < l.highlight_amount.values.size(); ++i)
        EXPECT_FALSE(l.highlight_amount.values[i] > 0.f && l.shadow_amount.values[i] > 0.f) << i;
}

TEST(Bevel, LightFromUpperLeftLightsTopAndLeftEdges) {
    const BevelLighting l = render_bevel_emboss(square_plane(), inner_bevel(), 0, 0);
    EXPECT_GT(l.highlight_amount.at(20, 11), 0.3f);  // top edge
    EXPECT_GT(l.highlight_amount.at(11, 20), 0.05f);  // left edge
    EXPECT_GT(l.shadow_amount.at(20, 28), 0.3f);  // bottom edge
    EXPECT_GT(l.shadow_amount.at(28, 20), 0.05f);  // right edge
    EXPECT_EQ(l.shadow_amount.at(20, 11), 0.f);
    // Direction Down negates the slopes: the top edge falls into shadow.
    Bevel down = inner_bevel();
    down.up = false;
    const BevelLighting d = render_bevel_emboss(square_plane(), down, 0, 0);
    EXPECT_GT(d.shadow_amount.at(20, 11), 0.3f);
    EXPECT_EQ(d.highlight_amount.at(20, 11), 0.f);
    EXPECT_NE(d.highlight_amount.at(20, 28), l.shadow_amount.at(20, 28));
}

TEST(Bevel, GlossContourLightsFlatAreas) {
    // Altitude 90: the flat shade is 1; Cone maps 1 to 0, so q = −1 gives full shadow.
    Bevel b = inner_bevel();
    b.altitude = 90.f;
    b.gloss = 1;
    const BevelLighting l = render_bevel_emboss(square_plane(), b, 0, 0);
    EXPECT_EQ(l.shadow_amount.at(20, 20), 1.f);
    EXPECT_EQ(l.shadow_amount.at(1, 1), 1.f);
    EXPECT_EQ(l.highlight_amount.at(20, 20), 0.f);
    // Altitude 30 with Cone: q = Cone(round(sin e · 255) / 255) − sin e.
    b.altitude = 30.f;
    const BevelLighting m = render_bevel_emboss(square_plane(), b, 0, 0);
    const float sin_e = std::sin(30.f * 0.017453292f);
    const float q = contour_table_lookup(1, std::round(sin_e * 255.f) / 255.f) - sin_e;
    ASSERT_GT(q, 0.f);
    EXPECT_FLOAT_EQ(m.highlight_amount.at(20, 20), std::min(q / (1.f - sin_e), 1.f));
}

TEST(Bevel, SizeZeroActsAsOneAndEmbossHalvesTheSize) {
    Bevel zero = inner_bevel();
    zero.size = 0.f;
    Bevel one = inner_bevel();
    one.size = 1.f;
    const BevelLighting a = render_bevel_emboss(square_plane(), zero, 0, 0);
    const BevelLighting b = render_bevel_emboss(square_plane(), one, 0, 0);
    EXPECT_EQ(a.highlight_amount, b.highlight_amount);
    EXPECT_EQ(a.shadow_amount, b.shadow_amount);
    Bevel emboss = inner_bevel();
    emboss.style = 2;
    emboss.size = 5.f;
    Bevel three = inner_bevel();
    three.size = 3.f;
    const BevelLighting e = render_bevel_emboss(square_plane(), emboss, 0, 0);
    const BevelLighting t = render_bevel_emboss(square_plane(), three, 0, 0);
    EXPECT_EQ(e.highlight_amount, t.highlight_amount);
    EXPECT_EQ(e.shadow_amount, t.shadow_amount);
}

TEST(Bevel, ChiselHardGivesSteepEdges) {
    // Chisel Hard heights are (0.5 + 1) / (m + 1) just inside and 0.5 / (m + 1) just
    // outside: a single pixel step at the top edge, lit like a ramp of 1 / (m + 1).
    Bevel hard = inner_bevel();
    hard.technique = 1;
    hard.angle = 90.f;
    const BevelLighting l = render_bevel_emboss(square_plane(), hard, 0, 0);
    const float m = 5.f + 0.5f;
    const float k = 5.f * 1.f * 0.5f;
    // At (20, 10): Hc above = 0.5/(m+1) − ... differences of the chisel heights.
    const float h_in2 = (1.5f + 1.f) / (m + 1.f), h_out1 = 0.5f / (m + 1.f);
    EXPECT_GT(l.highlight_amount.at(20, 10), 0.f);
    const float gy = (h_in2 - h_out1) * k;
    const float sin_e = std::sin(30.f * 0.017453292f), cos_e = std::cos(30.f * 0.017453292f);
    const float sin_a = std::sin(90.f * 0.017453292f), cos_a = std::cos(90.f * 0.017453292f);
    const float shade = (gy * sin_a * cos_e - 0.f * cos_a * cos_e + sin_e) / std::sqrt(1.f + gy * gy);
    EXPECT_NEAR(l.highlight_amount.at(20, 10), std::min((shade - sin_e) / (1.f - sin_e), 1.f), 1e-5f);
    Bevel soft = hard;
    soft.technique = 2;
    EXPECT_NE(render_bevel_emboss(square_plane(), soft, 0, 0).highlight_amount, l.highlight_amount);
}

TEST(Bevel, MissingTexturePatternIsNoTexture) {
    Bevel plain = inner_bevel();
    Bevel textured = inner_bevel();
    textured.texture = BevelTexture{"no such pattern", 1.f, 1.f, false};
    const BevelLighting a = render_bevel_emboss(square_plane(), plain, 0, 0);
    const BevelLighting b = render_bevel_emboss(square_plane(), textured, 0, 0);
    EXPECT_EQ(a.highlight_amount, b.highlight_amount);
    EXPECT_EQ(a.shadow_amount, b.shadow_amount);
}

TEST(Bevel, TextureReliefLightsTheInteriorAndLeavesTheOutsideAtZero) {
    // The empty name gives the newest library pattern, or Bubbles.
    Bevel b = inner_bevel();
    b.texture = BevelTexture{"", 1.f, 1.f, false};
    const BevelLighting l = render_bevel_emboss(square_plane(), b, 100, 7);
    bool lit_inside = false;
    for (size_t y = 14; y < 26; ++y)
        for (size_t x = 14; x < 26; ++x)
            lit_inside |= l.highlight_amount.at(x, y) > 0.f || l.shadow_amount.at(x, y) > 0.f;
    EXPECT_TRUE(lit_inside);
    // Far outside, alpha 0 and height 0: exactly nothing.
    EXPECT_EQ(l.highlight_amount.at(1, 1), 0.f);
    EXPECT_EQ(l.shadow_amount.at(1, 1), 0.f);
    // The texture is anchored to the document: another origin gives another relief.
    const BevelLighting moved = render_bevel_emboss(square_plane(), b, 103, 7);
    EXPECT_NE(moved.highlight_amount, l.highlight_amount);
    // With softening, the outside is computed, blurred and zeroed again.
    b.soften = 2.f;
    const BevelLighting s = render_bevel_emboss(square_plane(), b, 100, 7);
    EXPECT_EQ(s.highlight_amount.at(1, 1), 0.f);
    EXPECT_EQ(s.shadow_amount.at(1, 1), 0.f);
}

TEST(Bevel, EmptyPlaneGivesEmptyPlanes) {
    const BevelLighting l = render_bevel_emboss(filled_plane(0, 0, 0.f), inner_bevel(), 0, 0);
    EXPECT_TRUE(l.highlight_amount.values.empty());
    EXPECT_TRUE(l.shadow_amount.values.empty());
}

}  // namespace
}  // namespace orvane
