// The colour group in windowless runs at 1600 × 1000 with one picture open: the Color
// tab's field and hue strip under drags, the two squares' swap, a swatch set unfolded and
// its swatches clicked, a gradient clicked, and the Adjustments tab's Invert button.
// The field and strip are found where the frame notes them, so the points follow the layout.
#include <gtest/gtest.h>

#include <imgui.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "support/frame_pixels.h"
#include "support/gui_context.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"
#include "peer_required.h"
#include "ui/fonts.h"

namespace orvane {
namespace {

std::string at(int x, int y, const char* mods = nullptr) {
    return std::to_string(x) + "," + std::to_string(y) + (mods ? std::string(",") + mods : std::string());
}
std::string drag(int x0, int y0, int x1, int y1) { return at(x0, y0) + "," + at(x1, y1); }

// Where the Color tab's field and hue strip are drawn, from a run's noted rectangles.
struct ColorLayout {
    int field_left = -1, field_top = -1, field = 0, strip_x = -1;
    // A whole point of the field by its fractions (rounded down), and the fractions it stands for.
    std::array<int, 2> point(float fx, float fy) const {
        return {field_left + int(fx * float(field)), field_top + int(fy * float(field))};
    }
    double saturation_at(int x) const { return double(x - field_left) / field; }
    double value_at(int y) const { return 1.0 - double(y - field_top) / field; }
};
ColorLayout color_layout(const JsonValue& state) {
    const auto f = test::noted_rect(state, "color.field"), s = test::noted_rect(state, "color.strip");
    ColorLayout out;
    if (f[0] < 0 || s[0] < 0) return out;
    out.field_left = f[0], out.field_top = f[1], out.field = f[2] - f[0];
    out.strip_x = (s[0] + s[2]) / 2;
    return out;
}

class ColorGroupSnapshot : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        dir_ = test::scratch_folder("color-group");
        png_ = dir_ / "in.png";
        ASSERT_EQ(test::run_tool({"convert", "-size", "400x300", "xc:rgb(200,100,50)", png_.string()}, {}).exit_code, 0);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Each step a (switch, value) pair.
    test::SnapshotShot run(const std::vector<std::pair<std::string, std::string>>& steps) {
        std::vector<std::string> args = {png_.string(), "--lang", "en", "--size", "1600x1000"};
        for (const auto& [k, v] : steps) args.insert(args.end(), {k, v});
        test::SnapshotShot shot = test::snapshot_run(args);
        EXPECT_EQ(shot.run.exit_code, 0) << shot.run.err;
        return shot;
    }
    static std::array<double, 3> rgb(const JsonValue& state, const char* key) {
        const JsonValue* v = state.kind() == JsonValue::Kind::Object ? state.find(key) : nullptr;
        if (!v || v->kind() != JsonValue::Kind::Array || v->as_array().size() != 3) return {-1, -1, -1};
        const auto& a = v->as_array();
        return {a[0].as_number().as_f64(), a[1].as_number().as_f64(), a[2].as_number().as_f64()};
    }
    static std::string text(const JsonValue& state, const char* key) {
        const JsonValue* v = state.kind() == JsonValue::Kind::Object ? state.find(key) : nullptr;
        return v && v->kind() == JsonValue::Kind::String ? v->as_string() : "<none>";
    }
    // "#RRGGBB" of one pixel of the picture.
    static std::string pixel(const std::filesystem::path& picture, int x, int y) {
        const test::ToolRun r = test::run_tool({"convert", picture.string(), "-crop", "1x1+" + at(x, y).replace(at(x, y).find(','), 1, "+"),
                                                "-format", "#%[hex:p{0,0}]", "info:-"},
                                               {});
        return r.out.substr(0, 7);
    }
    // The pixel lies within 8 of each channel of `want` (0xRRGGBB).
    static void expect_near_pixel(const std::filesystem::path& picture, int x, int y, uint32_t want) {
        const std::string got = pixel(picture, x, y);
        ASSERT_EQ(got.size(), 7u) << got;
        const uint32_t v = uint32_t(std::stoul(got.substr(1), nullptr, 16));
        for (int shift : {16, 8, 0})
            EXPECT_NEAR(int((v >> shift) & 0xFF), int((want >> shift) & 0xFF), 8) << got << " at " << x << "," << y;
    }
    static void expect_rgb(const std::array<double, 3>& got, const std::array<double, 3>& want) {
        for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 0.006) << "channel " << i;
    }

