// The one-click retouching tools: Magic Eraser, Content-Aware Move, Patch Tool and Red
// Eye Tool, their undo steps, and the failures that leave document and history as they
// were, also when a step fails after another was recorded.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/parallel.h"
#include "paint/content_aware_move.h"
#include "paint/magic_eraser.h"
#include "paint/patch_tool.h"
#include "paint/red_eye_tool.h"
#include "paint/retouch_fixtures.h"
#include "selection/mask_reads.h"

namespace orvane {
namespace {

using testing::active_tiles;
using testing::painted_doc;
using testing::rect_mask;
using testing::undo_names;

// Red and blue share green 0.2 and differ by 0.8 in red and 0.6 in blue, far more than the
// tolerance of 0.1 or 0 that the eraser tests give when they click on the blue.
constexpr Rgba kRed{0.9f, 0.2f, 0.2f, 1.f};
constexpr Rgba kBlue{0.1f, 0.2f, 0.8f, 1.f};

// A blue square on red, the square at (20, 20) 20 px wide.
Document square_on_red(const char* name = "Layer 1") {
    return painted_doc(80, 60, [](int32_t x, int32_t y) {
        return (x >= 20 && x < 40 && y >= 20 && y < 40) ? kBlue : kRed;
    }, name);
}

// Every pixel of the document compared (the maps may differ in tiles that hold nothing).
bool same_pixels(const TileMap& a, const TileMap& b, uint32_t w, uint32_t h) {
    // Equality is exact, not near, and only pixels inside w × h are read, so a stray pixel written
    // outside the document would not be noticed here.
    for (int32_t y = 0; y < int32_t(h); ++y)
        for (int32_t x = 0; x < int32_t(w); ++x)
            if (!(a.read_pixel(x, y) == b.read_pixel(x, y))) return false;
    return true;
}

TEST(MagicEraser, OpacityScalesTheRegionsAlpha) {
    // On opaque pixels the alpha left is 1 minus the opacity. Opacity 0 changes nothing visible,
    // yet it succeeds and is expected to record its step like the others.
    for (const auto& [opacity, alpha] : std::vector<std::pair<float, float>>{{1.f, 0.f}, {0.5f, 0.5f}, {0.f, 1.f}}) {
        EditSession s(square_on_red());
        ASSERT_TRUE(magic_eraser(s, 25, 25, 0.1f, true, false, false, opacity).ok()) << opacity;
        EXPECT_EQ(active_tiles(s).read_pixel(30, 30).a, alpha) << opacity;
        EXPECT_EQ(active_tiles(s).read_pixel(30, 30).b, kBlue.b);  // colour never changes
        EXPECT_EQ(active_tiles(s).read_pixel(5, 5), kRed);
        EXPECT_EQ(undo_names(s), std::vector<std::string>{"Magic Eraser"}) << opacity;
    }
    // Not contiguous: every matching pixel anywhere; within the selection only.
    EditSession s(painted_doc(80, 60, [](int32_t x, int32_t) { return x % 20 < 5 ? kBlue : kRed; }));
    // Blue columns are 0-4, 20-24, 40-44 and 60-64, and the selection ends before x = 50. So x =
    // 42 is erased although it does not touch the clicked stripe, x = 62 matches but is
    // unselected, and x = 10 is selected but red.
    s.document.selection = rect_mask({0, 0, 50, 60}, 1.f);
    ASSERT_TRUE(magic_eraser(s, 2, 2, 0.f, false, false, false, 1.f).ok());
    EXPECT_EQ(active_tiles(s).read_pixel(42, 10).a, 0.f);
    EXPECT_EQ(active_tiles(s).read_pixel(62, 10).a, 1.f);
    EXPECT_EQ(active_tiles(s).read_pixel(10, 10).a, 1.f);
}

TEST(MagicEraser, AnAntiAliasedEdgeOfWeightOneHalfHalvesTheAlpha) {
    // Tolerance 0.25 gives a ring band of 0.3125; a neighbour 0.40625 away weighs 0.5.
    const Rgba seed{0.f, 0.f, 0.f, 1.f}, edge{0.40625f, 0.f, 0.f, 1.f}, far{1.f, 1.f, 1.f, 1.f};
    // The edge column lies half a band past the tolerance: 0.25 + 0.3125 / 2 = 0.40625. These
    // fractions are exact in binary, which is why the alpha can be compared with EXPECT_EQ. White
    // is 1.0 away, beyond the band's end at 0.5625, and keeps its alpha.
    EditSession s(painted_doc(30, 10, [&](int32_t x, int32_t) { return x < 10 ? seed : x == 10 ? edge : far; }));
    ASSERT_TRUE(magic_eraser(s, 2, 2, 0.25f, true, true, false, 1.f).ok());
    EXPECT_EQ(active_tiles(s).read_pixel(5, 5).a, 0.f);
    EXPECT_EQ(active_tiles(s).read_pixel(10, 5).a, 0.5f);
    // Only the alpha carries the soft edge; the colour must not be mixed or premultiplied.
    EXPECT_EQ(active_tiles(s).read_pixel(10, 5).r, edge.r);
    EXPECT_EQ(active_tiles(s).read_pixel(11, 5).a, 1.f);
}

TEST(MagicEraser, ATransparentClickErasesNothingUnlessAllLayersAreSampled) {
    EditSession s(painted_doc(40, 40, [](int32_t x, int32_t) { return x < 20 ? kRed : Rgba{}; }));
    // Reading only the active layer, a click on a transparent pixel is an error and records no
    // step.
    EXPECT_EQ(magic_eraser(s, 30, 5, 0.1f, true, false, false, 1.f).error(), CoreError::message("nothing to erase here"));
    EXPECT_TRUE(s.history.undo_list().empty());
    // With all layers sampled the same click is accepted. The one layer is transparent there too,
    // so the matched region is the empty half and the red half must stay whole.
    ASSERT_TRUE(magic_eraser(s, 30, 5, 0.1f, true, false, true, 1.f).ok());
    EXPECT_EQ(active_tiles(s).read_pixel(5, 5), kRed);
    // Outside the document the region is empty, and the step is still recorded.
    ASSERT_TRUE(magic_eraser(s, -5, 5, 0.1f, true, false, true, 1.f).ok());
    // Two entries for three calls: the refused first click left none.
    EXPECT_EQ(undo_names(s), (std::vector<std::string>{"Magic Eraser", "Magic Eraser"}));
    EXPECT_EQ(active_tiles(s).read_pixel(5, 5), kRed);
}

TEST(MagicEraser, TheBottomBackgroundBecomesLayerZeroInTheSameStep) {
    EditSession s(square_on_red("Background"));
    // active_tiles returns a reference into the session's document, so the state to compare with
    // has to be copied before the tool runs.
    const TileMap before = active_tiles(s);
    ASSERT_TRUE(magic_eraser(s, 25, 25, 0.1f, true, false, false, 1.f).ok());
    EXPECT_EQ(s.document.layers[0].props.name, "Layer 0");
    // The rename and the erase share one history entry, so the single undo below must bring back
    // both the name and the pixels.
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Magic Eraser"});
    ASSERT_TRUE(s.undo().ok());
    EXPECT_EQ(s.document.layers[0].props.name, "Background");
    EXPECT_TRUE(same_pixels(active_tiles(s), before, 80, 60));

    // A "Background" that is not the bottom layer keeps its name.
    Document doc = square_on_red("Layer 1");
    Layer upper = doc.new_raster_layer("Background");
    upper.tiles()->write_pixel(3, 3, kBlue);
    // The id is read before the layer is moved into the document; the moved-from object should not
    // be asked for it afterwards.
    const LayerId upper_id = upper.id;
    ASSERT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, 1}, std::move(upper)).ok());
    EditSession two(std::move(doc));
    // The layer to erase is set explicitly, since this document holds two and the name check is
    // about the upper one.
    two.active_layer = upper_id;
    ASSERT_TRUE(magic_eraser(two, 3, 3, 0.f, true, false, false, 1.f).ok());
    EXPECT_EQ(two.document.layers[1].props.name, "Background");
}

