#pragma once
// Custom workspaces: the arrangement of the interface saved under a name in the settings,
// restored by "custom:NAME" and deleted one by one or all at once.
#include <cstddef>
#include <optional>
#include <string>

#include "settings/saved_records.h"

namespace orvane {

class App;

// The five show flags, the three tabs, the open flyout, the icon column and the settings'
// properties height.
WorkspaceSnap take_workspace_snap(const App& app);

// Saves the current arrangement under the trimmed name (an empty name does nothing): an
// existing entry of that name keeps its place, another is appended. The current workspace
// becomes "custom:NAME"; the settings are saved.
void save_custom_workspace(App& app, const std::string& name);

// Applies "custom:NAME" (the first entry of that name); false, changing nothing, for any
// other text or a name no entry carries. Tabs past their group's last select the last.
bool apply_workspace_preset(App& app, const std::string& preset);

// Removes the entry at `index`, or every entry when none is given or the index is not
// below their number; a current custom
// workspace that is gone gives the name "essentials" (the arrangement stays).
void delete_custom_workspace(App& app, std::optional<size_t> index);

}  // namespace orvane
