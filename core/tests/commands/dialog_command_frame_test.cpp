// The dialog-command frame once start_core has filled it: a key the caller leaves out
// keeps the document's value, and the rows read their numbers as the dialogs mean them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/core_startup.h"
#include "ops/dialog_command_runner.h"
#include "selection/mask_shapes.h"
#include "support/filter_session.h"

namespace orvane {
namespace {

using testing::session_with_layer;

std::vector<std::string> undo_names(const EditSession& s) {
    std::vector<std::string> names;
    for (const UndoEntry& e : s.history.undo_list()) names.push_back(e.step->name());
    return names;
}

std::string error_of(const Status& status) { return status.ok() ? "" : status.error().text(); }

class DialogCommandFrame : public ::testing::Test {
protected:
    void SetUp() override { start_core(CoreServices{}); }
};

TEST_F(DialogCommandFrame, IdsWithoutARowAreUnknownCommands) {
    EditSession s = session_with_layer(8, 8, Rgba{1.f, 1.f, 1.f, 1.f});
    EXPECT_EQ(error_of(run_dialog_command(s, "image.adjust.levels", {})), "unknown command image.adjust.levels");
    EXPECT_EQ(error_of(run_dialog_command(s, "no.such.command", {})), "unknown command no.such.command");
    EXPECT_TRUE(undo_names(s).empty());
}

TEST_F(DialogCommandFrame, ImageSizeTakesTheDocumentsSizeForWhatIsLeftOut) {
    struct Case {
        const char* name;
        ParamMap params;
        uint32_t width, height;
    };
    const std::vector<Case> cases = {
        {"width alone", {{"width", 800.f}}, 800, 400},
        {"width alone, unconstrained", {{"width", 800.f}, {"constrain", 0.f}}, 800, 200},
        {"both 100 larger: the width drives", {{"width", 500.f}, {"height", 300.f}}, 500, 250},
        {"height moved more", {{"width", 410.f}, {"height", 100.f}}, 200, 100},
    };
    for (const Case& c : cases) {
        EditSession s = session_with_layer(400, 200, Rgba{0.2f, 0.4f, 0.6f, 1.f});
        ASSERT_TRUE(run_dialog_command(s, "image.size", c.params).ok()) << c.name;
        EXPECT_EQ(s.document.width, c.width) << c.name;
        EXPECT_EQ(s.document.height, c.height) << c.name;
        EXPECT_EQ(undo_names(s), std::vector<std::string>{"Image Size"}) << c.name;
    }
    EditSession s = session_with_layer(400, 200, Rgba{0.2f, 0.4f, 0.6f, 1.f});
    ASSERT_TRUE(run_dialog_command(s, "image.size", {{"do_resample", 0.f}, {"resolution", 300.f}}).ok());
    EXPECT_EQ(s.document.width, 400u);
    EXPECT_EQ(s.document.info.at("resolution"), "300");
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Image Size"});
    ASSERT_TRUE(run_dialog_command(s, "image.size", {{"resolution", 300.0005f}}).ok());
    EXPECT_EQ(undo_names(s).size(), 1u);
}

TEST_F(DialogCommandFrame, FillOpacityIsQuantisedToWholeLevels) {
    for (const auto& [percent, level] : std::vector<std::pair<float, float>>{{50.f, 128.f}, {1.f, 3.f}}) {
        EditSession s = session_with_layer(8, 8, Rgba{0.f, 0.f, 0.f, 1.f});
        ASSERT_TRUE(run_dialog_command(s, "edit.fill", {{"contents", 7.f}, {"opacity", percent}}).ok());
        EXPECT_EQ(testing::active_tiles(s).read_pixel(3, 3).r, level / 255.f) << percent;
        EXPECT_EQ(undo_names(s), std::vector<std::string>{"Fill"});
    }
}

TEST_F(DialogCommandFrame, StrokeGivesTheForegroundBackAlsoWhenItFails) {
    EditSession s = session_with_layer(16, 16, Rgba{1.f, 1.f, 1.f, 1.f});
    const Rgb before = s.foreground;
    s.document.selection = mask_from_rect(Rect{4, 4, 8, 8});
    const std::optional<LayerId> active = s.active_layer;
    s.active_layer.reset();  // nothing to stroke on: refused
    EXPECT_FALSE(run_dialog_command(s, "edit.stroke", {{"color_r", 1.f}, {"color_g", 0.f}, {"color_b", 0.f}}).ok());
    EXPECT_EQ(s.foreground, before);
    s.active_layer = active;
    ASSERT_TRUE(run_dialog_command(s, "edit.stroke", {{"color_r", 1.f}, {"color_g", 0.f}, {"color_b", 0.f}}).ok());
    EXPECT_EQ(s.foreground, before);
    EXPECT_EQ(testing::active_tiles(s).read_pixel(4, 4), (Rgba{1.f, 0.f, 0.f, 1.f}));
}

TEST_F(DialogCommandFrame, SelectionWidthsAreTruncatedOrRounded) {
    const auto mask_after = [](const char* id, float value, const char* key) {
        EditSession s = session_with_layer(40, 40, Rgba{1.f, 1.f, 1.f, 1.f});
        s.document.selection = mask_from_rect(Rect{10, 10, 12, 9});
        EXPECT_TRUE(run_dialog_command(s, id, {{key, value}}).ok()) << id << value;
        std::vector<float> values;
        for (int32_t y = 0; y < 40; ++y)
            for (int32_t x = 0; x < 40; ++x) values.push_back(s.document.selection ? s.document.selection->read_value(x, y) : 0.f);
        return values;
    };
    EXPECT_EQ(mask_after("select.modify.expand", 2.9f, "by"), mask_after("select.modify.expand", 2.f, "by"));
    EXPECT_NE(mask_after("select.modify.expand", 2.9f, "by"), mask_after("select.modify.expand", 3.f, "by"));
    EXPECT_EQ(mask_after("select.modify.smooth", 2.5f, "radius"), mask_after("select.modify.smooth", 3.f, "radius"));
}

}  // namespace
}  // namespace orvane
