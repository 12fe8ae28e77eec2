// The options bar's field groups as a 1280 × 800 windowless frame draws them: the fields
// each tool shows (found as the sunken frames of the row), dragged and clicked where the
// picture shows them, the values they leave in the tool options, the gradient preview,
// and the move tool's align buttons, grey while alignment cannot run.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "support/core_document_app.h"
#include "support/frames.h"
#include "tools/count_ruler_options_bar.h"
#include "tools/tool_field_groups.h"

namespace orvane {
namespace {

using Steps = std::vector<std::pair<std::string, std::string>>;

// The row's middle line, a line near the top of its frames (above their texts), the sunken
// fill of number fields and the rest fill of lists and check boxes (a list's arrow square,
// as wide as the frame is tall, in it too).
constexpr uint32_t kRowMiddle = 36, kFrameTop = 27, kSunken = 0x050505, kControlFill = 0x262626;
constexpr uint32_t kArrowSquare = 20;

bool framed(uint32_t colour) { return colour == kSunken || colour == kControlFill; }

test::FramePixels frame(App& app, const Steps& steps = {}) { return test::frame_after_steps(app, {1280.f, 800.f}, steps); }

struct FieldRun {
    uint32_t x0, x1;  // [x0, x1)
    uint32_t middle() const { return (x0 + x1) / 2; }
};

// The framed controls' runs along the row's middle right of the tool button, wide ones
// (number fields and lists) or narrow ones (check boxes).
std::vector<FieldRun> sunken_runs(const test::FramePixels& p, bool wide, uint32_t right = 1160) {
    std::vector<FieldRun> runs;
    for (uint32_t x = 100; x < right;) {
        if (!framed(p.at(x, kFrameTop))) {
            ++x;
            continue;
        }
        const uint32_t fill = p.at(x, kFrameTop);
        uint32_t end = x;
        while (end < right && p.at(end, kFrameTop) == fill) ++end;
        if ((end - x >= 40) == wide) runs.push_back({x, end});
        x = end;
    }
    return runs;
}

std::string at(uint32_t x, uint32_t y) { return std::to_string(x) + "," + std::to_string(y); }
std::string drag(const FieldRun& r, int dx) {
    return at(r.middle(), kRowMiddle) + "," + at(uint32_t(int(r.middle()) + dx), kRowMiddle);
}

TEST(ToolFieldGroups, EachPaintingToolShowsItsOwnFields) {
    auto doc = test::core_document_app(100, 50);
    ASSERT_NE(doc.session, nullptr);
    App& app = *doc.app;
    const auto fields = [&](const char* tool) {
        app.set_active_tool(tool);
        return sunken_runs(frame(app), true).size();
    };
    const size_t pencil = fields("pencil");  // Size, Opacity
    EXPECT_GE(pencil, 2u);
    EXPECT_EQ(fields("brush"), pencil + 2);          // and Hardness, Flow
    EXPECT_EQ(fields("blur"), pencil + 1);           // and Hardness; Strength stands for Opacity
    EXPECT_EQ(fields("clone_stamp"), pencil + 2);
    EXPECT_EQ(fields("sponge"), pencil + 1);
}

TEST(ToolFieldGroups, StrengthEditsTheOpacityAndHardnessGoesToZeroWhereOpacityStopsAtOnePercent) {
    auto doc = test::core_document_app(100, 50);
    ASSERT_NE(doc.session, nullptr);
    App& app = *doc.app;
    app.set_active_tool("blur");
    const std::vector<FieldRun> blur = sunken_runs(frame(app), true);
    ASSERT_GE(blur.size(), 3u);
    // Strength is the blur tool's last field.
    frame(app, {{"drag", drag(blur.back(), -60)}});
    EXPECT_LT(app.tool_options.paint[0], 0.9f);
    EXPECT_GT(app.tool_options.paint[0], 0.2f);
    const float strength = app.tool_options.paint[0];
    app.set_active_tool("brush");
    const std::vector<FieldRun> brush = sunken_runs(frame(app), true);
    ASSERT_GE(brush.size(), 4u);
    EXPECT_EQ(app.tool_options.paint[0], strength);
    // Hardness, Opacity, Flow are the brush's last three; dragged far to the left.
    const FieldRun hardness = brush[brush.size() - 3], opacity = brush[brush.size() - 2];
    frame(app, {{"drag", drag(hardness, -250)}});
    EXPECT_EQ(app.tool_options.brush[1], 0.f);
    frame(app, {{"drag", drag(opacity, -250)}});
    EXPECT_EQ(app.tool_options.paint[0], 0.01f);
}

TEST(ToolFieldGroups, AnUntouchedPercentageKeepsItsStoredValue) {
    EXPECT_EQ(shown_percent(0.555f), 56.f);
    EXPECT_EQ(least_percent("Hardness"), 0.f);
    EXPECT_EQ(least_percent("Opacity"), 1.f);
    auto doc = test::core_document_app(100, 50);
    ASSERT_NE(doc.session, nullptr);
    App& app = *doc.app;
    app.set_active_tool("brush");
    app.tool_options.paint[0] = 0.555f;
    frame(app);
    EXPECT_EQ(app.tool_options.paint[0], 0.555f);
}

TEST(ToolFieldGroups, TheToleranceBoxesAndTheQuickSelectionModesWriteTheirOptions) {
    auto doc = test::core_document_app(100, 50);
    ASSERT_NE(doc.session, nullptr);
    App& app = *doc.app;
    app.set_active_tool("magic_wand");
    const test::FramePixels wand = frame(app);
    const std::vector<FieldRun> boxes = sunken_runs(wand, false);
    ASSERT_EQ(boxes.size(), 3u);  // Anti-alias, Contiguous, Sample All Layers
    frame(app, {{"click", at(boxes[1].middle(), kRowMiddle)}, {"click", at(boxes[2].middle(), kRowMiddle)}});
    EXPECT_FALSE(app.tool_options.contiguous);
    EXPECT_TRUE(app.tool_options.anti_alias);
    EXPECT_TRUE(app.tool_options.sample_all_layers);
    // The paint bucket adds its Opacity.
    app.set_active_tool("paint_bucket");
    EXPECT_EQ(sunken_runs(frame(app), true).size(), sunken_runs(wand, true).size() + 1);
    // Quick selection: the selected mode's #3D3D3D button; a click on the third selects it.
    app.set_active_tool("quick_select");
    const test::FramePixels qs = frame(app);
    uint32_t first = 0;
    while (first < 400 && qs.at(first, kRowMiddle - 8) != 0x3D3D3D) ++first;
    ASSERT_LT(first, 400u);
    frame(app, {{"click", at(first + 13 + 2 * (26 + 6), kRowMiddle)}});
    EXPECT_EQ(app.tool_options.quick_select_mode, 2u);
}

TEST(ToolFieldGroups, TheGradientPreviewRunsFromForegroundToBackgroundAndTurnsWithReverse) {
    auto doc = test::core_document_app(100, 50);
    ASSERT_NE(doc.session, nullptr);
    App& app = *doc.app;
    app.set_active_tool("gradient");
    app.tools.foreground = {1.f, 0.f, 0.f};
    app.tools.background = {0.f, 0.f, 1.f};
    const auto ends = [&] {
        const test::FramePixels p = frame(app);
        // The preview is the row's first item after the separator: 70 × 18, its first
        // column red at the start, its last blue.
        uint32_t x = 86;
        while (x < 120 && p.at(x, kRowMiddle) != 0x333333) ++x;
        const uint32_t left = x + 7;
        return std::array<uint32_t, 2>{p.at(left + 1, kRowMiddle), p.at(left + 68, kRowMiddle)};
    };
    const auto forward = ends();
    EXPECT_GT(forward[0] >> 16, 0xE0u);
    EXPECT_GT(forward[1] & 0xFF, 0xE0u);
    app.tool_options.gradient_reverse = true;
    const auto back = ends();
    EXPECT_GT(back[0] & 0xFF, 0xE0u);
    EXPECT_GT(back[1] >> 16, 0xE0u);
    // The stored gradient is never turned by the bar.
    EXPECT_FALSE(app.tool_options.tool_gradient.has_value());
}

// Each choice of the gradient bar's three lists, in both languages, shows in full: its
// text ends short of the list's arrow (a cut text runs up to the arrow; a whole one keeps the frame's padding free). The bar is drawn
// 1920 px wide so that the whole row is on the frame.
TEST(ToolFieldGroups, TheGradientListsShowEveryChoiceInFullInBothLanguages) {
    auto doc = test::core_document_app(100, 50);
    ASSERT_NE(doc.session, nullptr);
    App& app = *doc.app;
    app.set_active_tool("gradient");
    auto& o = app.tool_options;
    struct List {
        const char* name;
        size_t run;  // the list's place among the row's wide fields (Opacity is the third)
        int32_t choices;
        std::function<void(int32_t)> pick;
    };
    const std::vector<List> lists = {
        {"gkind", 0, 5, [&](int32_t i) { o.gradient_kind = i; }},
        {"gmode", 1, 29, [&](int32_t i) { o.gradient_mode = uint32_t(i); }},
        {"gmethod", 3, 4, [&](int32_t i) { o.gradient_method = i; }},
    };
    for (const UiLanguage language : {UiLanguage::English, UiLanguage::Vietnamese}) {
        set_ui_language(language);
        for (const List& list : lists)
            for (int32_t i = 0; i < list.choices; ++i) {
                list.pick(i);
                const test::FramePixels p = test::frame_after_steps(app, {1920.f, 1080.f}, {});
                const std::vector<FieldRun> wide = sunken_runs(p, true, 1900);
                ASSERT_GT(wide.size(), list.run) << list.name;
                const uint32_t text_end = wide[list.run].x1 - kArrowSquare;
                EXPECT_EQ(p.count_brighter(0x60, text_end - 4, 26, text_end, 47), 0u)
                    << list.name << " choice " << i << (language == UiLanguage::English ? " (en)" : " (vi)");
            }
        o.gradient_kind = 0;
        o.gradient_mode = 0;
        o.gradient_method = 1;
    }
    set_ui_language(UiLanguage::English);
}

TEST(ToolFieldGroups, TheMoveBarEndsWithTheSixAlignIconsAndTheDistributeButton) {
    auto doc = test::core_document_app(100, 50);
    ASSERT_NE(doc.session, nullptr);
    App& app = *doc.app;
    app.set_active_tool("move");
    const test::FramePixels p = frame(app);
    // Auto-Select's box and its 70-px target list (its field, then its arrow) lead the row:
    // one fill from end to end inside its 1-px outline.
    const std::vector<FieldRun> wide = sunken_runs(p, true);
    ASSERT_FALSE(wide.empty());
    EXPECT_EQ(wide.front().x1 - wide.front().x0, 70u - 2u);
    // Right of the separator after "Show Transform Controls": six 24-px buttons whose
    // icons are lit while alignment can run, then the "more" dots.
    uint32_t sep = wide.front().x1 + 150;
    while (sep < 900 && p.at(sep, kFrameTop) != 0x333333) ++sep;
    ASSERT_LT(sep, 900u);
    for (uint32_t i = 0; i < 6; ++i) {
        const uint32_t x0 = sep + 7 + i * (24 + 6);
        EXPECT_GT(p.count(0xB8B8B8, x0, 24, x0 + 24, 48), 8u) << "icon " << i;
    }
}

// A level line reads "A: -0.0°": the angle is the height's angle times a negative factor,
// so a zero angle keeps the sign printf gives it; so do values that round to zero.
TEST(RulerReadout, OneDecimalEachAndTheAngleCountedUpwards) {
    EXPECT_EQ(ruler_readout(std::array<float, 4>{10.f, 20.f, 110.f, 20.f}),
              "X: 10.0  Y: 20.0  W: 100.0  H: 0.0  A: -0.0°  L1: 100.0");
    EXPECT_EQ(ruler_readout(std::array<float, 4>{10.f, 20.f, 1010.f, 20.5f}),
              "X: 10.0  Y: 20.0  W: 1000.0  H: 0.5  A: -0.0°  L1: 1000.0");
    EXPECT_EQ(ruler_readout(std::array<float, 4>{-0.02f, 20.f, -0.04f, 120.f}),
              "X: -0.0  Y: 20.0  W: -0.0  H: 100.0  A: -90.0°  L1: 100.0");
    EXPECT_EQ(ruler_readout(std::array<float, 4>{110.f, 20.f, 10.f, 20.f}).find("A: -180.0°") != std::string::npos, true);
    EXPECT_EQ(ruler_readout(std::array<float, 4>{0.f, 100.f, 100.f, 0.f}).find("A: 45.0°") != std::string::npos, true);
    EXPECT_EQ(ruler_readout(std::nullopt), "X:   Y:   W:   H:   A: °  L1: ");
}

// In the drawn bar: a level line's read-out has a "-" before its zero angle, so the
// "Straighten Layer" button after it stands where a line one pixel off level puts it,
// whose read-out has one "-" too (before its height).
TEST(RulerReadout, ALevelLinesZeroAngleIsDrawnWithItsSign) {
    auto doc = test::core_document_app(400, 300, "en");
    ASSERT_NE(doc.session, nullptr);
    App& app = *doc.app;
    app.set_active_tool("ruler");
    constexpr uint32_t kButtonFill = 0x262626;
    const auto first_button = [&](ViewPoint start, ViewPoint end) {
        app.active_view()->measure = std::array<ViewPoint, 2>{start, end};
        const test::FramePixels p = frame(app);
        uint32_t x = 100;
        while (x < 1100 && p.at(x, kFrameTop) != kButtonFill) ++x;
        return x;
    };
    // "H: 0.0  A: -0.0°" against "H: -1.0  A: 0.3°": the digits are equally wide.
    const uint32_t level = first_button({86, 123}, {286, 123});
    const uint32_t rising = first_button({86, 123}, {286, 122});
    ASSERT_LT(rising, 1100u);
    EXPECT_EQ(rising, level) << "the level line's read-out is as wide as one with a sign";
}

}  // namespace
}  // namespace orvane
