/*
 * Checks the life of a liquify session, which is kept as tool state on the EditSession. begin
 * starts it, apply_brush warps the layer at once and updates the displacement or the freeze mask,
 * and commit ends it, either as one undo step or by giving the old pixels back. The displacement
 * and the freeze mask live in that session, so tests read them between calls to see more than the
 * pixels show. Pixel comparisons are exact, because cancelled, frozen and unmoved areas must come
 * back without any rounding.
 */
#include "paint/liquify.h"

#include <gtest/gtest.h>

#include <cmath>

#include "paint_fixtures.h"

namespace orvane {
namespace {

using testing::only_layer;
using testing::paint_doc;
using testing::pixel;

// A smooth horizontal ramp over the whole canvas, so any warp shows in the colours.
EditSession ramp_session(uint32_t w = 64, uint32_t h = 48) {
    Document doc = paint_doc(w, h);
    // Red rises with x and green with y, so a shift in either direction changes a channel. The
    // pixels are written before the session takes the document, which keeps them out of the undo
    // history.
    TileMap& tiles = *doc.layer_tiles_mut(only_layer(doc)).value();
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            tiles.write_pixel(int32_t(x), int32_t(y), Rgba{float(x) / float(w), float(y) / float(h), 0.25f, 1.f});
    EditSession session(std::move(doc));
    session.active_layer = only_layer(session.document);
    return session;
}

// Compares bit-for-bit equal values, not near ones; the right and bottom edges of r are excluded.
bool same_pixels(const TileMap& a, const TileMap& b, const Rect& r) {
    for (int32_t y = r.y; y < r.bottom(); ++y)
        for (int32_t x = r.x; x < r.right(); ++x) {
            const Rgba p = a.read_pixel(x, y), q = b.read_pixel(x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a) return false;
        }
    return true;
}

// Returns the session's live map. Tests that need the earlier pixels store it in a TileMap of
// their own, since a reference would follow the warps.
const TileMap& layer_tiles(const EditSession& s) { return *s.document.layer_tiles(only_layer(s.document)).value(); }

// Brush and mask calls fail without a session, but commit succeeds and does nothing, so a caller
// may end a session without first asking whether one is running.
TEST(Liquify, WithoutASessionEveryStepSaysSo) {
    EditSession s = ramp_session();
    auto step = Liquify::apply_brush(s, 0, 10, 10, 1, 0, 5, 1);
    ASSERT_FALSE(step.ok());
    EXPECT_EQ(step.error().text(), "no liquify in progress");
    EXPECT_EQ(Liquify::set_freeze_mask(s, 1).error().text(), "no liquify in progress");
    EXPECT_FALSE(Liquify::freeze_mask_bytes(s).has_value());
    EXPECT_TRUE(Liquify::commit(s, true).ok());
    EXPECT_EQ(s.history.undo_count(), 0u);
}

// The five dabs show in the layer straight away, yet together they make a single step at commit.
// Committing must leave the pixels exactly as last shown, and one undo must bring back those from
// before begin.
TEST(Liquify, ApplyRecordsOneStepWhoseUndoGivesThePixelsBack) {
    EditSession s = ramp_session();
    const TileMap before = layer_tiles(s);
    ASSERT_TRUE(Liquify::begin(s).ok());
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(Liquify::apply_brush(s, 0, 30.f + float(i), 20, 3, 1, 10, 1).ok());
    EXPECT_FALSE(same_pixels(layer_tiles(s), before, Rect{0, 0, 64, 48}));
    EXPECT_EQ(s.history.undo_count(), 0u);  // nothing recorded while the window is open
    const TileMap warped = layer_tiles(s);
    ASSERT_TRUE(Liquify::commit(s, true).ok());
    EXPECT_EQ(s.find_tool_state<LiquifySession>(), nullptr);
    ASSERT_EQ(s.history.undo_count(), 1u);
    EXPECT_EQ(s.history.undo_list().back().step->name(), "Liquify");
    EXPECT_TRUE(same_pixels(layer_tiles(s), warped, Rect{0, 0, 64, 48}));
    ASSERT_TRUE(s.undo().ok());
    EXPECT_TRUE(same_pixels(layer_tiles(s), before, Rect{0, 0, 64, 48}));
}

TEST(Liquify, CancelGivesBackExactlyThePixelsFromBefore) {
    EditSession s = ramp_session();
    const TileMap before = layer_tiles(s);
    ASSERT_TRUE(Liquify::begin(s).ok());
    // Modes 0 to 4 are the ones that move pixels; 5 and up edit the freeze mask and would leave
    // nothing to cancel.
    for (uint8_t mode = 0; mode < 5; ++mode) ASSERT_TRUE(Liquify::apply_brush(s, mode, 20, 20, 2, -1, 12, 1).ok());
    ASSERT_TRUE(Liquify::commit(s, false).ok());
    EXPECT_TRUE(same_pixels(layer_tiles(s), before, Rect{0, 0, 64, 48}));
    EXPECT_EQ(s.history.undo_count(), 0u);
}

// Had the second begin kept the warped layer as its starting point, the final cancel would give
// back warped pixels. Checking after both calls covers the restore as well as the newly kept copy.
TEST(Liquify, ASecondBeginCancelsTheRunningSessionFirst) {
    EditSession s = ramp_session();
    const TileMap before = layer_tiles(s);
    ASSERT_TRUE(Liquify::begin(s).ok());
    ASSERT_TRUE(Liquify::apply_brush(s, 0, 20, 20, 4, 0, 10, 1).ok());
    ASSERT_TRUE(Liquify::begin(s).ok());
    // The warp of the first session left the layer with the kept pixels.
    EXPECT_TRUE(same_pixels(layer_tiles(s), before, Rect{0, 0, 64, 48}));
    ASSERT_TRUE(Liquify::commit(s, false).ok());
    EXPECT_TRUE(same_pixels(layer_tiles(s), before, Rect{0, 0, 64, 48}));
}

TEST(Liquify, FrozenPixelsStayAsTheyWere) {
    EditSession s = ramp_session();
    const TileMap before = layer_tiles(s);
    ASSERT_TRUE(Liquify::begin(s).ok());
    ASSERT_TRUE(Liquify::set_freeze_mask(s, uint8_t(FreezeMaskFill::All)).ok());
    for (uint8_t mode = 0; mode < 5; ++mode) ASSERT_TRUE(Liquify::apply_brush(s, mode, 30, 24, 5, 3, 15, 1).ok());
    EXPECT_TRUE(same_pixels(layer_tiles(s), before, Rect{0, 0, 64, 48}));
    // The pixels alone could hide a stored shift that shows up once the mask is cleared, so the
    // displacement itself has to be 0.
    for (float d : s.find_tool_state<LiquifySession>()->displacement) ASSERT_EQ(d, 0.f);
}

// Repeats reconstruct dabs (mode 1) over one warp. In each round no component may grow, and none
// may change sign unless it has reached 0, which is exempt because zero can carry either sign bit.
TEST(Liquify, ReconstructDrivesTheDisplacementTowardsZeroNeverPast) {
    EditSession s = ramp_session();
    ASSERT_TRUE(Liquify::begin(s).ok());
    ASSERT_TRUE(Liquify::apply_brush(s, 0, 32, 24, 6, -4, 12, 1).ok());
    // A reference into the running session, so it shows each new dab. It holds only while that
    // session lives; last is a copy for comparing with the round before.
    const LiquifySession& live = *s.find_tool_state<LiquifySession>();
    ZeroedVector<float> last = live.displacement;
    for (int round = 0; round < 40; ++round) {
        ASSERT_TRUE(Liquify::apply_brush(s, 1, 32, 24, 0, 0, 12, 1).ok());
        for (size_t i = 0; i < last.size(); ++i) {
            const float now = live.displacement[i];
            ASSERT_LE(std::fabs(now), std::fabs(last[i]));
            ASSERT_TRUE(now == 0.f || std::signbit(now) == std::signbit(last[i])) << i;  // no overshoot
        }
        last = live.displacement;
    }
}

TEST(Liquify, ASmallRadiusActsAsOneAndABrushOffTheCanvasDoesNothing) {
    EditSession s = ramp_session();
    ASSERT_TRUE(Liquify::begin(s).ok());
    auto tiny = Liquify::apply_brush(s, 0, 10.5f, 10.5f, 1, 0, 0.3f, 1);
    auto one = Liquify::apply_brush(s, 1, 10.5f, 10.5f, 0, 0, 1.f, 1);
    ASSERT_TRUE(tiny.ok() && one.ok());
    // The box runs from floor(10.5 − 1) = 9 to ceil(10.5 + 1) = 12 with both ends included, so it
    // is 4 wide. Radius 0.3 giving the same box shows that it was raised to 1.
    EXPECT_EQ(tiny.value(), (Rect{9, 9, 4, 4}));
    EXPECT_EQ(tiny.value(), one.value());
    // Only the centre pixel lies inside radius 1 there; radius 0.3 would reach none.
    const LiquifySession& live = *s.find_tool_state<LiquifySession>();
    // Each pixel has two floats, horizontal first, at 2 × (y × width + x). Pixel (10, 10) has its
    // centre right under the brush; the centre of (11, 10) is exactly 1 away, where the effect has
    // dropped to 0. A drag to the right stores a negative value, because it tells where the pixel
    // takes its colour from.
    EXPECT_LT(live.displacement[2 * (10 * 64 + 10)], 0.f);
    EXPECT_EQ(live.displacement[2 * (10 * 64 + 11)], 0.f);
    auto outside = Liquify::apply_brush(s, 0, -50, -50, 1, 1, 10, 1);
    ASSERT_TRUE(outside.ok());
    EXPECT_TRUE(outside.value().empty());
}

// With no drag the box is still returned, 20 − 8 = 12 to 20 + 8 = 28 inclusive, so 17 wide.
// Sampling at zero displacement must give the source pixel back exactly, not a blurred one.
TEST(Liquify, AStillForwardWarpRerendersTheSamePixels) {
    EditSession s = ramp_session();
    const TileMap before = layer_tiles(s);
    ASSERT_TRUE(Liquify::begin(s).ok());
    auto box = Liquify::apply_brush(s, 0, 20, 20, 0, 0, 8, 1);
    ASSERT_TRUE(box.ok());
    EXPECT_EQ(box.value(), (Rect{12, 12, 17, 17}));
    EXPECT_TRUE(same_pixels(layer_tiles(s), before, Rect{0, 0, 64, 48}));
}

// Walks the mask through painting, inverting, thawing, filling and clearing in that order. A mask
// of all zeros is reported as no bytes at all, both at the start and after Clear.
TEST(Liquify, FreezeMaskFillClearInvertAndBytes) {
    EditSession s = ramp_session(8, 4);
    ASSERT_TRUE(Liquify::begin(s).ok());
    EXPECT_FALSE(Liquify::freeze_mask_bytes(s).has_value());  // all zero
    ASSERT_TRUE(Liquify::apply_brush(s, 5, 2, 2, 0, 0, 2, 0.5f).ok());
    auto painted = Liquify::freeze_mask_bytes(s);
    ASSERT_TRUE(painted.has_value());
    EXPECT_EQ(painted->region, (Rect{0, 0, 8, 4}));
    // Pixel (1, 1): t = hypot(0.5, 0.5) / 2, g = (1 − t²)² × 0.5.
    const float t2 = 0.5f / 4.f;
    EXPECT_EQ(painted->bytes[1 * 8 + 1], uint8_t(std::round((1 - t2) * (1 - t2) * 0.5f * 255.f)));
    EXPECT_EQ(painted->bytes[3 * 8 + 7], 0);
    ASSERT_TRUE(Liquify::set_freeze_mask(s, uint8_t(FreezeMaskFill::Invert)).ok());
    auto inverted = Liquify::freeze_mask_bytes(s);
    ASSERT_TRUE(inverted.has_value());
    EXPECT_EQ(inverted->bytes[3 * 8 + 7], 255);
    EXPECT_EQ(int(inverted->bytes[1 * 8 + 1]), 255 - int(painted->bytes[1 * 8 + 1]));
    // The brush sits on the centre of pixel (7, 3), so at full strength that pixel goes from 255
    // all the way to 0.
    ASSERT_TRUE(Liquify::apply_brush(s, 9, 7.5f, 3.5f, 0, 0, 1, 1).ok());  // any mode from 6 up thaws
    EXPECT_EQ(Liquify::freeze_mask_bytes(s)->bytes[3 * 8 + 7], 0);
    ASSERT_TRUE(Liquify::set_freeze_mask(s, uint8_t(FreezeMaskFill::All)).ok());
    const auto all = Liquify::freeze_mask_bytes(s);
    ASSERT_TRUE(all.has_value());
    for (uint8_t b : all->bytes) ASSERT_EQ(b, 255);
    ASSERT_TRUE(Liquify::set_freeze_mask(s, uint8_t(FreezeMaskFill::Clear)).ok());
    EXPECT_FALSE(Liquify::freeze_mask_bytes(s).has_value());
}

// An id that matches no layer counts as no active layer. After each refusal there must be no tool
// state, or later brush calls would find a half-started session.
TEST(Liquify, BeginRefusesGroupsMissingLayersAndOversizedCanvases) {
    EditSession s = ramp_session();
    s.active_layer = LayerId{999};
    EXPECT_EQ(Liquify::begin(s).error().text(), "no active layer");
    Layer group = s.document.new_group_layer("Group");
    const LayerId gid = group.id;
    ASSERT_TRUE(s.document.insert_layer(LayerPlace{std::nullopt, 1}, std::move(group)).ok());
    s.active_layer = gid;
    EXPECT_EQ(Liquify::begin(s).error().kind(), CoreError::Kind::IsGroup);
    EXPECT_EQ(s.find_tool_state<LiquifySession>(), nullptr);

    // The group went in at index 1, so the front layer is still the ramp and the canvas size is
    // the one remaining reason to refuse.
    s.active_layer = s.document.layers.front().id;
    s.document.width = 2000000000u;
    s.document.height = 2000000000u;
    EXPECT_EQ(Liquify::begin(s).error().text(), "the area is too large to process");
    EXPECT_EQ(s.find_tool_state<LiquifySession>(), nullptr);
}

TEST(Liquify, ToolLabelsFollowTheModes) {
    EXPECT_EQ(Liquify::tool_label(0), "Forward Warp Tool (W)");
    EXPECT_EQ(Liquify::tool_label(4), "Bloat Tool (B)");
    EXPECT_EQ(Liquify::tool_label(6), "Thaw Mask Tool (D)");
    // Codes from 6 up share the thaw label, matching the brush, which thaws for any such mode.
    EXPECT_EQ(Liquify::tool_label(200), "Thaw Mask Tool (D)");
}

}  // namespace
}  // namespace orvane
