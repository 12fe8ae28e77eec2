// The brush settings the App takes from the settings record when it is built.
#include <gtest/gtest.h>

#include "app/app.h"
#include "paint/brush_dynamics_record.h"

namespace orvane {
namespace {

App app_with(const std::string& settings_text) {
    auto s = parse_settings_text(settings_text);
    EXPECT_TRUE(s) << settings_text;
    Settings settings = s ? *s : default_settings();
    settings.test_run = true;
    return App::make(settings, false);
}

TEST(BrushSettings, StoredDynamicsSpacingAndSmoothingAreTakenWhenTheAppIsBuilt) {
    App app = app_with(R"({"brush_dynamics": {"shape": true}, "brush_spacing": 0.5, "brush_smoothing": 0.25})");
    EXPECT_TRUE(app.tools.dynamics.shape);
    EXPECT_EQ(app.tools.dynamics.min_roundness, 0.25f);
    EXPECT_EQ(app.tools.brush_spacing, 0.5f);
    EXPECT_EQ(app.tools.brush_smoothing, 0.25f);

    // Dynamics that do not read start from the defaults; the rest of the settings stays.
    App bad = app_with(R"({"lang": "en", "brush_dynamics": {"shape": true, "size_control": 2.5}, "brush_spacing": 2})");
    EXPECT_FALSE(bad.tools.dynamics.shape);
    EXPECT_EQ(bad.tools.brush_spacing, 2.f);
    EXPECT_EQ(bad.run.settings.lang, "en");

    bad.tools.dynamics.angle = 0.1f;
    bad.store_brush_settings();
    ASSERT_TRUE(bad.run.settings.brush_dynamics);
    auto back = deserialize_brush_dynamics(*bad.run.settings.brush_dynamics);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back->angle, 0.1f);
}

}  // namespace
}  // namespace orvane
