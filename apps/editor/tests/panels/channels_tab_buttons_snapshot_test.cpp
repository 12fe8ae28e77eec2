// The Channels tab's button row from windowless runs: each button, clicked where the frame
// drew it, acts on the picked alpha channel or the selection; without a picked channel
// load and delete are grey and do nothing. With many paths or channels the lists scroll
// and their button rows stay inside the frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "io/native/native_package.h"
#include "model/document.h"
#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

using Names = std::vector<std::string>;

// Must equal the height in the --size argument of shown(), since button positions are compared
// with it.
constexpr int kFrameHeight = 800;

// Builds a 64 × 48 document with the given number of alpha channels, all empty but the first. The
// optional selection covers x 30 to 39 and y 4 to 11, clear of the first channel's columns, so the
// two cannot be mistaken for each other.
Document small_document(size_t channels, bool selected) {
    Document doc;
    doc.name = "channels";
    doc.width = 64;
    doc.height = 48;
    doc.layers.push_back(doc.new_raster_layer("Layer 1"));
    for (size_t i = 0; i < channels; ++i) {
        AlphaChannel c{"Alpha " + std::to_string(i + 1), MaskTiles()};
        // The first channel covers the left 20 columns.
        if (i == 0)
            for (int32_t y = 0; y < 48; ++y)
                for (int32_t x = 0; x < 20; ++x) c.mask.write_value(x, y, 1.f);
        doc.channels.push_back(std::move(c));
    }
    if (selected) {
        MaskTiles mask;
        for (int32_t y = 4; y < 12; ++y)
            for (int32_t x = 30; x < 40; ++x) mask.write_value(x, y, 1.f);
        doc.selection = mask;
    }
    return doc;
}

// Each shown() starts the program anew on a saved file, so nothing carries over from one run to
// the next. A test therefore runs once to learn where the controls are drawn, then again with
// clicks at those places; this holds only while the file, tab and frame size are the same.
class ChannelsTabButtons : public ::testing::Test {
protected:
    void SetUp() override { dir = test::scratch_folder("channels-tab-buttons"); }
    std::filesystem::path saved(const Document& doc, const std::string& name) {
        const std::filesystem::path p = dir / (name + ".orvane");
        EXPECT_TRUE(save_native_document(doc, p).ok());
        return p;
    }
    // The steps go after the action that opens the tab, because a click made earlier would find no
    // channel row or button to hit.
    test::SnapshotShot shown(const std::filesystem::path& in, const char* tab, std::vector<std::string> steps = {}) {
        std::vector<std::string> args{in.string(), "--lang", "en", "--size", "1280x800", "--then-action", tab};
        args.insert(args.end(), steps.begin(), steps.end());
        test::SnapshotShot shot = test::snapshot_run(args);
        EXPECT_EQ(shot.run.exit_code, 0) << shot.run.err;
        return shot;
    }
    std::filesystem::path dir;
};

TEST_F(ChannelsTabButtons, EachButtonActsOnThePickedChannel) {
    const std::filesystem::path in = saved(small_document(2, false), "two");
    const test::SnapshotShot first = shown(in, "window.channels");
    // Rows 0 to 3 are the composite and the three colours, so row 4 is "Alpha 1".
    const std::string pick = test::control_point(first.state, "channel.row.4");
    ASSERT_NE(pick, "<missing>");
    // The expected undo list and channel names after picking "Alpha 1" and clicking the button
    // once. An undo list with exactly one entry also shows that the pick itself is not an undo
    // step.
    struct Case {
        const char* button;
        Names undo;
        Names channels;
    };
    const Case cases[] = {
        {"channel.load", {"Select"}, {"Alpha 1", "Alpha 2"}},
        {"channel.new", {"New Channel"}, {"Alpha 1", "Alpha 2", "Alpha 3"}},
        {"channel.delete", {"Delete Channel"}, {"Alpha 2"}},
    };
    for (const Case& c : cases) {
        // The place comes from the run in which no channel was picked, which relies on a pick
        // leaving the button row where it is.
        const std::string at = test::control_point(first.state, c.button);
        ASSERT_NE(at, "<missing>") << c.button;
        // The file on disk is not saved over, so each case starts with both channels, whatever the
        // case before it did.
        const test::SnapshotShot shot = shown(in, "window.channels", {"--click", pick, "--click", at});
        EXPECT_EQ(test::strings_at(shot.state, "undo"), c.undo) << c.button;
        EXPECT_EQ(test::strings_at(shot.state, "channels"), c.channels) << c.button;
        EXPECT_EQ(test::strings_at(shot.state, "alerts"), Names{}) << c.button;
    }
    // Loading selects the channel's 20 columns.
    const test::SnapshotShot loaded =
        shown(in, "window.channels", {"--click", pick, "--click", test::control_point(first.state, "channel.load")});
    const JsonValue* selection = test::state_key(loaded.state, "selection");
    // The kind and size are checked before the entries are indexed. Columns 0 to 19 of the channel
    // give 0 in the first entry and 20 in the third.
    ASSERT_TRUE(selection && selection->kind() == JsonValue::Kind::Array && selection->as_array().size() == 4);
    EXPECT_EQ(selection->as_array()[0].as_number().as_f64(), 0.);
    EXPECT_EQ(selection->as_array()[2].as_number().as_f64(), 20.);
    // Deleting the channel viewed alone brings the view back to the composite, nothing picked.
    const test::SnapshotShot gone =
        shown(in, "window.channels", {"--click", pick, "--click", test::control_point(first.state, "channel.delete")});
    // View 0 is the composite. Picking row 4 had turned the view to the channel, which no longer
    // exists after the delete.
    EXPECT_EQ(test::number_at(gone.state, "view_channel"), 0.);
    EXPECT_TRUE(test::state_key(gone.state, "picked_channel")->is_null());
}

