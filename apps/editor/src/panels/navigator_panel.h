#pragma once
// The Navigator flyout: the active view's own textures scaled into a box, the part the
// canvas shows framed in red, a click or drag that pans there, and the zoom row.
#include <string>

#include "panels/panel.h"

namespace orvane {

struct DocView;

// 100 × zoom as "50%" when within 0.005 of a whole number, else with two decimals ("33.33%").
std::string navigator_zoom_text(float zoom);
// The slider's place for a zoom: log10(max(100 × zoom, 1)) / log10(3200), within 0 … 1.
float navigator_slider_value(float zoom);
// The view zoomed about the canvas area's centre: the zoom held to 0.002 … 32, the pan
// rounded to whole physical pixels.
void zoom_view_about_centre(DocView& view, float zoom, float canvas_w, float canvas_h);

class NavigatorPanel final : public Panel {
public:
    std::string_view id() const override { return "navigator"; }
    std::string_view title() const override { return "Navigator"; }
    void draw(App& app) override;
};

}  // namespace orvane
