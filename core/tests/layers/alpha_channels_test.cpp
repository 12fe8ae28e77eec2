/*
 * Moves coverage between the document's alpha channels, its selection and the quick mask, and
 * checks the pixels, error texts and undo names that result. The tests share one starting document
 * and often set the selection directly on it, which records no undo step, so the undo list shows
 * just what the commands did. Channels are addressed by their index, which shifts when an earlier
 * one is deleted. The quick mask is one toggle called twice: the first call turns the selection
 * into a grey layer, the second turns the grey back into a selection.
 */
#include "layers/alpha_channels.h"

#include <gtest/gtest.h>

#include "selection/mask_shapes.h"
#include "support/layer_commands_fixture.h"

namespace orvane {
namespace {

using test::canvas;
using test::id_of;
using test::solid_layer;
using test::undo_names;
using Names = std::vector<std::string>;

// 300 × 20 with one layer; channel "half" holds the left 100 columns at 1.
EditSession channel_session() {
    Document doc = canvas(300, 20);
    doc.layers.push_back(solid_layer(doc, "L", Rgba{1.f, 0.f, 0.f, 1.f}, {0, 0, 10, 10}));
    doc.channels.push_back(AlphaChannel{"half", mask_from_rect({0, 0, 100, 20})});
    return EditSession(std::move(doc));
}

std::vector<std::string> channel_names(const Document& doc) {
    std::vector<std::string> names;
    for (const AlphaChannel& c : doc.channels) names.push_back(c.name);
    return names;
}

TEST(AlphaChannels, BlankNamesAreNumberedAndDeletingPastTheEndIsRefused) {
    EditSession s = channel_session();
    // Names of nothing but spaces count as blank, the wide ideographic space U+3000 included, and
    // get a number that matches the channel's place in the list. A name with other characters
    // keeps its outer spaces.
    ASSERT_TRUE(new_alpha_channel(s, "  ").ok());
    ASSERT_TRUE(new_alpha_channel(s, "\u3000").ok());
    ASSERT_TRUE(new_alpha_channel(s, " kept ").ok());
    EXPECT_EQ(channel_names(s.document), (Names{"half", "Alpha 2", "Alpha 3", " kept "}));
    // With four channels, 4 is the first index past the end. The refusal leaves no undo step, as
    // the list of names below shows.
    EXPECT_EQ(delete_alpha_channel(s, 4).error().text(), "no such channel");
    ASSERT_TRUE(delete_alpha_channel(s, 0).ok());
    EXPECT_EQ(channel_names(s.document), (Names{"Alpha 2", "Alpha 3", " kept "}));
    EXPECT_EQ(undo_names(s), (Names{"New Channel", "New Channel", "New Channel", "Delete Channel"}));
    ASSERT_TRUE(*s.undo());
    EXPECT_EQ(channel_names(s.document).front(), "half");
}

TEST(AlphaChannels, LoadingCombinesWithTheSelectionByMode) {
    struct Case {
        SelectionMode mode;
        bool invert;
        bool with_selection;  // columns 50 … 149 selected first
        // The probes cover the four possible overlaps of the channel (columns 0 to 99) with the
        // selection (50 to 149): column 25 is in the channel alone, 75 in both, 125 in the
        // selection alone and 200 in neither.
        float at_25, at_75, at_125, at_200;
    };
    using M = SelectionMode;
    // Where there is no selection, the whole canvas counts as selected: Subtract then leaves
    // everything outside the channel, and Intersect leaves the channel itself. The last case
    // inverts the channel before it replaces the selection.
    for (const Case& c : {Case{M::Replace, false, true, 1, 1, 0, 0}, Case{M::Add, false, true, 1, 1, 1, 0},
                          Case{M::Subtract, false, true, 0, 0, 1, 0}, Case{M::Intersect, false, true, 0, 1, 0, 0},
                          Case{M::Subtract, false, false, 0, 0, 1, 1}, Case{M::Intersect, false, false, 1, 1, 0, 0},
                          Case{M::Replace, true, false, 0, 0, 1, 1}}) {
        EditSession s = channel_session();
        if (c.with_selection) s.document.selection = mask_from_rect({50, 0, 100, 20});
        ASSERT_TRUE(load_channel_as_selection(s, 0, c.mode, c.invert).ok());
        ASSERT_TRUE(s.document.selection);
        const MaskTiles& sel = *s.document.selection;
        const int mode = int(c.mode);
        EXPECT_EQ(sel.read_value(25, 5), c.at_25) << mode;
        EXPECT_EQ(sel.read_value(75, 5), c.at_75) << mode;
        EXPECT_EQ(sel.read_value(125, 5), c.at_125) << mode;
        EXPECT_EQ(sel.read_value(200, 5), c.at_200) << mode;
        EXPECT_EQ(undo_names(s), Names{"Select"});
    }
}

TEST(AlphaChannels, LoadingRefusesAMissingChannelAndAnEmptyOneDeselects) {
    EditSession s = channel_session();
    // Together with "half" this makes five channels, so index 5 is the first missing one and index
    // 4 is a new, empty one.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(new_alpha_channel(s, "").ok());
    EXPECT_EQ(load_channel_as_selection(s, 5, SelectionMode::Replace, false).error().text(), "no such channel");
    EXPECT_EQ(s.history.undo_count(), 4u);
    s.document.selection = mask_from_rect({0, 0, 5, 5});
    ASSERT_TRUE(load_channel_as_selection(s, 4, SelectionMode::Replace, false).ok());
    // An empty result is stored as no selection at all, not as a mask of zeros, and the step is
    // named "Deselect" instead of "Select".
    EXPECT_FALSE(s.document.selection);
    EXPECT_EQ(undo_names(s).back(), "Deselect");
}

TEST(AlphaChannels, SavingNeedsASelectionAndCombinesIntoAChannel) {
    EditSession s = channel_session();
    EXPECT_EQ(save_selection_to_channel(s, "").error().text(), "nothing selected");
    // Channel 9 does not exist either, but the selection is checked first; the same call gives the
    // other error once something is selected.
    EXPECT_EQ(save_selection_into_channel(s, 9, SelectionMode::Add).error().text(), "nothing selected");
    s.document.selection = mask_from_rect({50, 0, 100, 20});
    EXPECT_EQ(save_selection_into_channel(s, 9, SelectionMode::Add).error().text(), "no such channel");
    ASSERT_TRUE(save_selection_to_channel(s, "").ok());
    EXPECT_EQ(channel_names(s.document), (Names{"half", "Alpha 2"}));
    // The channel's columns 0 to 99 and the selection's 50 to 149 share 50 to 99, so column 25
    // drops to 0 and column 75 stays. Saving does not use up the selection.
    ASSERT_TRUE(save_selection_into_channel(s, 0, SelectionMode::Intersect).ok());
    EXPECT_EQ(s.document.channels[0].mask.read_value(25, 5), 0.f);
    EXPECT_EQ(s.document.channels[0].mask.read_value(75, 5), 1.f);
    EXPECT_TRUE(s.document.selection);
    EXPECT_EQ(undo_names(s), (Names{"Save Selection", "Save Selection"}));
}

TEST(QuickMask, EnteringAndLeavingUntouchedWithoutASelectionSelectsNothing) {
    EditSession s = channel_session();
    const LayerId layer = id_of(s.document, "L");
    s.active_layer = layer;
    // The quick mask takes its id from the same counter as the layers, so the id cannot clash with
    // theirs and can serve as the active layer.
    const uint64_t next = s.document.next_id;
    ASSERT_TRUE(toggle_quick_mask(s).ok());
    ASSERT_TRUE(s.document.quick_mask);
    EXPECT_EQ(s.document.quick_mask->id.value, next);
    EXPECT_EQ(s.active_layer, s.document.quick_mask->id);
    // Without a selection the grey starts white right to the canvas's last pixel. Left untouched,
    // that white must turn back into no selection, not into one of the whole canvas.
    EXPECT_EQ(s.document.quick_mask->tiles()->read_pixel(299, 19).r, 1.f);
    ASSERT_TRUE(toggle_quick_mask(s).ok());
    EXPECT_FALSE(s.document.quick_mask);
    EXPECT_FALSE(s.document.selection);
    EXPECT_EQ(s.active_layer, layer);
    EXPECT_EQ(undo_names(s), (Names{"Quick Mask", "Exit Quick Mask"}));
    ASSERT_TRUE(*s.undo());
    EXPECT_TRUE(s.document.quick_mask);
}

TEST(QuickMask, AFullCanvasPaintedWhiteAfterASelectionSelectsTheCanvas) {
    EditSession s = channel_session();
    // The counterpart of the test above: as there was a selection on entering, an all-white mask
    // is a real selection of the whole canvas and must be kept as one.
    s.document.selection = mask_from_rect({0, 0, 10, 10});
    ASSERT_TRUE(toggle_quick_mask(s).ok());
    EXPECT_FALSE(s.document.selection);
    // Painting straight into the tiles records no undo step, so two undos cover the leaving and
    // the entering and bring back the 10 × 10 selection.
    TileMap& grey = *s.document.quick_mask->tiles();
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 300; ++x) grey.write_pixel(x, y, Rgba{1.f, 1.f, 1.f, 1.f});
    ASSERT_TRUE(toggle_quick_mask(s).ok());
    ASSERT_TRUE(s.document.selection);
    EXPECT_EQ(s.document.selection->read_value(299, 19), 1.f);
    EXPECT_EQ(s.document.selection->read_value(0, 0), 1.f);
    ASSERT_TRUE(*s.undo());
    ASSERT_TRUE(*s.undo());
    EXPECT_EQ(s.document.selection->read_value(5, 5), 1.f);
    EXPECT_EQ(s.document.selection->read_value(50, 5), 0.f);
}

}  // namespace
}  // namespace orvane
