#pragma once
// The toolkit's items as it adds them, recorded while asked for: each item's id, its
// frame rectangle, the window it lies in, where its drawing starts (and, for the widgets
// that report their end, where it stops) in that window's vertices, the frame fill in force
// and the look it was drawn under. It lets a caller restyle, after the fact, what one item drew in a state the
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
    int end_vertex = -1;  // -1 while the widget has not said it is done
    ImGuiItemFlags flags = 0;  // as the toolkit added it (a text field is inputable)
    // The frame fill in force when it was added: a caller that pushed its own keeps it.
    ImVec4 frame_bg;
    const void* look = nullptr;
};

// The items recorded so far this run of recording (cleared by the caller).
std::vector<ToolkitItem>& recorded_toolkit_items();

// The look the items added from now on are recorded with (the caller's own pointer).
const void*& recorded_item_look();

}  // namespace orvane::ui
