// The brush picker's naming row and deletion: new presets from the brush in use, renames
// in place, blank names refused, and library brushes removed with the tip index kept.
#include <gtest/gtest.h>

#include "layers/brush_library.h"
#include "settings/brush_sets.h"
#include "support/app_fixture.h"
#include "tools/brush_picker_parts.h"
#include "tools/brush_preset_use.h"

namespace orvane {
namespace {

SampledBrush tip(std::string name) {
    return SampledBrush{std::move(name), std::vector<float>(4, 1.f), 2, 2};
}

BrushPreset chalk() {
    // Picked by position, so the second default set has to keep Chalk first; the tests also count
    // on its 60 px size and its tip of the same name.
    return default_brush_sets()[1].presets[0];
}

// The brush library is reached without the app, so a change to it would outlast the test: SetUp
// keeps the old content and TearDown puts it back.
class BrushPickerMenus : public ::testing::Test {
protected:
    void SetUp() override {
        kept = brush_library_snapshot();
        // Order matters: the deletion test uses indices 2 and 5, which are mine and b5. The first
        // two carry built-in names, so they are left out when the user's own brushes are listed.
        replace_brush_library({tip("Soft Round"), tip("Chalk"), tip("mine"), tip("b3"), tip("b4"), tip("b5")});
    }
    void TearDown() override { replace_brush_library(kept); }
    std::vector<SampledBrush> kept;
    App app = test::windowed_app();
};

TEST_F(BrushPickerMenus, ANewPresetAfterChalkIsSavedUnderItsNameAndSelected) {
    // Set before the preset is applied, because Chalk has a tip and so leaves the hardness alone;
    // 0.7 is then what the saved preset must carry.
    app.tool_options.brush[1] = 0.7f;
    apply_brush_preset(app, chalk());
    open_brush_name_row(app, std::nullopt, preset_from_current_brush(app).name);
    ASSERT_TRUE(app.brush_picker.name_row);
    EXPECT_EQ(app.brush_picker.name_row->text, "Chalk");
    settle_brush_name_row(app, true, false);
    EXPECT_FALSE(app.brush_picker.name_row);
    ASSERT_EQ(app.run.settings.brush_presets.size(), 1u);
    const BrushPreset& made = app.run.settings.brush_presets[0];
    EXPECT_EQ(made.name, "Chalk");
    EXPECT_EQ(made.tip, std::optional<std::string>("Chalk"));
    EXPECT_EQ(made.size, std::optional<float>(60.f));
    EXPECT_EQ(made.hardness, 0.7f);
    EXPECT_EQ(app.brush_picker.current_preset, made);
    EXPECT_EQ(app.run.settings.recent_brushes.front(), made);
}

TEST_F(BrushPickerMenus, ABlankNameKeepsTheRowOpenAndAPaddedOneIsTrimmed) {
    open_brush_name_row(app, std::nullopt, "   ");
    // Three spaces trim to nothing, so confirming saves no preset and leaves the row there for the
    // text typed into it below.
    settle_brush_name_row(app, true, false);
    ASSERT_TRUE(app.brush_picker.name_row);
    EXPECT_TRUE(app.run.settings.brush_presets.empty());
    app.brush_picker.name_row->text = " mine ";
    settle_brush_name_row(app, false, false);  // neither confirmed nor cancelled: still open
    EXPECT_EQ(app.brush_picker.name_row->text, " mine ");
    settle_brush_name_row(app, true, false);
    ASSERT_EQ(app.run.settings.brush_presets.size(), 1u);
    EXPECT_EQ(app.run.settings.brush_presets[0].name, "mine");
    open_brush_name_row(app, std::nullopt, "x");
    settle_brush_name_row(app, false, true);
    EXPECT_FALSE(app.brush_picker.name_row);
    EXPECT_EQ(app.run.settings.brush_presets.size(), 1u);
}

TEST_F(BrushPickerMenus, ARenameChangesTheRecentEntryInPlace) {
    BrushPreset a, b;
    a.name = "a";
    b.name = "b";
    b.size = 9.f;
    app.run.settings.brush_presets = {a, b};
    apply_brush_preset(app, b);
    apply_brush_preset(app, a);  // recent: a, b
    // Passing b makes this a rename, where nullopt starts a new preset. The current preset is a,
    // so b's recent entry must change without moving to the front or becoming selected.
    open_brush_name_row(app, b, b.name);
    app.brush_picker.name_row->text = "renamed";
    settle_brush_name_row(app, true, false);
    EXPECT_EQ(app.run.settings.brush_presets[1].name, "renamed");
    ASSERT_EQ(app.run.settings.recent_brushes.size(), 2u);
    EXPECT_EQ(app.run.settings.recent_brushes[0].name, "a");
    EXPECT_EQ(app.run.settings.recent_brushes[1].name, "renamed");
    EXPECT_EQ(app.brush_picker.current_preset->name, "a");
}

TEST_F(BrushPickerMenus, DeletingTheUsersBrushMovesTheSelectedTip) {
    const auto own = library_brushes_as_presets(brush_library_names());
    ASSERT_EQ(own.front().name, "mine");  // library index 2
    // Index 5 is b5. Removing index 2 shifts it down by one, so the selection must become 4 to
    // stay on the same brush.
    app.tool_input.sampled_tip = 5;
    delete_brush_preset(app, own.front());
    EXPECT_EQ(app.tool_input.sampled_tip, std::optional<size_t>(4));
    EXPECT_EQ(brush_library_names().size(), 5u);

    app.tool_input.sampled_tip = 2;  // now "b3"
    // The list is built again because own still starts with the deleted mine. Its first entry is
    // now b3, the selected tip, so the selection must end empty.
    delete_brush_preset(app, library_brushes_as_presets(brush_library_names()).front());
    EXPECT_EQ(app.tool_input.sampled_tip, std::nullopt);
}

TEST_F(BrushPickerMenus, ADeletionNeverRemovesABuiltInTipFromTheLibrary) {
    apply_brush_preset(app, chalk());
    // Deleting a built-in preset clears it from the recent list and from the current preset, while
    // all six library brushes stay.
    delete_brush_preset(app, chalk());
    EXPECT_EQ(brush_library_names().size(), 6u);
    EXPECT_TRUE(app.run.settings.recent_brushes.empty());
    EXPECT_FALSE(app.brush_picker.current_preset);
    // A saved preset goes, its tip brush stays.
    BrushPreset saved = chalk();
    saved.name = "my chalk";
    app.run.settings.brush_presets = {saved};
    delete_brush_preset(app, saved);
    EXPECT_TRUE(app.run.settings.brush_presets.empty());
    EXPECT_EQ(brush_library_names().size(), 6u);
}

}  // namespace
}  // namespace orvane
