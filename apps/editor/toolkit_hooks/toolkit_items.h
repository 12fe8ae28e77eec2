#pragma once
// The toolkit's items as it adds them, recorded while asked for: each item's id, its
// frame rectangle, the window it lies in and where its drawing starts in that window's
// vertices. It lets a caller restyle, after the fact, what one item drew in a state the
// toolkit colours alike (the toolkit has one border colour for every state).
#include <imgui.h>
#include <imgui_internal.h>

#include <vector>

namespace orvane::ui {

struct ToolkitItem {
    ImGuiID id = 0;
    ImRect frame;
    ImGuiWindow* window = nullptr;
    int first_vertex = 0;
};

// The items recorded so far this run of recording (cleared by the caller).
std::vector<ToolkitItem>& recorded_toolkit_items();

}  // namespace orvane::ui
