#include "ui/menu_columns.h"

#include <imgui.h>
#include <imgui_internal.h>

namespace orvane::ui {

void space_menu_columns(float spacing) {
    ImGuiMenuColumns& c = ImGui::GetCurrentWindow()->DC.MenuColumns;
    const int old = c.Spacing, now = int(spacing);
    // Nothing was declared yet (the menu's first frame) or the spacing is already right.
    if (c.TotalWidth == 0 || old == now) {
        c.Spacing = ImU16(now);
        return;
    }
    // The columns were laid out from last frame's widths: label (with no icon column it
    // starts at 0), shortcut, then the always present mark, one spacing before each
    // column that has a width after the first.
    const int shortcut = int(c.OffsetMark) - int(c.OffsetShortcut) - old;
    const int before_shortcut = shortcut > 0 ? now - old : 0;
    c.OffsetShortcut = ImU16(int(c.OffsetShortcut) + before_shortcut);
    c.OffsetMark = ImU16(int(c.OffsetMark) + before_shortcut + now - old);
    c.TotalWidth = ImU32(int(c.TotalWidth) + before_shortcut + now - old);
    c.Spacing = ImU16(now);
}

}  // namespace orvane::ui