TEST(MagicEraser, AFailingEraseTakesTheRenameBack) {
    EditSession s(square_on_red("Background"));
    const TileMap before = active_tiles(s);
    // The guard fails the step by its name, so the rename that comes before it goes through and
    // has to be taken back. It also adds the side layer the follow-up needs, and puts the former
    // services back when it leaves scope, even if an assertion ends the test early.
    testing::FailStepNamed fail(s, "Magic Eraser");
    EXPECT_EQ(magic_eraser(s, 25, 25, 0.1f, true, false, false, 1.f).error(), CoreError::message("the step failed"));
    EXPECT_EQ(s.document.layers[0].props.name, "Background");
    EXPECT_TRUE(s.history.undo_list().empty());
    // The redo list is checked as well: a rollback made as an ordinary undo could leave the rename
    // there, ready to be redone.
    EXPECT_TRUE(s.history.redo_list().empty());
    EXPECT_TRUE(same_pixels(active_tiles(s), before, 80, 60));
}

TEST(MagicEraser, ThePassIsTheSameAtEveryPoolSize) {
    // Colours repeat every 13 columns and 7 rows, so a band of rows or tiles written to the wrong
    // place would show in the comparison.
    const Document doc = painted_doc(700, 300, [](int32_t x, int32_t y) {
        return Rgba{float(x % 13) / 13.f, float(y % 7) / 7.f, 0.5f, 1.f};
    });
    MaskTiles weights;
    // Weights are written on every second column and third row only, with the values 0, 0.25, 0.5,
    // 0.75 and 1. Gaps, explicit zeros and partial weights therefore all pass through the same
    // run.
    for (int32_t y = 0; y < 300; y += 3)
        for (int32_t x = 0; x < 700; x += 2) weights.write_value(x, y, float((x + y) % 5) / 4.f);
    const TileMap& tiles = *doc.layers[0].tiles();
    TileMap one, many;
    {
        // The inner scope ends the one-thread setting before the second run, which then uses the
        // usual pool.
        ScopedPoolSize pool(1);
        one = magic_eraser_pixel_pass(tiles, &weights, 0.25f);
    }
    many = magic_eraser_pixel_pass(tiles, &weights, 0.25f);
    EXPECT_TRUE(same_pixels(one, many, 700, 300));
    const Rgba p = tiles.read_pixel(6, 0), q = one.read_pixel(6, 0);  // weight 0.25
    EXPECT_EQ(q.r, p.r);
    // The pass takes the share of alpha that remains at full weight, not the opacity. Here (6 + 0)
    // % 5 / 4 = 0.25 is the weight, so alpha goes from 1 to 1 + 0.25 × (0.25 - 1) = 0.8125;
    // reading the argument as an opacity would give 0.9375.
    EXPECT_FLOAT_EQ(q.a, p.a + 0.25f * (p.a * 0.25f - p.a));
    // Column 1 was never given a weight, and an unwritten mask value has to count as 0.
    EXPECT_EQ(one.read_pixel(1, 0), tiles.read_pixel(1, 0));  // weight 0
}

