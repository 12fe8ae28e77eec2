// Transform Selection: the mask scaled, turned and moved about its bounds' centre.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "selection/mask_reads.h"
#include "selection/mask_shapes.h"
#include "selection/transform_selection.h"

namespace orvane {
namespace {

EditSession blank_session(uint32_t w, uint32_t h) {
    Document doc;
    doc.width = w;
    doc.height = h;
    return EditSession(std::move(doc));
}

const Rect kAll{-1000, -1000, 4000, 4000};

TEST(TransformSelection, IdentityMoveScaleAndQuarterTurn) {
    struct Case {
        const char* name;
        float sx, sy, angle, dx, dy;
        Rect bounds;
    };
    // A 40 × 10 bar whose centre is (40, 35).
    const Case cases[] = {
        {"identity", 100, 100, 0, 0, 0, Rect{20, 30, 40, 10}},
        {"dx 10", 100, 100, 0, 10, 0, Rect{30, 30, 40, 10}},
        {"dx to the edge", 100, 100, 0, 50, -5, Rect{70, 25, 30, 10}},
        {"sx 50", 50, 100, 0, 0, 0, Rect{30, 30, 20, 10}},
        // Turned clockwise: the bar stands 10 wide and 40 tall about the same centre.
        {"90 degrees", 100, 100, 90, 0, 0, Rect{35, 15, 10, 40}},
    };
    for (const Case& c : cases) {
        EditSession s = blank_session(100, 80);
        s.document.selection = mask_from_rect(Rect{20, 30, 40, 10});
        ASSERT_TRUE(transform_selection_mask(s, c.sx, c.sy, c.angle, c.dx, c.dy).ok()) << c.name;
        ASSERT_TRUE(s.document.selection) << c.name;
        const MaskTiles& m = *s.document.selection;
        // Values at or below 1e-4 are bilinear rounding residue at the rim.
        MaskTiles solid;
        for (int32_t y = 0; y < 80; ++y)
            for (int32_t x = 0; x < 100; ++x)
                if (mask_value_at(m, x, y) > 1e-4f) solid.write_value(x, y, 1.f);
        EXPECT_EQ(mask_nonzero_bounds(solid, kAll), c.bounds) << c.name;
        EXPECT_NEAR(mask_value_at(m, c.bounds.x + c.bounds.width / 2, c.bounds.y + c.bounds.height / 2), 1.f, 1e-5f)
            << c.name;
        EXPECT_EQ(s.history.undo_list().back().step->name(), "Select") << c.name;
    }
    // A quarter turn of a square keeps its pixels exactly.
    EditSession sq = blank_session(64, 64);
    sq.document.selection = mask_from_rect(Rect{10, 10, 20, 20});
    ASSERT_TRUE(transform_selection_mask(sq, 100, 100, 90, 0, 0).ok());
    EXPECT_EQ(mask_nonzero_bounds(*sq.document.selection, kAll), (Rect{10, 10, 20, 20}));
}

TEST(TransformSelection, OffTheDocumentDeselectsAndFailuresRecordNothing) {
    EditSession s = blank_session(100, 80);
    s.document.selection = mask_from_rect(Rect{20, 30, 40, 10});
    ASSERT_TRUE(transform_selection_mask(s, 100, 100, 0, 500, 0).ok());
    EXPECT_FALSE(s.document.selection);
    EXPECT_EQ(s.history.undo_list().back().step->name(), "Deselect");

    EditSession none = blank_session(50, 50);
    EXPECT_EQ(transform_selection_mask(none, 100, 100, 0, 0, 0).error().text(), "nothing selected");
    none.document.selection = mask_from_rect(Rect{60, 60, 5, 5});
    EXPECT_EQ(transform_selection_mask(none, 100, 100, 0, 0, 0).error().text(), "selection is empty");
    EXPECT_TRUE(none.history.undo_list().empty());

    // A width below 1 % reads as 1 %: a 900-pixel bar becomes 9 pixels wide either way.
    auto squeezed = [](float sx) {
        EditSession t = blank_session(1000, 20);
        t.document.selection = mask_from_rect(Rect{50, 5, 900, 10});
        EXPECT_TRUE(transform_selection_mask(t, sx, 100, 0, 0, 0).ok());
        return mask_values_in_rect(*t.document.selection, Rect{0, 0, 1000, 20});
    };
    const std::vector<float> zero = squeezed(0.f);
    EXPECT_EQ(zero, squeezed(1.f));
    EXPECT_EQ(zero[10 * 1000 + 500], 1.f);
    EXPECT_EQ(zero[10 * 1000 + 490], 0.f);
}

}  // namespace
}  // namespace orvane
