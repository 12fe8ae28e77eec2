// The Tool Presets flyout: "+" saves the active tool's setup under the field's name (the
// tool's name when empty), a pick takes the preset's tool and values, "Delete" removes
// the picked one and only while one is picked.
#include "panels/tool_presets_panel.h"

#include <gtest/gtest.h>

#include "app/app.h"
#include "settings/brush_presets.h"
#include "support/app_fixture.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"
#include "peer_required.h"

namespace orvane {
namespace {

// Calls the panel's add, pick and remove directly on an app, then checks the size rounding in the
// row text, and last clicks "+" in a windowless run. The first test is one chain: the preset list
// and the pick carry over from step to step, so its order matters.
TEST(ToolPresetsPanel, AddPickAndDelete) {
    App app = test::windowed_app();
    app.run.settings_frozen = true;
    ToolPresetsPanel panel;
    app.set_active_tool("brush");
    app.tool_options.brush = {45.f, 0.5f};
    panel.add(app);
    ASSERT_EQ(app.run.settings.tool_presets.size(), 1u);
    // Refers into the preset list, so it is read only before the second add, which may move the
    // elements.
    const ToolPreset& made = app.run.settings.tool_presets[0];
    EXPECT_EQ(made.name, tool_display_name("brush"));
    // The escaped bytes are a UTF-8 middle dot. The name stands on both sides of it because an
    // unnamed preset takes its tool's name.
    EXPECT_EQ(tool_preset_row(made, tool_display_name(made.tool)), made.name + "  \xC2\xB7  " + made.name + " 45 px");
    // The outer spaces are trimmed on saving, and the field is emptied afterwards.
    panel.name_field() = "  Soft eraser ";
    app.set_active_tool("eraser");
    app.tool_options.brush = {12.5f, 0.f};
    app.tool_options.paint = {0.4f, 0.7f};
    panel.add(app);
    EXPECT_EQ(app.run.settings.tool_presets[1].name, "Soft eraser");
    EXPECT_TRUE(panel.name_field().empty());
    panel.remove_selected(app);  // nothing picked: nothing goes
    EXPECT_EQ(app.run.settings.tool_presets.size(), 2u);
    // Leaves the eraser first, so that finding it active again proves the pick switched tools.
    app.set_active_tool("move");
    panel.pick(app, 1);
    EXPECT_EQ(app.tools.tool, "eraser");
    // The stored size keeps its fraction; only the row text rounds it.
    EXPECT_EQ(app.tool_options.brush, (std::array<float, 2>{12.5f, 0.f}));
    EXPECT_EQ(app.tool_options.paint, (std::array<float, 2>{0.4f, 0.7f}));
    EXPECT_EQ(panel.selected(), std::optional<size_t>(1));
    panel.remove_selected(app);
    EXPECT_EQ(app.run.settings.tool_presets.size(), 1u);
    EXPECT_FALSE(panel.selected());
    // One preset is left, so index 5 names none and the pick stays empty.
    panel.pick(app, 5);  // past the list: nothing
    EXPECT_FALSE(panel.selected());
}

TEST(ToolPresetsPanel, SizesRoundHalfAwayFromZero) {
    const struct {
        float size;
        // The leading space pins the whole number: " 0 px" matches neither "-0 px" nor "10 px".
        const char* tail;
    } cases[] = {{12.5f, " 13 px"}, {-0.5f, " -1 px"}, {0.49f, " 0 px"}};
    for (const auto& c : cases) {
        const std::string row = tool_preset_row(ToolPreset{"P", "brush", c.size, 1, 1, 1}, "Brush");
        EXPECT_TRUE(row.ends_with(c.tail)) << row;
    }
    // An unknown tool id comes back unchanged as its own name.
    EXPECT_EQ(tool_display_name("no-such-tool"), "no-such-tool");
}

TEST(ToolPresetsPanel, PlusInTheFlyoutSavesThePreset) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("tool-presets");
    const auto png = dir / "in.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "40x30", "xc:white", png.string()}, {}).exit_code, 0);
    // The flyout spans x 1029 … 1299 from y 52.5; "+" follows the 150 px name field.
    const test::SnapshotShot shot = test::snapshot_run({png.string(), "--lang", "en", "--size", "1600x1000",
                                                        "--then-tool", "brush", "--then-action", "window.tool_presets",
                                                        "--click", "1204,120"});
    ASSERT_EQ(shot.run.exit_code, 0) << shot.run.err;
    // The expected name is looked up in this process, so its language must match the run's "--lang
    // en".
    EXPECT_EQ(test::strings_at(shot.state, "tool_presets"), std::vector<std::string>{tool_display_name("brush")});
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orvane
