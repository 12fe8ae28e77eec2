// The colour group's rules without a frame: the field's size, the hue kept for greys,
// colour codes and the built-in sets, the swatch search, swatch clicks and the gradient
// groups.
#include <gtest/gtest.h>

#include <cmath>

#include "app/app.h"
#include "panels/color_panel.h"
#include "panels/gradient_groups.h"
#include "panels/swatch_list.h"
#include "panels/swatches_panel.h"
#include "settings/swatch_sets.h"
#include "support/app_fixture.h"
#include "ui/colour_routines.h"

namespace orvane {
namespace {

// The side is the width less 78, held between 80 and 260. So 200 gives 122 and 250 gives 172,
// while 158 and 338 land exactly on the two bounds; a width of 0 still gives 80.
TEST(ColorGroup, FieldSideFollowsTheWidthWithinItsBounds) {
    const struct {
        float width, side;
    } cases[] = {{200.f, 122.f}, {158.f, 80.f}, {100.f, 80.f}, {0.f, 80.f}, {338.f, 260.f}, {500.f, 260.f}, {250.f, 172.f}};
    for (const auto& c : cases) EXPECT_EQ(color_field_side(c.width), c.side) << c.width;
}

// A grey has no hue of its own, so color_tab_hue hands back the remembered one. The second
// argument is both input and output: a colour with a hue overwrites it.
TEST(ColorGroup, GreysKeepTheRememberedHue) {
    float remembered = 0.4f;
    for (const std::array<float, 3> grey : {std::array{0.f, 0.f, 0.f}, std::array{0.5f, 0.5f, 0.5f}, std::array{1.f, 1.f, 1.f}})
        EXPECT_FLOAT_EQ(color_tab_hue(grey, remembered), 0.4f);
    // Pure blue sits at 240 of 360 degrees, so both the result and the remembered value become
    // 2/3.
    EXPECT_FLOAT_EQ(color_tab_hue({0.f, 0.f, 1.f}, remembered), 2.f / 3.f);
    EXPECT_FLOAT_EQ(remembered, 2.f / 3.f);
}

TEST(ColorGroup, HsvRoundTripsThroughRgb) {
    // The hues stop short of 1, which is the same red as 0 and could not come back as itself.
    // Saturation and value stay above zero because a grey or black would lose the hue.
    for (float h : {0.f, 0.1f, 0.3f, 0.5f, 0.7f, 0.95f}) {
        const auto rgb = ui::hsv_to_rgb(h, 0.6f, 0.8f);
        const auto hsv = ui::rgb_to_hsv(rgb);
        EXPECT_NEAR(hsv[0], h, 1e-5f);
        EXPECT_NEAR(hsv[1], 0.6f, 1e-5f);
        EXPECT_NEAR(hsv[2], 0.8f, 1e-5f);
    }
}

// The digits are read as one number, not as a length-dependent format. "#FFF" is 0x000FFF, so red
// 0, green 15 and blue 255, not white; in "#80FF0000" the top byte 80 is dropped. Leading zeros
// are harmless at any length, but a bad digit, a minus sign, an empty code or a value past 32 bits
// gives black.
TEST(ColorGroup, HexCodesReadAsTheirLowTwentyFourBits) {
    const struct {
        const char* text;
        std::array<float, 3> rgb;
    } cases[] = {
        {"#FF8000", {1.f, 128.f / 255.f, 0.f}}, {"#FFF", {0.f, 15.f / 255.f, 1.f}},
        {"#80FF0000", {1.f, 0.f, 0.f}},         {"###00ff00", {0.f, 1.f, 0.f}},
        {"+0000FF", {0.f, 0.f, 1.f}},           {"-1", {0.f, 0.f, 0.f}},
        {"", {0.f, 0.f, 0.f}},                  {"#", {0.f, 0.f, 0.f}},
        {"#12345G", {0.f, 0.f, 0.f}},           {"#1FFFFFFFF", {0.f, 0.f, 0.f}},
        {"000000000000FF", {0.f, 0.f, 1.f}},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_hex_color(c.text), c.rgb) << c.text;
}

TEST(ColorGroup, BuiltInSetsComeInOrderWithTheGeneratedLightSet) {
    const std::vector<SwatchSet> sets = default_swatch_sets();
    std::vector<std::string> names;
    for (const auto& s : sets) names.push_back(s.name);
    EXPECT_EQ(names, (std::vector<std::string>{"RGB", "CMYK", "Grayscale", "Pastel", "Light", "Pure", "Dark"}));
    // Sixteen hues 22.5 degrees apart, each with F2 as its largest channel and 6D as its smallest.
    // The second has green at 6D + 0.375 × (F2 − 6D), which is 9F.
    EXPECT_EQ(sets[4].colors,
              (std::vector<std::string>{"#F26D6D", "#F29F6D", "#F2D16D", "#E2F26D", "#B0F26D", "#7EF26D", "#6DF28E",
                                        "#6DF2C0", "#6DF2F2", "#6DC0F2", "#6D8EF2", "#7E6DF2", "#B06DF2", "#E26DF2",
                                        "#F26DD1", "#F26D9F"}));
    EXPECT_EQ(sets[6].colors.size(), 20u);
    EXPECT_EQ(sets[6].colors.back(), "#3C2415");
}

// Seven built-in sets come first, then the user's libraries, then "Custom", which is left out
// while there are no custom swatches.
TEST(ColorGroup, CustomSetOnlyWithCustomSwatches) {
    Settings st;
    EXPECT_EQ(swatch_tab_sets(st).size(), 7u);
    st.swatch_libraries.push_back({"Mine", {"#123456"}});
    st.custom_swatches = {"#ABCDEF"};
    const auto sets = swatch_tab_sets(st);
    ASSERT_EQ(sets.size(), 9u);
    EXPECT_EQ(sets[7].name, "Mine");
    EXPECT_EQ(sets[8].name, "Custom");
    EXPECT_EQ(sets[8].colors, st.custom_swatches);
}

TEST(ColorGroup, SearchShowsAWholeSetByNameElseMatchingCodes) {
    // "ff" occurs in the name "Buffer", so that set keeps even #000000, whose code does not match.
    // "Plain" falls back to its codes, and letter case is ignored.
    const SwatchSet buffer{"Buffer", {"#000000", "#FFFFFF"}}, plain{"Plain", {"#000000", "#FF0000", "#00FFFF"}};
    EXPECT_EQ(visible_swatches(buffer, "ff"), buffer.colors);
    EXPECT_EQ(visible_swatches(plain, "ff"), (std::vector<std::string>{"#FF0000", "#00FFFF"}));
    EXPECT_EQ(visible_swatches(plain, ""), plain.colors);
    EXPECT_TRUE(visible_swatches(plain, "zz").empty());
}

// The two flags after the swatch are Alt, then Ctrl; the swatch's own flag says whether it may be
// removed. The clicks share one app, so each check builds on the state left by the clicks before
// it.
TEST(ColorGroup, SwatchClicksFollowTheirModifiers) {
    App app = test::windowed_app();
    app.run.settings_frozen = true;
    app.run.settings.recent_swatches = {"#112233", "#445566"};
    app.run.settings.custom_swatches = {"#112233"};
    const auto fg = app.tools.foreground, bg = app.tools.background;
    // Alt with Ctrl removes a removable swatch from both lists and changes no colour.
    apply_swatch_click(app, {"#112233", true}, true, true);
    EXPECT_EQ(app.run.settings.recent_swatches, std::vector<std::string>{"#445566"});
    EXPECT_TRUE(app.run.settings.custom_swatches.empty());
    EXPECT_EQ(app.tools.foreground, fg);
    EXPECT_EQ(app.tools.background, bg);
    // Alt on a built-in swatch does nothing.
    apply_swatch_click(app, {"#445566", false}, true, false);
    // #445566 is in the recent list, yet it stays because the clicked swatch was passed as not
    // removable.
    EXPECT_EQ(app.run.settings.recent_swatches, std::vector<std::string>{"#445566"});
    EXPECT_EQ(app.tools.foreground, fg);
    apply_swatch_click(app, {"#FF0000", false}, false, true);
    EXPECT_EQ(app.tools.background, (std::array{1.f, 0.f, 0.f}));
    EXPECT_EQ(app.tools.foreground, fg);
    apply_swatch_click(app, {"#00FF00", false}, false, false);
    EXPECT_EQ(app.tools.foreground, (std::array{0.f, 1.f, 0.f}));
}

TEST(ColorGroup, SetHeadersFoldAndUnfold) {
    App app = test::windowed_app();
    app.run.settings_frozen = true;
    // The list names the folded sets, so toggling a listed name unfolds it and toggling an absent
    // one adds it.
    app.run.settings.swatch_collapsed = {"RGB"};
    toggle_swatch_set(app, "RGB");
    EXPECT_TRUE(app.run.settings.swatch_collapsed.empty());
    toggle_swatch_set(app, "RGB");
    EXPECT_EQ(app.run.settings.swatch_collapsed, std::vector<std::string>{"RGB"});
}

// A group is a run of neighbouring gradients with the same name, holding their indexes in the
// library. With A, B, A, A the later run {2, 3} is not merged into the first A, so library order
// is kept.
TEST(ColorGroup, InterleavedGradientGroupsStaySeparate) {
    std::vector<Gradient> library(4);
    library[0].group = "A", library[1].group = "B", library[2].group = "A", library[3].group = "A";
    const auto groups = gradient_groups(library);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0], (GradientGroup{"A", {0}}));
    EXPECT_EQ(groups[1], (GradientGroup{"B", {1}}));
    EXPECT_EQ(groups[2], (GradientGroup{"A", {2, 3}}));
    EXPECT_TRUE(gradient_groups({}).empty());
}

}  // namespace
}  // namespace orvane
