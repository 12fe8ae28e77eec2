#pragma once
// The Brush Settings flyout: the section list and the current section's page side by
// side, then the preview strip. A frame that changed the brush stores the dynamics,
// spacing and smoothing in the settings.
#include <string_view>

#include "panels/panel.h"

namespace orvane {

void draw_brush_settings_window(App& app);

class BrushSettingsPanel final : public Panel {
public:
    std::string_view id() const override { return "brush_settings"; }
    std::string_view title() const override { return "Brush Settings"; }
    void draw(App& app) override { draw_brush_settings_window(app); }
};

}  // namespace orvane