TEST(ContentAwareMove, MovesThePixelsAndTheSelectionAndOneUndoRestoresBoth) {
    const auto texture = [](int32_t x, int32_t y) { return testing::stripes(x, y); };
    EditSession s(painted_doc(120, 100, [&](int32_t x, int32_t y) {
        return (x >= 40 && x < 50 && y >= 40 && y < 50) ? kRed : texture(x, y);
    }));
    const TileMap before = active_tiles(s);
    const MaskTiles selection = rect_mask({40, 40, 10, 10}, 1.f);
    s.document.selection = selection;
    // Moving by 5 makes the old square (x 40-49) and the new one (x 45-54) overlap, so the order
    // of fill and move matters.
    ASSERT_TRUE(content_aware_move(s, 5, 0).ok());
    // The fill, the move and the selection change must appear as one entry; the undo below relies
    // on it to restore pixels and selection together.
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Content-Aware Move"});
    EXPECT_EQ(active_tiles(s).read_pixel(54, 45), kRed);
    // x = 45 belongs to both squares. It must show the moved red, so the moved pixels have to go
    // on top of the fill and not the other way round.
    EXPECT_EQ(active_tiles(s).read_pixel(45, 45), kRed);
    EXPECT_NE(active_tiles(s).read_pixel(42, 45), kRed);  // the area left is filled
    EXPECT_EQ(mask_nonzero_bounds(*s.document.selection, {0, 0, 120, 100}), (Rect{45, 40, 10, 10}));

    ASSERT_TRUE(s.undo().ok());
    EXPECT_TRUE(same_pixels(active_tiles(s), before, 120, 100));
    ASSERT_TRUE(s.document.selection.has_value());
    EXPECT_EQ(mask_nonzero_bounds(*s.document.selection, {0, 0, 120, 100}), (Rect{40, 40, 10, 10}));
}

