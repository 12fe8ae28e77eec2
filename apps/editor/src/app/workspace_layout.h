#pragma once
// What the workspace shows: screen mode, bars, toolbox, panel groups and tabs, the
// open flyout panel, the dock's icon column, and the canvas area's size.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "settings/saved_records.h"

namespace orvane {

// The docked panel groups' places in `WorkspaceLayout::groups_shown` (and in the
// snapshot's "groups_shown"): Layers, Color, Properties.
inline constexpr size_t kLayersGroup = 0, kColorGroup = 1, kPropertiesGroup = 2;

// How the document windows share the central area (Window > Arrange); UpH and UpV
// carry a count of panes.
enum class Arrangement : uint8_t { Tabs, Vertical, Horizontal, Grid, UpH, UpV, ThreeStacked, Four, Six };
// "Tabs", "Grid", "UpH(2)" …: the name, with the count for UpH and UpV.
std::string arrangement_text(Arrangement arrangement, uint64_t count);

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
    // The document windows' arrangement: the layout with its count, the windows shown in
    // its panes and those floating outside them (by view id), where a floating window is
    // to be placed (taken once by the window's next frame), and the one-frame request to raise the floating windows.
    Arrangement arrangement = Arrangement::Tabs;
    uint64_t arrangement_count = 0;
    std::vector<uint64_t> pane_views;
    std::vector<uint64_t> floating_views;
    std::map<uint64_t, std::array<float, 2>> floating_positions;
    bool bring_floating_to_front = false;
    // The document area below the tab bar (x0, y0, x1, y1) in the last frame that drew
    // the documents; floating windows stay inside it.
    std::optional<std::array<float, 4>> document_area;
    // Each floating window's body (x0, y0, x1, y1) as last drawn, below its title bar.
    std::map<uint64_t, std::array<float, 4>> floating_window_rects;
};

}  // namespace orvane
