#pragma once
// Window > Arrange and the built-in workspaces: the arrangement of the document windows
// (tabs, tiles, n-up layouts), floating windows, matching the other windows to the active
// one, the built-in workspace layouts, and the Window menu's check marks for them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/workspace_layout.h"

namespace orvane {

class App;

// The arrangement an arrange id sets, with its pane count (UpH and UpV only; else 0).
std::optional<std::pair<Arrangement, uint64_t>> parse_arrange_command(std::string_view id);

// One "window.arrange." or built-in "window.workspace." id.
void run_arrange_command(App& app, const std::string& id);
// Makes window `index` float at cascade step `step` and active.
void float_document_window(App& app, size_t index, uint64_t step);
// The size of the area each open document is shown in, in document order: its floating
// window's body, else its pane in the arrangement of the recorded document area, else
// the canvas last drawn (the whole canvas area before any).
std::vector<std::array<float, 2>> document_viewport_sizes(App& app);
// The other windows take the active one's zoom, the document point at its centre, its
// rotation, or any of them.
void match_document_windows(App& app, bool zoom, bool location, bool rotation);
// "painting", "photography", "graphic_web", and "essentials" for any other name ("reset"
// too): the bars, groups, tabs and flyout of that workspace; it becomes the current one.
void apply_builtin_workspace(App& app, std::string name);

// Once a frame and after New Window: the active window takes its document's record, and
// every other window of a document shows its holder's name and size.
void sync_document_windows(App& app);

// 1 checked, 0 unchecked, 2 no check item: the current arrangement and workspace.
int is_window_command_checked(const App& app, std::string_view id);

}  // namespace orvane
