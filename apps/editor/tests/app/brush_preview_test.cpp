// The Brush Settings preview stroke: what it paints with, where the wave lies, and the
// strip's least width; and the brush in use resolving its pattern, second tip and
// background.
#include "app/brush_preview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "app/app.h"
#include "app/brush_in_use.h"
#include "layers/brush_library.h"
#include "support/app_fixture.h"

namespace orvane {
namespace {

// The alpha of the picture at (x, y).
uint8_t alpha_at(const ThumbnailImage& image, uint32_t x, uint32_t y) {
    return image.rgba[(size_t(y) * image.width + x) * 4 + 3];
}

// The middle of the inked rows of column x (−1 when the column is empty).
double inked_middle(const ThumbnailImage& image, uint32_t x) {
    double sum = 0, n = 0;
    for (uint32_t y = 0; y < image.height; ++y)
        if (alpha_at(image, x, y) > 128) sum += y, ++n;
    return n ? sum / n : -1.0;
}

TEST(BrushPreview, TheStrokeIsOneSinePeriodInBlackAcrossTheStrip) {
    App app = test::windowed_app();
    app.tool_options.brush = {10.f, 1.f};
    const Result<ThumbnailImage> painted = paint_brush_preview(brush_preview_params(app), 400);
    ASSERT_TRUE(painted.ok()) << painted.error().english_message();
    const ThumbnailImage& image = painted.value();
    ASSERT_EQ(image.width, 400u);
    ASSERT_EQ(image.height, 84u);
    // x = 16 + 368 t, y = 42 − 18.48 sin 2πt: a crest at a quarter, a trough at three quarters.
    EXPECT_NEAR(inked_middle(image, 16 + 92), 42.0 - 18.48, 1.5);
    EXPECT_NEAR(inked_middle(image, 16 + 184), 42.0, 1.5);
    EXPECT_NEAR(inked_middle(image, 16 + 276), 42.0 + 18.48, 1.5);
    // Nothing beyond the margins but the round ends of the first and last dabs.
    EXPECT_EQ(inked_middle(image, 5), -1.0);
    EXPECT_EQ(inked_middle(image, 394), -1.0);
    const size_t at = (size_t(42) * 400 + 200) * 4;
    EXPECT_EQ(image.rgba[at], 0);  // black paint
    EXPECT_EQ(alpha_at(image, 200, 42), 255);
}

TEST(BrushPreview, SizeIsCappedAndOtherOptionsPassAsTheyStand) {
    App app = test::windowed_app();
    struct Case {
        float size, spacing, expected_size;
    };
    for (const Case c : {Case{200.f, 0.15f, 37.8f}, Case{10.f, 0.f, 10.f}, Case{37.8f, 3.f, 37.8f}}) {
        app.tool_options.brush = {c.size, 0.4f};
        app.tools.brush_spacing = c.spacing;
        app.tool_options.paint = {0.3f, 0.2f};
        app.tools.foreground = {1.f, 0.f, 0.f};
        const BrushParams p = brush_preview_params(app);
        EXPECT_EQ(p.size, c.expected_size) << c.size;
        EXPECT_EQ(p.spacing, c.spacing);
        EXPECT_EQ(p.hardness, 0.4f);
        EXPECT_EQ(p.opacity, 1.f);
        EXPECT_EQ(p.flow, 1.f);
        EXPECT_EQ(p.foreground, (std::array<float, 3>{0.f, 0.f, 0.f}));
        // Spacing off still paints: the engine keeps its own least step.
        EXPECT_TRUE(paint_brush_preview(p, 120).ok()) << c.size;
    }
    // A tip index past the library's end paints with the round tip.
    app.tool_input.sampled_tip = brush_library_names().size() + 5;
    EXPECT_EQ(brush_preview_params(app).tip, nullptr);
}

TEST(BrushPreview, ANarrowStripStillPaintsSixtyPixels) {
    App app = test::windowed_app();
    const Result<ThumbnailImage> painted = paint_brush_preview(brush_preview_params(app), 20);
    ASSERT_TRUE(painted.ok());
    EXPECT_EQ(painted.value().width, 60u);  // a 60 × 84 layer, its longer side 84
    EXPECT_EQ(painted.value().height, 84u);
}

TEST(BrushInUse, TheBackgroundIsTheCurrentOneAndOutOfRangeIndexesResolveToNothing) {
    App app = test::windowed_app();
    app.tools.background = {0.25f, 0.5f, 0.75f};
    app.tools.dynamics.texture = true;
    app.tools.dynamics.texture_index = 100000;
    app.tools.dynamics.dual = true;
    app.tools.dynamics.dual_tip_index = 100000;
    const BrushDynamics d = current_brush_dynamics(app);
    EXPECT_EQ(d.background, (std::array<float, 3>{0.25f, 0.5f, 0.75f}));
    EXPECT_EQ(d.pattern_texture, nullptr);
    EXPECT_EQ(d.dual_tip, nullptr);
    // The record itself is left as it was.
    EXPECT_EQ(app.tools.dynamics.background, (std::array<float, 3>{1.f, 1.f, 1.f}));
}

TEST(BrushInUse, TheChangeKeyFollowsEveryInputOfTheStroke) {
    App app = test::windowed_app();
    const std::string start = brush_change_key(app);
    const std::vector<std::function<void(App&)>> changes = {
        [](App& a) { a.tools.dynamics.scatter = 0.5f; },   [](App& a) { a.tool_options.brush[0] = 31.f; },
        [](App& a) { a.tool_options.brush[1] = 0.5f; },           [](App& a) { a.tools.brush_spacing = 0.25f; },
        [](App& a) { a.tools.brush_smoothing = 0.1f; },    [](App& a) { a.tools.foreground[1] = 0.5f; },
        [](App& a) { a.tool_input.sampled_tip = 0; },      [](App& a) { a.tools.dynamics.fade_steps = 26; },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        App changed = test::windowed_app();
        changes[i](changed);
        EXPECT_NE(brush_change_key(changed), start) << i;
    }
    EXPECT_EQ(brush_change_key(test::windowed_app()), start);
}

}  // namespace
}  // namespace orvane
