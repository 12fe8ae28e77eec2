/*
 * Runs the align, distribute and auto-align commands on small documents and reads the result back
 * from the bounds of the moved layers. Most tests paint plain bars whose edges are easy to add up,
 * open them in their own edit session, select the layers, give a command and then compare
 * positions and the names on the undo stack. Auto-align needs a picture with detail, which a noise
 * function made from a fixed hash supplies, so every run sees the same pixels. The last test
 * follows the layer bounds through direct painting, undo, redo and a nudge.
 */
#include "image/align_layers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "canvas_document_fixture.h"
#include "image/layer_transform.h"
#include "layers/layer_tree_commands.h"

namespace orvane {
namespace {

using testing::canvas_document;
using testing::map_of;
using testing::tiles_of;
using testing::undo_names;

const Rgba kRed{1.f, 0.f, 0.f, 1.f};

// An opaque bar of `w` × 2 pixels at (x, y).
TileMap bar(int32_t x, int32_t y, int32_t w) {
    TileMap m;
    for (int32_t i = 0; i < w; ++i)
        for (int32_t j = 0; j < 2; ++j) m.write_pixel(x + i, y + j, kRed);
    return m;
}

// Takes the document by value and moves it into the session. Commands that work on several layers
// need the selection made here; a test for a single layer builds its session directly.
EditSession all_selected(Document doc) {
    EditSession session(std::move(doc));
    select_all_layers(session, true);
    return session;
}

TEST(AlignLayers, HorizontalCentresMoveByTheHalvesOfIntegerDivision) {
    // Together the bars span 0 to 10, so the centre is 5. The bar of width 5 has its half at 5 / 2
    // = 2 and starts at 5 − 2 = 3; the one of width 10 starts at 5 − 5 = 0.
    EditSession session = all_selected(canvas_document(100, 100, {bar(0, 0, 5), bar(0, 10, 10)}));
    ASSERT_TRUE(align_layers(session, "hcenter").ok());
    EXPECT_EQ(tiles_of(session, 0).alpha_bounds()->x, 3);
    EXPECT_EQ(tiles_of(session, 1).alpha_bounds()->x, 0);
    EXPECT_EQ(undo_names(session), (std::vector<std::string>{"Align"}));
    EXPECT_EQ(align_layers(session, "middle").error(), CoreError::message("bad align middle"));
    // The refused mode must leave no undo step behind, so the count is still that of the first
    // command.
    EXPECT_EQ(session.history.undo_count(), 1u);
}

TEST(AlignLayers, TheSelectionIsTheReference) {
    EditSession session = all_selected(canvas_document(100, 100, {bar(10, 0, 5), bar(30, 10, 10)}));
    MaskTiles selection;
    // One selected pixel is enough to give a left edge of 20. It lies between the two bars' left
    // edges, so one bar has to move right and the other left.
    selection.write_value(20, 50, 1.f);
    session.document.selection = selection;
    ASSERT_TRUE(align_layers(session, "left").ok());
    EXPECT_EQ(tiles_of(session, 0).alpha_bounds()->x, 20);
    EXPECT_EQ(tiles_of(session, 1).alpha_bounds()->x, 20);
}

TEST(DistributeLayers, TheMiddleOfThreeGoesHalfwayAndTwoAreRefused) {
    EditSession session = all_selected(canvas_document(100, 100, {bar(0, 0, 3), bar(7, 10, 3), bar(30, 20, 3)}));
    ASSERT_TRUE(distribute_layers(session, "left").ok());
    EXPECT_EQ(tiles_of(session, 0).alpha_bounds()->x, 0);
    // The outer layers stay put and the middle one takes the mean of their left edges: (0 + 30) /
    // 2 = 15.
    EXPECT_EQ(tiles_of(session, 1).alpha_bounds()->x, 15);
    EXPECT_EQ(tiles_of(session, 2).alpha_bounds()->x, 30);
    EXPECT_EQ(undo_names(session), (std::vector<std::string>{"Distribute"}));

    EditSession two = all_selected(canvas_document(100, 100, {bar(0, 0, 3), bar(7, 10, 3)}));
    EXPECT_EQ(distribute_layers(two, "left").error(), CoreError::message("select three or more layers to distribute"));
}

// One layer is aligned as a free transform, so Transform Again repeats the move.
TEST(AlignLayers, OneLayerAlignsToTheSelectionAsAFreeTransformThatRepeats) {
    EditSession session(canvas_document(100, 100, {bar(40, 0, 5), bar(60, 10, 5)}));
    // Only this layer is active, which is what leads to the free transform here and not to an
    // "Align" step.
    session.active_layer = session.document.layers[0].id;
    MaskTiles selection;
    selection.write_value(30, 50, 1.f);
    session.document.selection = selection;
    ASSERT_TRUE(align_layers(session, "left").ok());
    EXPECT_EQ(tiles_of(session, 0).alpha_bounds()->x, 30);
    // Aligning again moves nothing. It must neither add an undo step nor replace the remembered
    // shift of −10; a remembered shift of 0 would leave the second layer at 60 below.
    ASSERT_TRUE(align_layers(session, "left").ok());  // already there
    session.active_layer = session.document.layers[1].id;
    ASSERT_TRUE(transform_again(session).ok());
    // The shift is repeated, not the target: 60 − 10 = 50, although the selection's edge is at 30.
    EXPECT_EQ(tiles_of(session, 1).alpha_bounds()->x, 50);
    EXPECT_EQ(undo_names(session), (std::vector<std::string>{"Free Transform", "Free Transform"}));
}

// Unsigned arithmetic wraps in a defined way, so each position gives the same value on every
// platform.
uint32_t hashed(uint32_t x, uint32_t y) {
    uint32_t h = x * 73856093u ^ y * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

// Value noise: random levels on a 40-pixel lattice, blended bilinearly, with a little
// per-pixel grain; nothing repeats, so only one shift matches.
float value_noise(int32_t x, int32_t y) {
    // Needs x and y of zero or more, as division and remainder of negative numbers would break the
    // lattice. For x = 100 the cell is 2 and the fraction 20 / 40 = 0.5.
    const int32_t cx = x / 40, cy = y / 40;
    const float fx = float(x % 40) / 40.f, fy = float(y % 40) / 40.f;
    auto level = [](int32_t i, int32_t j) { return float(hashed(uint32_t(i), uint32_t(j)) % 1000) / 999.f; };
    const float top = level(cx, cy) * (1.f - fx) + level(cx + 1, cy) * fx;
    const float bottom = level(cx, cy + 1) * (1.f - fx) + level(cx + 1, cy + 1) * fx;
    const float grain = float(hashed(uint32_t(x) + 7u, uint32_t(y) + 3u) % 100) / 999.f;
    // The blend gives at most 0.9 and the grain at most 99 / 999 ≈ 0.099, so the sum stays below 1
    // and nothing has to be clipped.
    return 0.9f * (top * (1.f - fy) + bottom * fy) + grain;
}

// A textured picture and a copy 37 px to the right: the copy comes back by exactly 37.
TEST(AutoAlignLayers, AShiftedCopyMovesBackExactly) {
    TileMap texture;
    for (int32_t y = 100; y < 900; ++y)
        for (int32_t x = 100; x < 1800; ++x) {
            const float v = value_noise(x, y);
            texture.write_pixel(x, y, Rgba{v, v, v, 1.f});
        }
    // The copy covers x from 137 to 1836 and still fits the canvas of 2000, so no detail is lost
    // at its edge.
    EditSession session = all_selected(canvas_document(2000, 1000, {texture, texture.shifted(37, 0)}));
    ASSERT_TRUE(auto_align_layers(session).ok());
    EXPECT_EQ(undo_names(session), (std::vector<std::string>{"Auto-Align Layers"}));
    // Whole rects are compared, so a stray vertical shift would fail as well. The first layer is
    // the reference and must not move.
    EXPECT_EQ(tiles_of(session, 1).alpha_bounds(), texture.alpha_bounds());
    EXPECT_EQ(tiles_of(session, 0).alpha_bounds(), texture.alpha_bounds());

    EditSession one = all_selected(canvas_document(200, 150, {texture}));
    EXPECT_EQ(auto_align_layers(one).error(), CoreError::message("select two or more layers to align"));
}

TEST(AlignmentThumbnail, SamplesLumaWhereOpaqueAndNaNElsewhere) {
    // With a step of 2 the three samples fall on x = 0, 2 and 4: a pixel with alpha 0.4, an empty
    // one and an opaque white one. The first two give NaN, which keeps "no picture here" apart
    // from black, whose luma is 0.
    const TileMap tiles = map_of({{4, 0, Rgba{1.f, 1.f, 1.f, 1.f}}, {0, 0, Rgba{1.f, 1.f, 1.f, 0.4f}}});
    const std::vector<float> grid = alignment_thumbnail(0, 0, tiles, 2.f, 3, 1);
    ASSERT_EQ(grid.size(), 3u);
    EXPECT_TRUE(std::isnan(grid[0]));
    EXPECT_TRUE(std::isnan(grid[1]));
    EXPECT_NEAR(grid[2], 1.f, 1e-6f);
    // A grid with no columns gives an empty result, not a row of NaN.
    EXPECT_TRUE(alignment_thumbnail(0, 0, tiles, 1.f, 0, 4).empty());
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// The bounds the Align buttons ask for every frame are kept per layer: they follow an
// edit of the layer in place, its undo and redo, and a move of the layer.
TEST(AlignLayers, KeptBoundsFollowAnEditItsUndoAndAMove) {
    EditSession session = all_selected(canvas_document(600, 600, {bar(10, 0, 5), bar(30, 10, 10)}));
    const LayerId id = session.document.layers[0].id;
    EXPECT_EQ(session.document.layer_bounds(id), (Rect{10, 0, 5, 2}));
    // Two layers are enough to align but one too few to distribute.
    EXPECT_FALSE(can_distribute_layers(session));
    EXPECT_TRUE(can_align_layers(session));

    // Painted in place, as a stroke does.
    TileMap& tiles = *session.document.find_layer_mut(id)->tiles();
    // Written straight into the tiles, with no command and no undo step, so the kept bounds can
    // only stay right if they notice the change of the pixels themselves.
    tiles.write_pixel(400, 300, kRed);
    // From x = 10 to 400 is 391 columns and from y = 0 to 300 is 301 rows.
    EXPECT_EQ(session.document.layer_bounds(id), (Rect{10, 0, 391, 301}));
    // Writing a clear pixel has to shrink the bounds again; bounds that only ever grew would fail
    // here.
    tiles.write_pixel(400, 300, Rgba{});
    EXPECT_EQ(session.document.layer_bounds(id), (Rect{10, 0, 5, 2}));

    ASSERT_TRUE(align_layers(session, "right").ok());
    // The right edge of both bars together is 30 + 10 = 40, so the bar of width 5 starts at 35.
    EXPECT_EQ(session.document.layer_bounds(id), (Rect{35, 0, 5, 2}));
    ASSERT_TRUE(session.undo().ok());
    EXPECT_EQ(session.document.layer_bounds(id), (Rect{10, 0, 5, 2}));
    ASSERT_TRUE(session.redo().ok());
    EXPECT_EQ(session.document.layer_bounds(id), (Rect{35, 0, 5, 2}));

    // Each kept answer is what a fresh measurement gives.
    const auto expect_kept_bounds_measured = [&] {
        for (size_t i = 0; i < 2; ++i) {
            const TileMap& kept = tiles_of(session, i);
            // The rect runs from −1024 to 3071 on both axes, past every pixel painted here, so the
            // copy drops nothing and its bounds can be compared with the kept ones.
            EXPECT_EQ(kept.alpha_bounds(), kept.copy_rect(Rect{-1024, -1024, 4096, 4096}).alpha_bounds()) << i;
        }
    };
    expect_kept_bounds_measured();
    // Moved with the Move tool's arrow keys: the moved layer's bounds move along.
    const LayerId top = session.document.layers[1].id;
    EXPECT_EQ(session.document.layer_bounds(top), (Rect{30, 10, 10, 2}));
    ASSERT_TRUE(nudge_active_layers(session, 0, 20).ok());
    EXPECT_EQ(session.document.layer_bounds(top), (Rect{30, 30, 10, 2}));
    expect_kept_bounds_measured();
    ASSERT_TRUE(session.undo().ok());
    EXPECT_EQ(session.document.layer_bounds(top), (Rect{30, 10, 10, 2}));
    expect_kept_bounds_measured();
}

}  // namespace
}  // namespace orvane
