/*
 * Collects named rectangles in one static list that is cleared, appended to and returned as a
 * copy; repeated names stay as separate entries in the order noted.
 */
#include "ui/control_rects.h"

#include <imgui.h>

namespace orvane {

namespace {

std::vector<NamedControlRect>& noted() {
    static std::vector<NamedControlRect> rects;
    return rects;
}

}  // namespace

void clear_control_rects() { noted().clear(); }

void note_control_rect(std::string name) {
    // Reads the toolkit's last item, so the call has to come before another item is submitted.
    const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    noted().push_back({std::move(name), {a.x, a.y, b.x, b.y}});
}

void note_control_rect(std::string name, std::array<float, 4> rect) { noted().push_back({std::move(name), rect}); }

std::vector<NamedControlRect> control_rects() { return noted(); }

}  // namespace orvane
