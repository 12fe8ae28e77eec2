// The Actions flyout as a 1280 × 800 windowless run draws it: a new action named by its
// prompt records the commands run after it (an undo is no step), the record button turns
// red while it does, a step's box switches it off, its dialog box makes playback stop in
// the step's dialog, and Save writes the .atn file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json/json_tree.h"
#include "commands/catalogue.h"
#include "panels/actions_panel.h"
#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"

namespace orvane {
namespace {

// The 290-px flyout ends 1 px left of the dock's strip (x 690 … 980) under the options
// bar; its body starts 8 px in under the 24-px header: the first action's row at y 84,
// its first step's box centred at 707,117.
constexpr uint32_t kBodyX = 698;

class ActionsRuns : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(test::write_solid_png(picture, 100, 50, 0x4080C0)); }
    test::SnapshotShot run(std::vector<std::string> steps, const std::vector<std::string>& env = {}) {
        std::vector<std::string> args = {picture.string(), "--lang", "en", "--size", "1280x800", "--then-action",
                                         "window.actions", "--then-action", "actions.new", "--key", "Enter"};
        args.insert(args.end(), steps.begin(), steps.end());
        args.insert(args.end(), {"--snapshot", (dir / "s.png").string()});
        std::vector<std::string> environment = {"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"};
        environment.insert(environment.end(), env.begin(), env.end());
        test::SnapshotShot shot;
        shot.picture = dir / "s.png";
        shot.run = test::run_program(environment, args);
        EXPECT_EQ(shot.run.exit_code, 0) << shot.run.err;
        if (auto tree = parse_json<JsonValue>(shot.run.out); tree) shot.state = *tree;
        return shot;
    }
    static std::string json_of(const JsonValue& state, const char* key) {
        const JsonValue* v = state.find(key);
        return v ? json_tree_text(*v, JsonStyle::Compact) : "<none>";
    }
    std::filesystem::path dir = test::scratch_folder("actions-runs");
    std::filesystem::path picture = dir / "in.png";
};

TEST_F(ActionsRuns, TheNewActionPromptAddsActionOneAndStartsRecording) {
    const test::SnapshotShot shot = run({});
    EXPECT_EQ(json_of(shot.state, "actions"), "[[\"Action 1\",0]]");
    EXPECT_EQ(json_of(shot.state, "actions_recording"), "true");
    const test::FramePixels p = test::read_frame_pixels(shot.picture);
    ASSERT_EQ(p.width, 1280u);
    // The record button, the second of the row under the action: red while recording
    // (its ring and the dot inside it).
    EXPECT_GT(p.count(0xE63C32, kBodyX + 28, 100, kBodyX + 52, 140), 15u);
}

TEST_F(ActionsRuns, CommandsAndACommittedDialogAreRecordedButUndoIsNot) {
    const test::SnapshotShot shot = run({"--then-action", "image.adjust.invert", "--then-action", "image.adjust.levels",
                                         "--key", "Enter", "--then-action", "edit.undo"});
    EXPECT_EQ(json_of(shot.state, "actions"), "[[\"Action 1\",2]]");
    EXPECT_EQ(test::strings_at(shot.state, "undo"), std::vector<std::string>{"Invert"});
}

TEST_F(ActionsRuns, AStepsBoxSwitchesItOff) {
    const test::SnapshotShot on = run({"--then-action", "image.adjust.invert"});
    const test::FramePixels a = test::read_frame_pixels(on.picture);
    const test::SnapshotShot off = run({"--then-action", "image.adjust.invert", "--click", "707,117"});
    const test::FramePixels b = test::read_frame_pixels(off.picture);
    // The check mark's bright strokes inside the box, and the label's brightness.
    EXPECT_GT(a.count_brighter(0xA0, 700, 110, 714, 124), 3u);
    EXPECT_EQ(b.count_brighter(0xA0, 700, 110, 714, 124), 0u);
    EXPECT_GT(a.count_brighter(0xA0, 718, 108, 780, 126), 10u);
    EXPECT_EQ(b.count_brighter(0xA0, 718, 108, 780, 126), 0u);
}

