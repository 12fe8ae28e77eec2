#include "panels/floating_panel_body.h"

#include <algorithm>
#include <array>

#include "panels/panel_list.h"

namespace orvane {

namespace {

constexpr std::array kScrollingBodies = {PanelId::Brushes,     PanelId::Shapes,     PanelId::Actions,
                                         PanelId::ToolPresets, PanelId::CloneSource, PanelId::LayerComps,
                                         PanelId::Notes,       PanelId::MeasurementLog};

}  // namespace

bool flyout_body_scrolls(PanelId id) { return std::ranges::find(kScrollingBodies, id) != kScrollingBodies.end(); }

void draw_floating_panel_body(PanelId id, App& app) {
    // The strip's rows are by panel kind, so a body is its panel's row.
    const PanelId body = flyout_body_scrolls(id) ? id : PanelId::MeasurementLog;
    std::vector<StripPanel>& strip = strip_panels();
    if (size_t(body) < strip.size()) strip[size_t(body)].draw(app);
}

}  // namespace orvane
