// The toolbox as a 1280 × 800 windowless run draws it over a small picture: the grip,
// a slot per tool group with its flyout on a right click or a held press, the colour
// chips' swap and default, and Quick Mask; each checked in the state snapshot after
// clicks where the frame puts the slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"
#include "support/snapshot_state.h"

namespace orvane {
namespace {

// The menu bar is 20 px and the options bar 32; the toolbox's 2 px margin, the 18-px grip
// and 2 px of spacing put the first slot row at y 74, rows 28 high and 30 apart. One
// column (a thin scroll bar beside it) centres the slots at x 22; two columns start at 6,
// 34 apart.
constexpr int kGripY = 63, kFirstRowY = 74, kRowPitch = 30;
constexpr int kBrushRow = 8;  // move, marquee, lasso, wand, crop, frame, eyedropper, heal, brush

std::string at(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
std::string slot_centre(int row, int x = 22) { return at(x, kFirstRowY + row * kRowPitch + 14); }

class ToolboxRuns : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(test::write_solid_png(picture, 100, 50, 0x4080C0)); }
    test::SnapshotShot run(const std::vector<std::string>& steps) {
        return test::snapshot_with_steps(picture, "1280x800", steps);
    }
    static std::string text(const JsonValue& state, const char* key) {
        const JsonValue* v = state.find(key);
        return v && v->kind() == JsonValue::Kind::String ? v->as_string() : "<none>";
    }
    static bool flag(const JsonValue& state, const char* key) {
        const JsonValue* v = state.find(key);
        return v && v->kind() == JsonValue::Kind::Bool && v->as_bool();
    }
    static std::vector<double> numbers(const JsonValue& state, const char* key) {
        std::vector<double> out;
        if (const JsonValue* v = state.find(key); v && v->kind() == JsonValue::Kind::Array)
            for (const JsonValue& e : v->as_array()) out.push_back(e.as_number().as_f64());
        return out;
    }
    std::filesystem::path picture = test::scratch_folder("toolbox-runs") / "in.png";
};

TEST_F(ToolboxRuns, ARightClickOrAHeldPressOpensTheGroupsFlyoutWithoutPickingItsTool) {
    struct Case {
        const char* name;
        std::vector<std::string> steps;
        std::string tool;
        std::string flyout;
    };
    const Case cases[] = {
        {"right click", {"--right-click", slot_centre(kBrushRow)}, "move", "brush"},
        {"held 0.7 s", {"--hold", slot_centre(kBrushRow)}, "move", "brush"},
        {"click", {"--click", slot_centre(kBrushRow)}, "brush", "<none>"},
        // The zoom group holds one tool: no flyout, and the held press picks it.
        {"held, one tool", {"--hold", slot_centre(20)}, "zoom", "<none>"},
        {"held, then clicked", {"--hold", slot_centre(kBrushRow), "--click", slot_centre(kBrushRow)}, "brush", "brush"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::SnapshotShot shot = run(c.steps);
        EXPECT_EQ(text(shot.state, "tool"), c.tool);
        EXPECT_EQ(text(shot.state, "tool_flyout"), c.flyout);
    }
}

TEST_F(ToolboxRuns, ASlotsTooltipNamesItsToolUnlessItsFlyoutIsOpen) {
    const auto tooltip_text = [](const test::SnapshotShot& shot) {
        return test::read_frame_pixels(shot.picture).count_brighter(0x90, 50, 305, 170, 340);
    };
    // "Brush Tool (B)" beside the slot, over the canvas's dark grey.
    EXPECT_GT(tooltip_text(run({"--hover", slot_centre(kBrushRow)})), 5u);
    EXPECT_EQ(tooltip_text(run({})), 0u);
    // With the flyout open (its rows lie there too) hovering the slot adds no tooltip.
    const std::vector<std::string> flyout = {"--right-click", slot_centre(kBrushRow)};
    std::vector<std::string> hovered = flyout;
    hovered.insert(hovered.end(), {"--hover", slot_centre(kBrushRow)});
    EXPECT_EQ(tooltip_text(run(hovered)), tooltip_text(run(flyout)));
}

// The brush group's flyout: its top-left corner 4 px right of the slot (x 6 … 38) and 2 px
// above it, 4 px of padding, then four 250 × 28 rows.
constexpr int kFlyoutRowsX = 38 + 4 + 4, kFlyoutRowsY = kFirstRowY + kBrushRow * kRowPitch - 2 + 4;
std::string flyout_row(int i, int x = 120) { return at(kFlyoutRowsX + x, kFlyoutRowsY + i * 28 + 14); }

TEST_F(ToolboxRuns, AGroupsFlyoutListsItsToolsMarksTheCurrentAndAPickedRowBecomesTheTool) {
    const test::SnapshotShot open = run({"--right-click", slot_centre(kBrushRow)});
    const test::FramePixels frame = test::read_frame_pixels(open.picture);
    // Four rows of names ("Brush Tool" … "Mixer Brush Tool"), nothing in a fifth.
    for (int i = 0; i < 4; ++i)
        EXPECT_GT(frame.count_brighter(0xC0, kFlyoutRowsX + 50, kFlyoutRowsY + i * 28 + 6, kFlyoutRowsX + 150,
                                       kFlyoutRowsY + i * 28 + 22),
                  10u)
            << i;
    EXPECT_EQ(frame.count_brighter(0xC0, kFlyoutRowsX + 50, kFlyoutRowsY + 4 * 28 + 6, kFlyoutRowsX + 150,
                                   kFlyoutRowsY + 4 * 28 + 22),
              0u);
    // The marker: a 5 × 5 light square 8 px into the first row (the group's first tool is
    // its current one), none on the second.
    const auto marker = [&](int i) {
        const int cx = kFlyoutRowsX + 8, cy = kFlyoutRowsY + i * 28 + 14;
        return frame.count_brighter(0xC0, uint32_t(cx - 3), uint32_t(cy - 3), uint32_t(cx + 3), uint32_t(cy + 3));
    };
    EXPECT_GE(marker(0), 20u);
    EXPECT_EQ(marker(1), 0u);

    const test::SnapshotShot picked = run({"--right-click", slot_centre(kBrushRow), "--click", flyout_row(1)});
    EXPECT_EQ(text(picked.state, "tool"), "pencil");
    EXPECT_EQ(text(picked.state, "tool_flyout"), "<none>");
    // A press elsewhere, or Escape, closes it and leaves the tool.
    for (const std::vector<std::string>& away : {std::vector<std::string>{"--click", at(700, 400)},
                                                 std::vector<std::string>{"--key", "Escape"}}) {
        std::vector<std::string> steps = {"--right-click", slot_centre(kBrushRow)};
        steps.insert(steps.end(), away.begin(), away.end());
        const test::SnapshotShot closed = run(steps);
        EXPECT_EQ(text(closed.state, "tool"), "move") << away[0];
        EXPECT_EQ(text(closed.state, "tool_flyout"), "<none>") << away[0];
    }
}

TEST_F(ToolboxRuns, TheGripSwitchesToTwoColumnsOfElevenRowsIn78Px) {
    const test::SnapshotShot one = run({});
    const test::SnapshotShot two = run({"--click", at(24, kGripY)});
    EXPECT_FALSE(flag(one.state, "tools_two_columns"));
    EXPECT_TRUE(flag(two.state, "tools_two_columns"));
    const test::FramePixels a = test::read_frame_pixels(one.picture), b = test::read_frame_pixels(two.picture);
    ASSERT_EQ(b.width, 1280u);
    // The panel's fill ends at 48 px with one column, at 78 with two.
    EXPECT_EQ(a.at(47, 600), 0x161616u);
    EXPECT_NE(a.at(48, 600), 0x161616u);
    EXPECT_EQ(b.at(77, 600), 0x161616u);
    EXPECT_NE(b.at(78, 600), 0x161616u);
    // 22 slots in 11 rows of two: the zoom tool (group 21) is the left slot of row 10,
    // the move tool's active fill the left slot of row 0.
    EXPECT_EQ(b.count(0x3D3D3D, 6, kFirstRowY, 38, kFirstRowY + 28), a.count(0x3D3D3D, 6, kFirstRowY, 38, kFirstRowY + 28));
    EXPECT_GT(b.count(0x3D3D3D, 6, kFirstRowY, 38, kFirstRowY + 28), 500u);
    const test::SnapshotShot zoom = run({"--click", at(24, kGripY), "--click", slot_centre(10, 22)});
    EXPECT_EQ(text(zoom.state, "tool"), "zoom");
    const test::SnapshotShot lasso = run({"--click", at(24, kGripY), "--click", slot_centre(1, 22)});
    EXPECT_EQ(text(lasso.state, "tool"), "lasso");
}

TEST_F(ToolboxRuns, TheChipsButtonsSwapAndRestoreTheColoursAndQuickMaskGoesThroughItsCommand) {
    // Two columns: 11 rows end at 402; 8 px and the chips' 40-px row from 412 (x0 = 22),
    // 10 px and the mode buttons' row from 464.
    const std::string grip = at(24, kGripY), swap = at(50, 418), reset = at(28, 446), quick_mask = at(22, 478);
    const test::SnapshotShot swapped = run({"--click", grip, "--click", swap});
    EXPECT_EQ(numbers(swapped.state, "foreground"), (std::vector<double>{1.0, 1.0, 1.0}));
    EXPECT_EQ(numbers(swapped.state, "background"), (std::vector<double>{0.0, 0.0, 0.0}));
    const test::SnapshotShot twice = run({"--click", grip, "--click", swap, "--click", swap});
    EXPECT_EQ(numbers(twice.state, "foreground"), (std::vector<double>{0.0, 0.0, 0.0}));
    const test::SnapshotShot reset_after = run({"--click", grip, "--click", swap, "--click", reset});
    EXPECT_EQ(numbers(reset_after.state, "foreground"), (std::vector<double>{0.0, 0.0, 0.0}));
    EXPECT_EQ(numbers(reset_after.state, "background"), (std::vector<double>{1.0, 1.0, 1.0}));
    const test::SnapshotShot masked = run({"--click", grip, "--click", quick_mask});
    EXPECT_TRUE(flag(masked.state, "quick_mask"));
    // Shown active: the button's fill and the icon in the bright grey.
    const test::FramePixels p = test::read_frame_pixels(masked.picture);
    EXPECT_GT(p.count(0x3D3D3D, 6, 464, 38, 492), 300u);
    EXPECT_GT(p.count(0xD6D6D6, 6, 464, 38, 492), 0u);
}

// The X and D keys swap and reset the colours as the chips' buttons do: neither is a
// colour the user chose, so the recent colours stay empty.
TEST_F(ToolboxRuns, TheSwapAndResetKeysRecordNoRecentColour) {
    const struct {
        std::vector<std::string> steps;
        std::vector<double> foreground;
    } cases[] = {
        {{"--key", "X"}, {1.0, 1.0, 1.0}},
        {{"--key", "X", "--key", "D"}, {0.0, 0.0, 0.0}},
        {{"--key", "X", "--key", "X"}, {0.0, 0.0, 0.0}},
        {{"--click", at(24, kGripY), "--click", at(50, 418)}, {1.0, 1.0, 1.0}},
    };
    for (const auto& c : cases) {
        const test::SnapshotShot shot = run(c.steps);
        EXPECT_EQ(numbers(shot.state, "foreground"), c.foreground) << c.steps[1];
        EXPECT_TRUE(test::strings_at(shot.state, "recent_swatches").empty()) << c.steps[1];
    }
}

TEST_F(ToolboxRuns, AColourTypedIntoTheForegroundPickerJoinsTheRecentColoursOnce) {
    // Two columns put the foreground chip at (22, 412); its picker opens below it with the
    // R field of the value row at (78, 657).
    const std::string grip = at(24, kGripY), chip = at(31, 421), red = at(78, 657);
    const test::SnapshotShot typed = run({"--click", grip, "--click", chip, "--double-click", red, "--type", "128", "--key",
                                          "Tab", "--type", "64", "--key", "Tab", "--type", "32", "--key", "Enter"});
    const std::vector<double> fg = numbers(typed.state, "foreground");
    ASSERT_EQ(fg.size(), 3u);
    EXPECT_NEAR(fg[0], 128.0 / 255.0, 1e-6);
    EXPECT_NEAR(fg[1], 64.0 / 255.0, 1e-6);
    EXPECT_NEAR(fg[2], 32.0 / 255.0, 1e-6);
    EXPECT_EQ(test::strings_at(typed.state, "recent_swatches"), std::vector<std::string>{"#804020"});
    // A drag across the picker's colour pad joins once, with the colour at the release.
    const test::SnapshotShot dragged = run({"--click", grip, "--click", chip, "--drag", at(150, 480) + "," + at(200, 520)});
    EXPECT_EQ(test::strings_at(dragged.state, "recent_swatches").size(), 1u);
    EXPECT_NE(numbers(dragged.state, "foreground"), (std::vector<double>{0.0, 0.0, 0.0}));
}

TEST_F(ToolboxRuns, TheMoreSlotListsEveryToolAndAPickActivatesIt) {
    const std::string grip = at(24, kGripY), more = slot_centre(10, 56);
    const test::SnapshotShot open = run({"--click", grip, "--click", more});
    EXPECT_EQ(text(open.state, "tool"), "move");
    const test::FramePixels p = test::read_frame_pixels(open.picture);
    // The menu does not fit under the slot, so it opens higher up; its first line, the
    // active Move Tool, is filled with the selection grey across the menu's 250 px.
    size_t widest = 0;
    for (uint32_t y = 80; y < 200; ++y) widest = std::max(widest, p.count(0x606060, 48, y, 400, y + 1));
    EXPECT_GE(widest, 240u);
    // Pencil Tool, the second line of the brush group, 30 lines further down.
    const test::SnapshotShot picked = run({"--click", grip, "--click", more, "--click", at(100, 625)});
    EXPECT_EQ(text(picked.state, "tool"), "pencil");
    // The brush slot (row 4, left in two columns) shows the pencil from now on.
    const test::SnapshotShot shown = run({"--click", grip, "--click", more, "--click", at(100, 625), "--click", slot_centre(4, 22)});
    EXPECT_EQ(text(shown.state, "tool"), "pencil");
}

}  // namespace
}  // namespace orvane