TEST(ContentAwareMove, AFeatheredSelectionMovesItsSoftEdge) {
    EditSession s(painted_doc(120, 100, [](int32_t x, int32_t y) { return testing::checkers(x, y); }));
    MaskTiles soft = rect_mask({40, 40, 10, 10}, 1.f);
    // Column 50 is a half-selected edge beside the fully selected columns 40-49.
    for (int32_t y = 40; y < 50; ++y) soft.write_value(50, y, 0.5f);
    s.document.selection = soft;
    // Read before the move, because the tool also refills the area it leaves.
    const Rgba source = active_tiles(s).read_pixel(50, 45);
    // A shift of 20 rows takes the ten selected rows 40-49 to 60-69, clear of the area that is
    // filled.
    ASSERT_TRUE(content_aware_move(s, 0, 20).ok());
    EXPECT_EQ(s.document.selection->read_value(50, 65), 0.5f);
    EXPECT_EQ(s.document.selection->read_value(49, 65), 1.f);
    // The half-selected pixel went over what was there at half its alpha.
    Rgba expected = testing::checkers(50, 65);
    const Rgba moved{source.r, source.g, source.b, 0.5f};
    // The source (50, 45) is in a black cell (8 + 7 is odd) and the target (50, 65) in a white one
    // (8 + 10 is even), so the expected red is 1 + (0 - 1) × 0.5 = 0.5. With equal colours a wrong
    // weight would go unseen.
    expected = Rgba{expected.r + (moved.r - expected.r) * 0.5f, expected.g + (moved.g - expected.g) * 0.5f,
                    expected.b + (moved.b - expected.b) * 0.5f, 1.f};
    const Rgba got = active_tiles(s).read_pixel(50, 65);
    EXPECT_NEAR(got.r, expected.r, 1e-6f);
    EXPECT_NEAR(got.a, 1.f, 1e-6f);
}

TEST(ContentAwareMove, FailuresLeaveDocumentAndHistoryAsTheyWere) {
    EditSession s(square_on_red());
    EXPECT_EQ(content_aware_move(s, 5, 0).error(), CoreError::message("select the area to move first"));
    // This mask has selected pixels, but all of them lie outside the 80 × 60 document, which is a
    // different error from having no selection.
    s.document.selection = rect_mask({200, 200, 5, 5}, 1.f);
    EXPECT_EQ(content_aware_move(s, 5, 0).error(), CoreError::message("nothing to copy"));
    // With every pixel selected, none is left from which the vacated area could be filled.
    s.document.selection = rect_mask({0, 0, 80, 60}, 1.f);
    EXPECT_EQ(content_aware_move(s, 5, 0).error(),
              CoreError::message("the selection covers everything; nothing to sample"));
    EXPECT_TRUE(s.history.undo_list().empty());

    // A step failing after the fill was recorded: the move, then the selection change.
    for (const char* failing : {"Content-Aware Move", "Select"}) {
        EditSession t(square_on_red());
        const TileMap before = active_tiles(t);
        t.document.selection = rect_mask({20, 20, 20, 20}, 1.f);
        testing::FailStepNamed fail(t, failing);
        EXPECT_EQ(content_aware_move(t, 5, 0).error(), CoreError::message("the step failed")) << failing;
        EXPECT_TRUE(t.history.undo_list().empty()) << failing;
        EXPECT_TRUE(t.history.redo_list().empty()) << failing;
        EXPECT_TRUE(same_pixels(active_tiles(t), before, 80, 60)) << failing;
        // The selection must also be back at its old place, not only the pixels.
        EXPECT_EQ(mask_nonzero_bounds(*t.document.selection, {0, 0, 80, 60}), (Rect{20, 20, 20, 20})) << failing;
    }
}