    // The layout of a run with no steps (the same for every run of this size).
    ColorLayout layout() {
        static ColorLayout kept;
        if (kept.field <= 0) kept = color_layout(run({}).state);
        EXPECT_GT(kept.field, 0) << "the field is not noted";
        return kept;
    }

    std::filesystem::path dir_, png_;
};

TEST_F(ColorGroupSnapshot, TheFieldAndStripSitWhereTheWidthPutsThem) {
    const test::SnapshotShot shot = run({});
    const ColorLayout c = color_layout(shot.state);
    ASSERT_GT(c.field, 0) << shot.run.out;
    // The field is square and the strip as tall, 16 points right of it.
    const auto f = test::noted_rect(shot.state, "color.field"), s = test::noted_rect(shot.state, "color.strip");
    EXPECT_EQ(f[3] - f[1], c.field);
    EXPECT_EQ(s[0] - f[2], 16);
    EXPECT_EQ(s[2] - s[0], 18);
    EXPECT_EQ(s[1], f[1]);
    EXPECT_EQ(s[3], f[3]);
    const int left = c.field_left, top = c.field_top, side = c.field;
    // The field's top-left is white, its top-right red, its bottom-right black; the
    // strip runs from red through blue (a third down) to red; dock grey around them.
    expect_near_pixel(shot.picture, left + 1, top + 1, 0xFFFFFF);
    expect_near_pixel(shot.picture, left + side - 2, top + 1, 0xFF0000);
    expect_near_pixel(shot.picture, left + side - 2, top + side - 2, 0x000000);
    expect_near_pixel(shot.picture, c.strip_x, top, 0xFF0000);
    expect_near_pixel(shot.picture, c.strip_x, top + side / 3, 0x0000FF);
    expect_near_pixel(shot.picture, left - 2, top + 60, 0x161616);
    expect_near_pixel(shot.picture, left + side + 2, top + 60, 0x161616);
}

TEST_F(ColorGroupSnapshot, AFieldDragSetsSaturationAndValueAtTheTabsHue) {
    const ColorLayout c = layout();
    const auto to = c.point(0.5f, 0.25f);
    const double s = c.saturation_at(to[0]), v = c.value_at(to[1]);
    ASSERT_NEAR(s, 0.5, 0.01);
    ASSERT_NEAR(v, 0.75, 0.01);
    const test::SnapshotShot shot =
        run({{"--drag", drag(c.field_left + 20, c.field_top + c.field - 20, to[0], to[1])}});
    expect_rgb(rgb(shot.state, "foreground"), {v, v * (1 - s), v * (1 - s)});  // HSV(0, s, v)
}

TEST_F(ColorGroupSnapshot, AGreyKeepsItsColourWhileTheStripMovesTheHue) {
    const ColorLayout c = layout();
    const auto to = c.point(0.5f, 0.25f);
    const double s = c.saturation_at(to[0]), v = c.value_at(to[1]);
    ASSERT_EQ(c.field % 2, 0) << "the strip's middle is hue 0.5 on a whole point";
    const std::pair<std::string, std::string> strip = {
        "--drag", drag(c.strip_x, c.field_top + 20, c.strip_x, c.field_top + c.field / 2)};
    const test::SnapshotShot moved = run({strip});
    expect_rgb(rgb(moved.state, "foreground"), {0, 0, 0});
    // The next field drag uses the strip's hue 0.5.
    const test::SnapshotShot picked =
        run({strip, {"--drag", drag(c.field_left + 20, c.field_top + c.field - 20, to[0], to[1])}});
    expect_rgb(rgb(picked.state, "foreground"), {v * (1 - s), v, v});  // HSV(0.5, s, v)
}

