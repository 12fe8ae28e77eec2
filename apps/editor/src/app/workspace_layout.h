#pragma once
// What the workspace shows: screen mode, bars, toolbox, panel groups and tabs, the
// open flyout panel, the dock's icon column, and the canvas area's size.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "settings/saved_records.h"

namespace orvane {

// The docked panel groups' places in `WorkspaceLayout::groups_shown` (and in the
// snapshot's "groups_shown"): Layers, Color, Properties.
inline constexpr size_t kLayersGroup = 0, kColorGroup = 1, kPropertiesGroup = 2;

struct WorkspaceLayout {
    std::optional<bool> hidden_by_tab;
    uint8_t recentre_frames = 0;
    uint8_t screen_mode = 0;  // 0 standard, 1 full screen with menus, 2 full screen
    bool options_bar_shown = true;
    bool toolbox_shown = true;
    std::array<bool, 3> groups_shown{true, true, true};  // by kLayersGroup, kColorGroup, kPropertiesGroup
    bool panels_collapsed = false;
    std::optional<uint8_t> flyout;  // panel kind 0 … 18
    std::vector<PanelId> docked;    // the dock's icon column, in order
    std::string workspace = "essentials";
    uint64_t props_tab = 0;
    uint64_t layers_tab = 0;
    uint64_t color_tab = 0;
    bool styles_docked = false;
    uint8_t layer_filter = 0;
    uint64_t panes = 1;
    std::array<float, 2> canvas_size{0.f, 0.f};
};

}  // namespace orvane