TEST(PatchTool, TheRingShiftsTheColourToTheSurroundings) {
    // The destination (left) on grey 0.4, the source (right) on grey 0.5; the blemish and
    // the source's own detail differ.
    EditSession s(painted_doc(100, 40, [](int32_t x, int32_t y) {
        if (x >= 10 && x < 20 && y >= 10 && y < 20) return Rgba{1.f, 0.f, 0.f, 1.f};
        if (x >= 60 && x < 70 && y >= 10 && y < 20) return Rgba{0.7f, 0.6f, 0.55f, 1.f};
        return x < 50 ? Rgba{0.4f, 0.4f, 0.4f, 1.f} : Rgba{0.5f, 0.5f, 0.5f, 1.f};
    }));
    s.document.selection = rect_mask({10, 10, 10, 10}, 1.f);
    // Shifting by 50 pairs the selection at x 10-19 with the source at x 60-69. The surroundings
    // differ by 0.4 - 0.5 = -0.1, and that offset is added to each source channel: 0.7, 0.6, 0.55
    // become 0.6, 0.5, 0.45. The red blemish must have no part in the result.
    ASSERT_TRUE(patch_tool(s, 50, 0).ok());
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Patch Tool"});
    const Rgba p = active_tiles(s).read_pixel(12, 12);
    EXPECT_NEAR(p.r, 0.6f, 1e-5f);  // 0.1 darker than its source
    EXPECT_NEAR(p.g, 0.5f, 1e-5f);
    EXPECT_NEAR(p.b, 0.45f, 1e-5f);
    EXPECT_EQ(active_tiles(s).read_pixel(25, 12), (Rgba{0.4f, 0.4f, 0.4f, 1.f}));
    ASSERT_TRUE(s.document.selection.has_value());
    // Unlike the content-aware move, the patch leaves the selection where it was.
    EXPECT_EQ(s.document.selection->read_value(12, 12), 1.f);
}

TEST(PatchTool, AQuarterSelectionTakesAQuarterAndAlphaNeverDrops) {
    EditSession s(painted_doc(60, 30, [](int32_t x, int32_t) {
        return x < 30 ? Rgba{0.2f, 0.2f, 0.2f, 0.8f} : x < 45 ? Rgba{0.6f, 0.6f, 0.6f, 0.4f} : Rgba{};
    }));
    MaskTiles selection = rect_mask({5, 5, 10, 10}, 0.25f);
    s.document.selection = selection;
    ASSERT_TRUE(patch_tool(s, 30, 0).ok());
    // No pixel is selected above 0.5, so there is no ring and no colour offset.
    EXPECT_NEAR(active_tiles(s).read_pixel(8, 8).r, 0.2f + 0.25f * (0.6f - 0.2f), 1e-6f);
    EXPECT_EQ(active_tiles(s).read_pixel(8, 8).a, 0.8f);  // max(0.8, 0.4 × 0.25)
    EditSession t(painted_doc(60, 30, [](int32_t x, int32_t) { return x < 30 ? kRed : Rgba{}; }));
    t.document.selection = rect_mask({5, 5, 10, 10}, 1.f);
    ASSERT_TRUE(patch_tool(t, 40, 0).ok());  // the source lies on transparent pixels
    // A transparent source must contribute nothing; mixing in its stored colour would darken the
    // red.
    EXPECT_EQ(active_tiles(t).read_pixel(8, 8), kRed);

    // A zero shift patches the area with itself and counts as success, not as an error.
    EXPECT_EQ(patch_tool(t, 0, 0).ok(), true);
    t.document.selection.reset();
    EXPECT_EQ(patch_tool(t, 3, 0).error(), CoreError::message("select the area to patch first"));
    // A mask wholly outside the document is reported as empty, apart from the case of no selection
    // at all.
    t.document.selection = rect_mask({500, 5, 10, 10}, 1.f);
    EXPECT_EQ(patch_tool(t, 3, 0).error(), CoreError::message("selection is empty"));
}