TEST_F(ChannelsTabButtons, WithoutAPickedChannelOrSelectionTheButtonsAreGreyAndInert) {
    const std::filesystem::path in = saved(small_document(2, false), "unpicked");
    const test::SnapshotShot first = shown(in, "window.channels");
    // All three outcomes are checked for each button: load would add an undo step, delete would
    // shorten the channel list and save would open a dialog.
    for (const char* button : {"channel.load", "channel.delete", "channel.save"}) {
        const auto centre = test::control_centre(first.state, button);
        // Without this a button that was not drawn would pass as inert. It also covers the
        // dereference of the save button's centre further down, which reads the same state.
        ASSERT_TRUE(centre) << button;
        const test::SnapshotShot shot =
            shown(in, "window.channels", {"--click", test::control_point(first.state, button)});
        EXPECT_EQ(test::strings_at(shot.state, "undo"), Names{}) << button;
        EXPECT_EQ(test::strings_at(shot.state, "channels"), (Names{"Alpha 1", "Alpha 2"})) << button;
        EXPECT_TRUE(test::state_key(shot.state, "dialog")->is_null()) << button;
    }
    // The save button's centre dot: grey without a selection, light with one.
    const auto dot = test::control_centre(first.state, "channel.save");
    EXPECT_EQ(test::read_frame_pixels(first.picture).at(uint32_t((*dot)[0]), uint32_t((*dot)[1])), 0x464646u);
    const std::filesystem::path selected = saved(small_document(2, true), "selected");
    // The light dot is looked up in this run's own state and picture, so the check does not depend
    // on the earlier layout.
    const test::SnapshotShot lit = shown(selected, "window.channels");
    const auto on = test::control_centre(lit.state, "channel.save");
    ASSERT_TRUE(on);
    EXPECT_EQ(test::read_frame_pixels(lit.picture).at(uint32_t((*on)[0]), uint32_t((*on)[1])), 0xB8B8B8u);
    const test::SnapshotShot save =
        shown(selected, "window.channels", {"--click", test::control_point(lit.state, "channel.save")});
    // The same click that did nothing without a selection now opens a dialog, so the colour and
    // the behaviour change together.
    EXPECT_FALSE(test::state_key(save.state, "dialog")->is_null());
}

// Thirty alpha channels plus the four colour rows are 34 rows; to fit them all into 800 px, each
// would have to be under 24 px high even with nothing else in the frame. The lists must scroll for
// the button row to stay visible.
TEST_F(ChannelsTabButtons, WithManyRowsTheButtonRowStaysInTheFrame) {
    Document many_paths = small_document(0, false);
    for (int i = 0; i < 40; ++i) {
        SubPath sub;
        for (const Point2f p : {Point2f{8, 8}, Point2f{56, 8}, Point2f{56, 40}}) sub.anchors.push_back(Anchor{p, p, p});
        many_paths.paths.push_back(VecPath{"Path " + std::to_string(i + 1), {std::move(sub)}});
    }
    struct Case {
        const char* tab;
        Document doc;
        const char* button;  // always enabled: adds a row
        // Serves twice: as the name of the saved file and as the state key whose entries are
        // counted.
        const char* rows;
        size_t before;
    };
    Case cases[] = {
        {"window.paths", std::move(many_paths), "path.new", "paths", 40},
        {"window.channels", small_document(30, false), "channel.new", "channels", 30},
    };
    for (Case& c : cases) {
        const std::filesystem::path in = saved(c.doc, c.rows);
        const test::SnapshotShot first = shown(in, c.tab);
        const auto centre = test::control_centre(first.state, c.button);
        ASSERT_TRUE(centre) << c.tab;
        // The noted rectangle is left, top, right, bottom, so index 3 is the button's lower edge.
        EXPECT_LT(test::noted_rect(first.state, c.button)[3], kFrameHeight) << c.tab;
        // Drawn, not clipped away: the new button's light icon (its anti-aliased lines well
        // above the disabled grey #464646) is in its square.
        const auto r = test::noted_rect(first.state, c.button);
        const auto pixels = test::read_frame_pixels(first.picture);
        int lit = 0;
        // Scans the square with right and bottom excluded and tests the red byte alone, which is
        // enough for greys: the disabled 0x46 is 70 and stays under the limit of 128, while a
        // light 0xB8 is 184 and counts.
        for (int y = r[1]; y < r[3]; ++y)
            for (int x = r[0]; x < r[2]; ++x) lit += ((pixels.at(uint32_t(x), uint32_t(y)) >> 16) & 0xFF) > 0x80;
        // One bright pixel is enough, since the thin icon lines may cover few pixels fully.
        EXPECT_GT(lit, 0) << c.tab;
        const test::SnapshotShot added = shown(in, c.tab, {"--click", test::control_point(first.state, c.button)});
        // The click has to reach the button at the place it was drawn: 40 paths become 41 and 30
        // channels become 31. A button that was visible but covered by the scrolling list would
        // leave the count as it was.
        EXPECT_EQ(test::strings_at(added.state, c.rows).size(), c.before + 1) << c.tab;
    }
}

}  // namespace
}  // namespace orvane