TEST_F(ActionsRuns, SaveWritesThePhotoshopActionsFileAndSaysWhere) {
    const auto atn = dir / "My Set.atn";
    const test::SnapshotShot shot =
        run({"--then-action", "image.adjust.invert", "--then-action", "actions.save"}, {"ORVANE_SAVE_PATH=" + atn.string()});
    const std::string bytes = test::read_text(atn);
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\0\0\0\x10", 4));
    EXPECT_EQ(json_of(shot.state, "status"), "\"Saved " + atn.string() + "\"");
}

// A recorded Canvas Size step played back on the undone document: with its dialog box
// (the second box of the step row) switched on, playback stops in the dialog preset with
// the recorded width and nothing changes until the user confirms; with it off, the step
// applies at once.
TEST_F(ActionsRuns, APlayedStepWithItsDialogBoxOnOpensTheDialogPreset) {
    struct Case {
        const char* name;
        std::vector<std::string> toggle;
        const char* dialog;
        double width;
    };
    const Case cases[] = {
        {"dialog box on", {"--click", "727,117"}, "\"image.canvas_size\"", 100},
        {"dialog box off", {}, "null", 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> steps = {"--then-action", "image.canvas_size", "--key", "A,c", "--type", "300",
                                          "--key", "Enter", "--then-action", "actions.stop", "--then-action",
                                          "edit.undo"};
        steps.insert(steps.end(), c.toggle.begin(), c.toggle.end());
        steps.insert(steps.end(), {"--then-action", "actions.play"});
        const test::SnapshotShot shot = run(steps);
        EXPECT_EQ(json_of(shot.state, "actions"), "[[\"Action 1\",1]]");
        EXPECT_EQ(json_of(shot.state, "dialog"), c.dialog);
        EXPECT_EQ(test::number_at(shot.state, "width"), c.width);
        if (c.width == 100) {
            const JsonValue* values = shot.state.find("dialog_values");
            ASSERT_TRUE(values);
            EXPECT_EQ(test::number_at(*values, "width"), 300);
        }
    }
    // Confirming the dialog applies the recorded size.
    const test::SnapshotShot done =
        run({"--then-action", "image.canvas_size", "--key", "A,c", "--type", "300", "--key", "Enter", "--then-action",
             "actions.stop", "--then-action", "edit.undo", "--click", "727,117", "--then-action", "actions.play",
             "--key", "Enter"});
    EXPECT_EQ(json_of(done.state, "dialog"), "null");
    EXPECT_EQ(test::number_at(done.state, "width"), 300);
}

TEST(ActionStepLabels, EventNameMenuPathOrTheBareId) {
    std::vector<CommandMenu> menus(1);
    menus[0].title = "Image";
    Submenu adjust{"Adjustments", {new_menu_item("image.adjust.levels", "Levels\u2026")}};
    menus[0].entries.push_back(MenuEntry{adjust});
    menus[0].entries.push_back(new_menu_item("image.crop", "Crop"));
    struct Case {
        const char* name;
        ActionStep step;
        std::string label;
    };
    const auto step = [](const char* id) {
        ActionStep s;
        s.id = id;
        return s;
    };
    ActionStep foreign = step("");
    foreign.foreign = ForeignStep{"Make", {}};
    const Case cases[] = {
        {"a submenu's item, the ellipsis dropped", step("image.adjust.levels"), "Image: Levels"},
        {"the menu's own item", step("image.crop"), "Image: Crop"},
        {"a Photoshop event's name", step("image.adjust.invert"), "Invert"},
        {"nowhere in the menus", step("no.such.command"), "no.such.command"},
        {"a step from a Photoshop file", foreign, "Make (Photoshop)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(action_step_label(c.step, menus), c.label);
    }
}

}  // namespace
}  // namespace orvane