TEST_F(ColorGroupSnapshot, TheStripsTopStopsJustShortOfAFullTurn) {
    const ColorLayout c = layout();
    ASSERT_EQ(c.field % 2, 0) << "saturation 0.5 on a whole point";
    const std::array<int, 2> to = {c.field_left + c.field / 2, c.field_top + c.field / 5};
    const double v = c.value_at(to[1]);
    const test::SnapshotShot shot = run({{"--drag", drag(c.field_left + 20, c.field_top + c.field - 20, to[0], to[1])},
                                         {"--drag", drag(c.strip_x, c.field_top + 90, c.strip_x, c.field_top - 30)}});
    const auto fg = rgb(shot.state, "foreground");
    // HSV(0.9999, 0.5, v): red with a blue a hair above the green, not HSV(0) (blue = green).
    EXPECT_NEAR(fg[0], v, 1e-6);
    EXPECT_NEAR(fg[1], v * 0.5, 1e-6);
    EXPECT_GT(fg[2], fg[1] + 1e-4);
    EXPECT_LT(fg[2], fg[1] + 1e-3);
}

TEST_F(ColorGroupSnapshot, OnlyTheVisibleCornerOfTheBackgroundSwaps) {
    const test::SnapshotShot covered = run({{"--click", at(1355, 110)}});
    expect_rgb(rgb(covered.state, "foreground"), {0, 0, 0});
    const test::SnapshotShot swapped = run({{"--click", at(1368, 122)}});
    expect_rgb(rgb(swapped.state, "foreground"), {1, 1, 1});
    expect_rgb(rgb(swapped.state, "background"), {0, 0, 0});
}

TEST_F(ColorGroupSnapshot, SwatchesUnfoldAndSetEitherColour) {
    // The Swatches tab, then the "RGB" header: its red, yellow, green … row appears.
    const std::vector<std::pair<std::string, std::string>> open = {{"--click", at(1405, 65)}, {"--click", at(1400, 142)}};
    const test::SnapshotShot shown = run(open);
    EXPECT_EQ(pixel(shown.picture, 1346, 163), "#FF0000");
    EXPECT_EQ(pixel(shown.picture, 1365, 163), "#FFFF00");
    auto with = open;
    with.push_back({"--click", at(1365, 163, "c")});
    with.push_back({"--click", at(1384, 163)});
    const test::SnapshotShot picked = run(with);
    expect_rgb(rgb(picked.state, "background"), {1, 1, 0});
    expect_rgb(rgb(picked.state, "foreground"), {0, 1, 0});
}

// A swatch set's header draws its label as 13-px text (against the body's 12.5): the
// "Grayscale" row's letters span what the atlas's glyphs of the name span at that size.
TEST_F(ColorGroupSnapshot, ASwatchSetHeadersLabelIsThirteenPixelText) {
    const auto span_at = [](float size_to_body) {
        test::GuiContext gui;
        ui::install_interface_fonts();
        ImGui::GetIO().Fonts->Build();
        const ImFont* font = ImGui::GetIO().FontDefault;
        const float scale = size_to_body;  // the font's own size is the body's
        const std::string name = "Grayscale";
        float pen = 0.f, first = 0.f, last = 0.f;
        for (size_t i = 0; i < name.size(); ++i) {
            const ImFontGlyph* g = font->FindGlyph(ImWchar(name[i]));
            if (i == 0) first = g->X0 * scale;
            if (i + 1 == name.size()) last = pen + g->X1 * scale;
            pen += g->AdvanceX * scale;
        }
        return last - first;
    };
    const float thirteen = span_at(13.f / 12.5f), body = span_at(1.f);
    ASSERT_GT(thirteen - body, 2.f) << "the sizes tell apart";

    const test::SnapshotShot shown = run({{"--click", at(1405, 65)}});
    const test::FramePixels f = test::read_frame_pixels(shown.picture);
    ASSERT_GT(f.width, 0u);
    // The third header's row (RGB, CMYK, Grayscale, 20 px apart from 142), right of its
    // triangle: the columns holding letters brighter than the panel.
    const uint32_t background = f.at(1560, 182) >> 8 & 0xFF;
    int left = -1, right = -1;
    for (int x = 1348; x < 1550; ++x)
        for (int y = 174; y < 191; ++y)
            if (int(f.at(uint32_t(x), uint32_t(y)) >> 8 & 0xFF) > int(background) + 24) {
                if (left < 0) left = x;
                right = x;
            }
    ASSERT_GE(left, 0);
    EXPECT_NEAR(right - left + 1, thirteen, 1.0) << "at the body size it would span " << body;
}

