/*
 * Feathers selection masks inside a rectangle and checks the values near its border, where the
 * last argument decides whether the mask's edge repeats outward or fades as if zeros lay beyond.
 * Radius 0 gives back the shared tiles, and a radius off the grid of steps takes another path than
 * one on it. The last test goes through the session, where the feathered mask replaces the
 * document's selection and becomes an undo step.
 */
#include "selection/feather_selection.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

MaskTiles square_selection(int32_t w, int32_t h) {
    MaskTiles m;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) m.write_value(x, y, 1.f);
    return m;
}

TEST(FeatherSelectionMask, RadiusZeroCopiesAndCanvasBoundsFadeTheEdge) {
    const MaskTiles sel = square_selection(60, 60);
    auto copy = feather_selection_mask(sel, Rect{0, 0, 60, 60}, 0.f, false);
    ASSERT_TRUE(copy.ok());
    // The tiles are compared by identity, so radius 0 must neither blur nor rebuild them.
    EXPECT_TRUE(copy->shares_all_tiles_with(sel));
    auto repeat = feather_selection_mask(sel, Rect{0, 0, 60, 60}, 5.f, false);
    auto zero = feather_selection_mask(sel, Rect{0, 0, 60, 60}, 5.f, true);
    ASSERT_TRUE(repeat.ok() && zero.ok());
    EXPECT_NEAR(repeat->read_value(0, 30), 1.f, 1e-5f);
    // With zeros beyond the border, pixel 0 sees about half of its kernel filled. Its centre is
    // half a pixel inside the edge, which puts the value a little off 0.5 and explains the wide
    // tolerance.
    EXPECT_NEAR(zero->read_value(0, 30), 0.5f, 0.06f);
    EXPECT_NEAR(zero->read_value(30, 30), 1.f, 1e-5f);
}

TEST(FeatherSelectionMask, OffGridRadiusUsesTheMaskFeather) {
    MaskTiles sel;
    for (int32_t y = 0; y < 80; ++y)
        for (int32_t x = 0; x < 40; ++x) sel.write_value(x, y, 1.f);
    auto grid = feather_selection_mask(sel, Rect{0, 0, 80, 80}, 5.f, false);
    // 5 and 5.05 are close enough to look alike, yet they take different paths, which the
    // differing values at x = 42 show.
    auto off = feather_selection_mask(sel, Rect{0, 0, 80, 80}, 5.05f, false);
    ASSERT_TRUE(grid.ok() && off.ok());
    // Both put about half at the former edge and keep the far sides.
    for (const MaskTiles* m : {&*grid, &*off}) {
        // Pixels 39 and 40 mirror each other across the edge at x = 40, so under a symmetric
        // kernel what one loses the other gains and their sum stays 1.
        EXPECT_NEAR(m->read_value(39, 40) + m->read_value(40, 40), 1.f, 0.05f);
        EXPECT_NEAR(m->read_value(2, 40), 1.f, 1e-4f);
        EXPECT_NEAR(m->read_value(78, 40), 0.f, 1e-4f);
        EXPECT_EQ(m->read_value(-1, 40), 0.f);  // only the bounds are written
    }
    EXPECT_NE(grid->read_value(42, 40), off->read_value(42, 40));
    // The Gaussian of sigma √(5.05² + 0.15) has a smooth tail where the kernel plan is 8-bit.
    EXPECT_GT(off->read_value(52, 40), 0.f);
}

TEST(FeatherSelectionMask, EdgeRepeatsAtTheRectangleBorder) {
    MaskTiles sel;
    for (int32_t y = 0; y < 50; ++y)
        for (int32_t x = 0; x < 50; ++x) sel.write_value(x, y, 1.f);
    auto out = feather_selection_mask(sel, Rect{0, 0, 50, 50}, 4.f, false);
    ASSERT_TRUE(out.ok());
    EXPECT_NEAR(out->read_value(0, 0), 1.f, 1e-5f);
    EXPECT_NEAR(out->read_value(49, 25), 1.f, 1e-5f);
    EXPECT_EQ(out->read_value(-1, 0), 0.f);  // nothing beyond the rectangle
}

TEST(FeatherSelection, NeedsASelectionAndRecordsASelectStep) {
    Document doc;
    doc.width = 100;
    doc.height = 50;
    EditSession session(std::move(doc));
    EXPECT_EQ(feather_document_selection(session, 2.f).error(), CoreError::message("nothing selected"));
    MaskTiles selection;
    selection.write_value(5, 5, 1.f);
    session.document.selection = selection;
    ASSERT_TRUE(feather_document_selection(session, 0.f).ok());  // radius 0: a copy
    EXPECT_EQ(session.document.selection->read_value(5, 5), 1.f);
    EXPECT_EQ(session.history.undo_list().back().step->name(), "Select");
    EXPECT_EQ(session.previous_selection->read_value(5, 5), 1.f);
}

}  // namespace
}  // namespace orvane
