// Applying a brush preset to the brush in use, and the brush in use described as a preset.
#include <gtest/gtest.h>

#include "layers/brush_library.h"
#include "settings/brush_sets.h"
#include "support/app_fixture.h"
#include "tools/brush_preset_use.h"

namespace orvane {
namespace {

// Looks through the default sets in order and copies out the first match. An unknown name records
// a failure without stopping the test, which then goes on with a default-constructed preset.
BrushPreset builtin(const std::string& name) {
    for (const BrushSet& set : default_brush_sets())
        for (const BrushPreset& p : set.presets)
            if (p.name == name) return p;
    ADD_FAILURE() << name;
    return {};
}

class BrushPresetUse : public ::testing::Test {
protected:
    void SetUp() override {
        kept = brush_library_snapshot();
        // Chalk sits at index 1, the number the tests expect for its tip. Charcoal is absent,
        // which the missing-tip case needs.
        replace_brush_library({SampledBrush{"Soft Round", std::vector<float>(4, 1.f), 2, 2},
                               SampledBrush{"Chalk", std::vector<float>(4, 1.f), 2, 2}});
    }
    void TearDown() override { replace_brush_library(kept); }
    std::vector<SampledBrush> kept;
    App app = test::windowed_app();
};

TEST_F(BrushPresetUse, HardRoundSetsSizeHardnessShapeAndTheRoundTip) {
    // The tip, size, hardness, angle and roundness all start away from what Hard Round sets, so a
    // field left unwritten would show up below.
    app.tool_input.sampled_tip = 1;
    app.tool_options.brush = {10.f, 0.2f};
    app.tools.dynamics.angle = 40.f;
    app.tools.dynamics.roundness = 0.3f;
    apply_brush_preset(app, builtin("Hard Round"));
    EXPECT_EQ(app.tool_options.brush, (std::array<float, 2>{30.f, 1.f}));
    EXPECT_EQ(app.tool_input.sampled_tip, std::nullopt);
    EXPECT_EQ(app.tools.dynamics.angle, 0.f);
    EXPECT_EQ(app.tools.dynamics.roundness, 1.f);
    ASSERT_TRUE(app.brush_picker.current_preset);
    EXPECT_EQ(app.brush_picker.current_preset->name, "Hard Round");
    EXPECT_EQ(app.run.settings.recent_brushes.size(), 1u);
}

TEST_F(BrushPresetUse, ATipPresetSelectsItsBrushAndKeepsTheHardness) {
    app.tool_options.brush = {10.f, 0.3f};
    apply_brush_preset(app, builtin("Chalk"));
    EXPECT_EQ(app.tool_input.sampled_tip, std::optional<size_t>(1));
    EXPECT_EQ(app.tool_options.brush, (std::array<float, 2>{60.f, 0.3f}));
    // A tip the library lacks: the round tip, the size still set, the hardness still kept.
    apply_brush_preset(app, builtin("Charcoal"));
    EXPECT_EQ(app.tool_input.sampled_tip, std::nullopt);
    EXPECT_EQ(app.tool_options.brush, (std::array<float, 2>{60.f, 0.3f}));
}

TEST_F(BrushPresetUse, SizesClampAnAbsentSizeStaysAndHardnessClamps) {
    struct Case {
        std::optional<float> size;
        float hardness;
        std::array<float, 2> brush;
    };
    // These presets have no tip, so their hardness is applied. An absent size leaves 17; 0 rises
    // to 1 and 9000 falls to 5000, while hardness 1.5 and -1 end at 1 and 0.
    for (const Case& c : {Case{std::nullopt, 0.5f, {17.f, 0.5f}}, Case{0.f, 1.5f, {1.f, 1.f}},
                          Case{9000.f, -1.f, {5000.f, 0.f}}}) {
        // Reset on each pass so no case inherits the last one's result; 0.7 matches none of the
        // expected hardnesses.
        app.tool_options.brush = {17.f, 0.7f};
        BrushPreset p;
        p.name = "p";
        p.size = c.size;
        p.hardness = c.hardness;
        apply_brush_preset(app, p);
        EXPECT_EQ(app.tool_options.brush, c.brush) << (c.size ? *c.size : -1.f);
    }
}

TEST_F(BrushPresetUse, RecentBrushesHoldTheLastEightNewestFirstOnceEach) {
    const auto sets = default_brush_sets();
    std::vector<BrushPreset> all;
    for (const BrushSet& s : sets) all.insert(all.end(), s.presets.begin(), s.presets.end());
    apply_brush_preset(app, all[0]);
    apply_brush_preset(app, all[0]);
    EXPECT_EQ(app.run.settings.recent_brushes.size(), 1u);
    // Nine presets go into eight places: after all[0] to all[8] the newest is all[8], and all[0]
    // has dropped out, leaving all[1] last. The default sets must hold at least nine presets
    // between them.
    for (size_t i = 0; i < 9; ++i) apply_brush_preset(app, all[i]);
    const auto& recent = app.run.settings.recent_brushes;
    ASSERT_EQ(recent.size(), 8u);
    EXPECT_EQ(recent.front(), all[8]);
    EXPECT_EQ(recent.back(), all[1]);
}

TEST_F(BrushPresetUse, TheBuiltPresetIsNamedByCurrentPresetTipOrHardness) {
    // With no preset applied and no tip selected, the hardness picks the name: 0.4 gives Soft
    // Round and 0.5 already gives Hard Round.
    app.tool_options.brush = {12.f, 0.4f};
    EXPECT_EQ(preset_from_current_brush(app).name, "Soft Round");
    app.tool_options.brush[1] = 0.5f;
    const BrushPreset hard = preset_from_current_brush(app);
    EXPECT_EQ(hard.name, "Hard Round");
    EXPECT_EQ(hard.size, std::optional<float>(12.f));
    EXPECT_EQ(hard.tip, std::nullopt);
    app.tool_input.sampled_tip = 1;
    EXPECT_EQ(preset_from_current_brush(app).name, "Chalk");
    app.tool_input.sampled_tip = 9;  // past the library's end
    EXPECT_EQ(preset_from_current_brush(app).tip, std::nullopt);
    apply_brush_preset(app, builtin("Chalk"));
    // Changed after the preset was applied: the result keeps Chalk's name, tip and 60 px size but
    // takes the live hardness of 0.2, which on a round tip with no preset would give Soft Round.
    app.tool_options.brush[1] = 0.2f;
    const BrushPreset chalk = preset_from_current_brush(app);
    EXPECT_EQ(chalk.name, "Chalk");
    EXPECT_EQ(chalk.tip, std::optional<std::string>("Chalk"));
    EXPECT_EQ(chalk.size, std::optional<float>(60.f));
    EXPECT_EQ(chalk.hardness, 0.2f);
}

}  // namespace
}  // namespace orvane
