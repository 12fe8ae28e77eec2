#pragma once
// The workspace's panels: the column's, drawn top down, and the strip's, each opened
// as a flyout.
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "app/workspace_layout.h"
#include "panels/panel.h"
#include "panels/strip_panel.h"

namespace orvane {

// Color, Properties, Layers: the column's panels top down.
const std::vector<std::unique_ptr<Panel>>& column_panels();
// The group of each column panel, by its place in column_panels(): its flag in
// WorkspaceLayout::groups_shown.
inline constexpr std::array<size_t, 3> kColumnPanelGroups = {kColorGroup, kPropertiesGroup, kLayersGroup};
// History … Measurement Log: index = WorkspaceLayout::flyout's kind.
std::vector<StripPanel>& strip_panels();

}  // namespace orvane
