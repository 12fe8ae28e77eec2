#pragma once
// The workspace's panels: the dock's tab groups top down, each a list of tabs, and the
// strip's panels, each opened as a flyout.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/workspace_layout.h"
#include "panels/panel.h"
#include "panels/strip_panel.h"

namespace orvane {

// One tab group of the dock: the strip's id, its flag in WorkspaceLayout::groups_shown,
// where its active tab is kept, and its tabs by index (each tab's id is its panel's id).
struct DockGroup {
    const char* id;
    size_t shown;
    uint64_t WorkspaceLayout::*tab;
    std::vector<std::unique_ptr<Panel>> tabs;
};

// The colour, properties and layers groups, top down.
const std::vector<DockGroup>& dock_groups();
// History … Measurement Log: index = WorkspaceLayout::flyout's kind.
std::vector<StripPanel>& strip_panels();

}  // namespace orvane
