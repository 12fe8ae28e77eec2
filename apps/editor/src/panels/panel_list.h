#pragma once
// The workspace's panels: the column's, drawn top down, and the strip's, each opened
// as a flyout.
#include <memory>
#include <vector>

#include "panels/panel.h"
#include "panels/strip_panel.h"

namespace orvane {

// Color, Properties, Layers: in the order of WorkspaceLayout::groups_shown.
const std::vector<std::unique_ptr<Panel>>& column_panels();
// History … Measurement Log: index = WorkspaceLayout::flyout's kind.
std::vector<StripPanel>& strip_panels();

}  // namespace orvane
