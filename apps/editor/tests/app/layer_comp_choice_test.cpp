// The Layer Comps flyout's picks: a click applies one comp and picks it alone, Ctrl adds
// and drops, Shift takes the range from the last row clicked; "Selected Layer Comps
// Only" exports the picks in list order, a pick past the end as the last comp.
#include "app/layer_comp_choice.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvane {
namespace {

struct Click {
    size_t row;
    bool ctrl, shift;
};

struct PickCase {
    const char* name;
    std::vector<Click> clicks;
    std::vector<size_t> picked;
    // Set by plain clicks only; nullopt when the case has none.
    std::optional<size_t> applied;
};

TEST(LayerCompChoice, ClicksPickAsLayerRowsDo) {
    const PickCase cases[] = {
        {"a click picks one and applies it", {{2, false, false}}, {2}, 2},
        {"a second click replaces it", {{2, false, false}, {0, false, false}}, {0}, 0},
        {"Ctrl adds, in list order", {{3, false, false}, {1, true, false}}, {1, 3}, 3},
        {"Ctrl again drops", {{3, false, false}, {1, true, false}, {3, true, false}}, {1}, 3},
        {"Shift ranges down from the anchor", {{1, false, false}, {4, false, true}}, {1, 2, 3, 4}, 1},
        {"Shift ranges up from the anchor", {{4, false, false}, {2, false, true}}, {2, 3, 4}, 4},
        {"Shift after Ctrl ranges from the Ctrl row", {{0, false, false}, {3, true, false}, {5, false, true}}, {3, 4, 5}, 0},
        {"Shift with no anchor takes the row", {{2, false, true}}, {2}, std::nullopt},
    };
    for (const PickCase& c : cases) {
        // Each case starts from a fresh choice, and its clicks then act on it in turn. A Shift
        // range replaces the picks: after a click on 0 and Ctrl on 3, Shift on 5 leaves 3, 4 and
        // 5, with 0 dropped.
        LayerCompChoice choice;
        std::vector<bool> applies;
        for (const Click& k : c.clicks) applies.push_back(pick_layer_comp(choice, k.row, k.ctrl, k.shift));
        EXPECT_EQ(choice.picked, c.picked) << c.name;
        EXPECT_EQ(choice.applied, c.applied) << c.name;
        // Ctrl and Shift clicks return false and leave the applied mark alone, so after a click on
        // 3 and Ctrl on 1 the picks are 1 and 3 while 3 stays applied.
        for (size_t i = 0; i < c.clicks.size(); ++i)
            EXPECT_EQ(applies[i], !c.clicks[i].ctrl && !c.clicks[i].shift) << c.name << ", click " << i;
    }
}

// Picks [1, 3, 4] with the anchor on 3 and comp 3 applied, then one comp deleted.
TEST(LayerCompChoice, PicksAnchorAndAppliedMarkFollowADeletion) {
    struct Case {
        const char* name;
        size_t deleted;
        std::vector<size_t> picked;
        std::optional<size_t> anchor, applied;
    };
    const Case cases[] = {
        {"before every mark: all move up", 0, {0, 2, 3}, 2, 2},
        {"a picked comp: its pick goes, later ones move up", 1, {2, 3}, 2, 2},
        {"the applied and anchor comp: both go", 3, {1, 3}, std::nullopt, std::nullopt},
        {"the last comp: earlier marks stay", 4, {1, 3}, 3, 3},
        {"past every mark: nothing moves", 6, {1, 3, 4}, 3, 3},
    };
    for (const Case& c : cases) {
        LayerCompChoice choice{.applied = 3, .picked = {1, 3, 4}, .anchor = 3, .new_name = {}};
        // Indexes above the deleted one drop by one and the deleted one itself goes: deleting 1
        // turns 1, 3, 4 into 2, 3 and moves the anchor and applied mark from 3 to 2. Deleting 3
        // clears both marks; they do not pass to the comp that takes its place.
        follow_deleted_comp(choice, c.deleted);
        EXPECT_EQ(choice.picked, c.picked) << c.name;
        EXPECT_EQ(choice.anchor, c.anchor) << c.name;
        EXPECT_EQ(choice.applied, c.applied) << c.name;
    }
}

TEST(LayerCompChoice, TheExportTakesThePicksLoweredIntoTheList) {
    LayerCompChoice choice;
    EXPECT_EQ(picked_comp_indices(choice, 3), std::vector<size_t>{0}) << "none picked: the first";
    // The fallback to the first comp holds only when there is one; an empty list must give no
    // index.
    EXPECT_EQ(picked_comp_indices(choice, 0), std::vector<size_t>{}) << "no comps";
    choice.picked = {0, 2};
    EXPECT_EQ(picked_comp_indices(choice, 3), (std::vector<size_t>{0, 2}));
    choice.picked = {5};
    EXPECT_EQ(picked_comp_indices(choice, 3), std::vector<size_t>{2}) << "past the end: the last";
    // With 3 comps the last index is 2, so 4 and 7 are both lowered to 2 and the repeat is
    // dropped; otherwise the same comp would be listed twice.
    choice.picked = {1, 4, 7};
    EXPECT_EQ(picked_comp_indices(choice, 3), (std::vector<size_t>{1, 2})) << "the last once";
}

}  // namespace
}  // namespace orvane