TEST(RedEyeTool, RedPupilsTurnGreyAndOtherColoursStay) {
    struct Case {
        Rgba pixel;
        bool corrected;
    };
    // The last case has red at four times its green and blue but is dark, and it is still refused,
    // so the ratio alone does not decide. The second case has red too close to green.
    for (const Case& c : std::vector<Case>{{kRed, true}, {{0.3f, 0.2f, 0.1f, 1.f}, false}, {{0.2f, 0.05f, 0.05f, 1.f}, false}}) {
        EditSession s(painted_doc(40, 40, [&](int32_t, int32_t) { return c.pixel; }));
        const Status st = red_eye_tool(s, 20, 20, 10.f, 0.5f);
        if (!c.corrected) {
            EXPECT_EQ(st.error(), CoreError::message("no red eye found here"));
            EXPECT_TRUE(s.history.undo_list().empty());
            continue;
        }
        ASSERT_TRUE(st.ok());
        const Rgba p = active_tiles(s).read_pixel(20, 20);
        // The channels meet at a grey below the pixel's own green and blue of 0.2, not at the mean
        // of the three, which would be about 0.43.
        EXPECT_NEAR(p.r, 0.13f, 1e-6f);
        EXPECT_NEAR(p.g, 0.13f, 1e-6f);
        EXPECT_NEAR(p.b, 0.13f, 1e-6f);
        EXPECT_EQ(p.a, 1.f);
        // This pixel is 9 from the centre with radius 10, one pixel inside the rim, where the
        // correction has half weight: 0.9 moves to 0.515. The pixel at x = 31 is outside the
        // circle.
        EXPECT_NEAR(active_tiles(s).read_pixel(29, 20).r, 0.9f + 0.5f * (0.13f - 0.9f), 1e-6f);  // soft edge
        EXPECT_EQ(active_tiles(s).read_pixel(31, 20), kRed);
        EXPECT_EQ(undo_names(s), std::vector<std::string>{"Red Eye Tool"});
    }
}

TEST(RedEyeTool, ASmallRadiusActsAsTwo) {
    EditSession s(painted_doc(20, 20, [](int32_t, int32_t) { return kRed; }));
    // The radius of 0.5 is raised to 2. A pixel at distance 1 then gets (2 - 1) / 2 = 0.5 of the
    // correction, whereas the radius as given would not reach it.
    ASSERT_TRUE(red_eye_tool(s, 10, 10, 0.5f, 1.f).ok());
    EXPECT_NE(active_tiles(s).read_pixel(11, 10), kRed);         // k = 0.5
    EXPECT_EQ(active_tiles(s).read_pixel(12, 10), kRed);         // exactly R away: k = 0
    EXPECT_EQ(active_tiles(s).read_pixel(13, 10), kRed);
    EditSession edge(painted_doc(20, 20, [](int32_t x, int32_t) { return x == 12 ? kRed : Rgba{0.5f, 0.5f, 0.5f, 1.f}; }));
    // A NaN radius must also act as 2. The only red pixel in reach is then exactly 2 away: near
    // enough to be found, so the call succeeds and records a step, but with weight 0, so its
    // colour stays.
    ASSERT_TRUE(red_eye_tool(edge, 10, 10, std::numeric_limits<float>::quiet_NaN(), 1.f).ok());  // found, unchanged
    EXPECT_EQ(active_tiles(edge).read_pixel(12, 10), kRed);
    EXPECT_EQ(edge.history.undo_count(), 1u);
    EditSession empty(painted_doc(20, 20, [](int32_t, int32_t) { return Rgba{}; }));
    // Clearing leaves a layer without stored pixels, and the radius of 1e30 fits no int32_t. The
    // call must still end in the ordinary error.
    empty.document.layers[0].tiles()->clear();
    EXPECT_EQ(red_eye_tool(empty, 10, 10, 1e30f, 1.f).error(), CoreError::message("no red eye found here"));
}

}  // namespace
}  // namespace orvane