TEST_F(ColorGroupSnapshot, AHoveredSwatchIsOutlinedWhollyOutsideItsCell) {
    // The pointer on the red swatch of the unfolded "RGB" set.
    const test::SnapshotShot shot = run({{"--click", at(1405, 65)}, {"--click", at(1400, 142)}, {"--hover", at(1346, 163)}});
    const test::FramePixels p = test::read_frame_pixels(shot.picture);
    ASSERT_EQ(p.at(1346, 163), 0xFF0000u);
    // The cell's extent: the red run through the pointer, both ways.
    uint32_t x0 = 1346, x1 = 1346, y0 = 163, y1 = 163;
    while (p.at(x0 - 1, 163) == 0xFF0000u) --x0;
    while (p.at(x1 + 1, 163) == 0xFF0000u) ++x1;
    while (p.at(1346, y0 - 1) == 0xFF0000u) --y0;
    while (p.at(1346, y1 + 1) == 0xFF0000u) ++y1;
    EXPECT_EQ(x1 - x0 + 1, 16u) << "the whole 16-px cell keeps its colour";
    EXPECT_EQ(y1 - y0 + 1, 16u);
    // The 1-px #D6D6D6 ring just outside it, corners included.
    size_t ring = 0;
    for (uint32_t x = x0 - 1; x <= x1 + 1; ++x) ring += (p.at(x, y0 - 1) == 0xD6D6D6u) + (p.at(x, y1 + 1) == 0xD6D6D6u);
    for (uint32_t y = y0; y <= y1; ++y) ring += (p.at(x0 - 1, y) == 0xD6D6D6u) + (p.at(x1 + 1, y) == 0xD6D6D6u);
    EXPECT_EQ(ring, size_t(4 * 17));
}

TEST_F(ColorGroupSnapshot, AGradientClickTakesTheGradientTool) {
    const test::SnapshotShot shot = run({{"--click", at(1475, 65)}, {"--click", at(1400, 157)}});
    EXPECT_EQ(text(shot.state, "tool"), "gradient") << shot.run.out;
}

TEST_F(ColorGroupSnapshot, InvertAddsAnAdjustmentLayer) {
    // The Adjustments tab, then its Invert button, each where the frame before drew it.
    const auto tab = test::control_centre(run({}).state, "properties group.tab.1");
    ASSERT_TRUE(tab);
    const std::pair<std::string, std::string> open = {"--click", at((*tab)[0], (*tab)[1])};
    const auto invert = test::control_centre(run({open}).state, "layer.adjust.invert");
    ASSERT_TRUE(invert);
    const test::SnapshotShot shot = run({open, {"--click", at((*invert)[0], (*invert)[1])}});
    EXPECT_EQ(test::strings_at(shot.state, "undo"), std::vector<std::string>{"New Invert Layer"});
}

// The Adjustments tab's buttons: 30 × 30, the first 12 points in from the body's left
// edge and 12 below its top, 4 apart along a row and 2 between the rows.
TEST_F(ColorGroupSnapshot, TheAdjustmentButtonsKeepTheirIndentAndGaps) {
    const auto tab = test::control_centre(run({}).state, "properties group.tab.1");
    ASSERT_TRUE(tab);
    const test::SnapshotShot shot = run({{"--click", at((*tab)[0], (*tab)[1])}});
    const auto top = test::noted_rect(shot.state, "adjustments.top");
    ASSERT_GE(top[0], 0) << shot.run.out;
    const std::vector<std::vector<const char*>> rows = {
        {"brightness_contrast", "levels", "curves", "exposure"},
        {"vibrance", "hue_saturation", "color_balance", "black_white", "photo_filter", "channel_mixer", "color_lookup"},
        {"invert", "posterize", "threshold", "gradient_map", "selective_color", "desaturate"}};
    int row_top = top[1] + 12;
    for (const auto& row : rows) {
        int left = top[0] + 12;
        for (const char* key : row) {
            const auto b = test::noted_rect(shot.state, std::string("layer.adjust.") + key);
            ASSERT_GE(b[0], 0) << key;
            EXPECT_EQ(b[0], left) << key;
            EXPECT_EQ(b[1], row_top) << key;
            EXPECT_EQ(b[2] - b[0], 30) << key;
            EXPECT_EQ(b[3] - b[1], 30) << key;
            left = b[2] + 4;
        }
        row_top += 30 + 2;
    }
}

}  // namespace
}  // namespace orvane
