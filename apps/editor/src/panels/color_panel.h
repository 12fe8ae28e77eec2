#pragma once
// The Color tab: the foreground over the background square, the saturation-value field
// and the hue strip.
#include <array>

#include "panels/panel.h"

namespace orvane {

// The field's side for an available width: clamp(width − 78, 80, 260).
float color_field_side(float available_width);
// The hue the tab shows: the foreground's own when it has a hue, else the remembered one
// (which the foreground's hue then replaces).
float color_tab_hue(const std::array<float, 3>& foreground, float& remembered_hue);

class ColorPanel final : public Panel {
public:
    std::string_view id() const override { return "color"; }
    std::string_view title() const override { return "Color"; }
    void draw(App& app) override;

private:
    // The hue while the foreground is grey, kept for the run.
    float remembered_hue_ = 0.f;
};

}  // namespace orvane
