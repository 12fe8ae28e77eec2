/*
 * Grows a selection by colour over a picture with a red band, a near-red block and blue elsewhere.
 * The contiguous flag decides whether matching pixels must be joined to the seed or may lie
 * anywhere on the canvas. Seeds are written straight into the document, so the undo list holds
 * only what the command itself recorded. The last test compares both modes byte for byte between
 * one thread and the whole pool.
 */
#include "layers/grow_selection.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/parallel.h"
#include "selection/mask_shapes.h"
#include "support/layer_commands_fixture.h"

namespace orvane {
namespace {

using test::canvas;
using test::solid_layer;
using test::undo_names;

const Rgba kRed{1.f, 0.f, 0.f, 1.f};
// Differs from kRed by at most 0.1 in a channel, inside the tolerance of 32/255, about 0.125, that
// the tests use. Blue is a full 1 away in two channels.
const Rgba kNearRed{0.9f, 0.05f, 0.f, 1.f};
const Rgba kBlue{0.f, 0.f, 1.f, 1.f};

// 600 × 300 blue with a red band at the left, an unconnected near-red block at the right
// across a tile edge and a red pixel at (2, 2) that seeds.
EditSession picture() {
    Document doc = canvas(600, 300);
    Layer bg = solid_layer(doc, "Background", kBlue, {0, 0, 600, 300});
    Layer band = solid_layer(doc, "band", kRed, {0, 0, 20, 300});
    // Covers x 240 to 539 and y 200 to 259, so blue lies on all sides and no red path leads from
    // the band to it.
    Layer block = solid_layer(doc, "block", kNearRed, {240, 200, 300, 60});
    doc.layers = {std::move(bg), std::move(band), std::move(block)};
    return EditSession(std::move(doc));
}

TEST(GrowSelection, SimilarTakesEveryMatchingPixelAndGrowOnlyTheJoinedOnes) {
    for (const bool contiguous : {false, true}) {
        EditSession s = picture();
        s.document.selection = mask_from_rect({2, 2, 1, 1});
        ASSERT_TRUE(grow_selection_by_color(s, contiguous, 32.f / 255.f).ok());
        ASSERT_TRUE(s.document.selection);
        const MaskTiles& sel = *s.document.selection;
        // The last pixel of the band, one tile row below the seed: growth has to carry on across
        // the tile edge in both modes.
        EXPECT_EQ(sel.read_value(19, 299), 1.f);
        EXPECT_EQ(sel.read_value(20, 10), 0.f);
        EXPECT_EQ(sel.read_value(300, 250), contiguous ? 0.f : 1.f);
        EXPECT_EQ(sel.read_value(539, 259), contiguous ? 0.f : 1.f);
        EXPECT_EQ(undo_names(s), std::vector<std::string>{"Select"});
    }
}

TEST(GrowSelection, AFeatheredSelectionComesBackHardEdged) {
    EditSession s = picture();
    MaskTiles soft = mask_from_rect({100, 100, 20, 20});
    soft.write_value(99, 100, 0.3f);   // below one half: drops out (blue matches, though: grown back)
    // At 0.6 this pixel is above one half and counts as fully selected.
    soft.write_value(100, 99, 0.6f);
    s.document.selection = soft;
    ASSERT_TRUE(grow_selection_by_color(s, true, 32.f / 255.f).ok());
    const MaskTiles& sel = *s.document.selection;
    for (const TileCoord& c : sel.sorted_coords()) {
        const float* v = sel.tile(c.tx, c.ty);
        // Values come back as exactly 0 or 1; the soft 0.3 and 0.6 must not survive in any tile.
        for (size_t i = 0; i < kMaskTileFloats; ++i) ASSERT_TRUE(v[i] == 0.f || v[i] == 1.f);
    }
    EXPECT_EQ(sel.read_value(599, 299), 1.f);  // all the blue is joined
    // The red band does not match the blue seed, so it stays out.
    EXPECT_EQ(sel.read_value(5, 5), 0.f);
}

TEST(GrowSelection, NothingSelectedAndValuesBelowOneHalf) {
    EditSession s = picture();
    // No selection at all is an error, unlike the faint one below.
    EXPECT_EQ(grow_selection_by_color(s, true, 0.1f).error().text(), "nothing selected");
    MaskTiles faint;
    faint.write_value(5, 5, 0.4f);
    s.document.selection = faint;
    // A value of 0.4 seeds nothing, yet the command succeeds: it leaves a selection that is
    // present but has no tiles, and records the step.
    ASSERT_TRUE(grow_selection_by_color(s, true, 0.1f).ok());
    ASSERT_TRUE(s.document.selection);
    EXPECT_EQ(s.document.selection->tile_count(), 0u);
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Select"});
}

TEST(GrowSelection, TheSameOnOneThreadAndOnAll) {
    const auto grown = [](bool contiguous) {
        EditSession s = picture();
        s.document.selection = mask_from_rect({2, 2, 1, 1});
        EXPECT_TRUE(grow_selection_by_color(s, contiguous, 32.f / 255.f).ok());
        return *s.document.selection;
    };
    for (const bool contiguous : {false, true}) {
        MaskTiles one;
        {
            ScopedPoolSize single(1);
            one = grown(contiguous);
        }
        const MaskTiles all = grown(contiguous);
        ASSERT_EQ(one.sorted_coords(), all.sorted_coords());
        for (const TileCoord& c : one.sorted_coords())
            EXPECT_EQ(0, std::memcmp(one.tile(c.tx, c.ty), all.tile(c.tx, c.ty), kMaskTileFloats * sizeof(float)));
    }
}

}  // namespace
}  // namespace orvane
