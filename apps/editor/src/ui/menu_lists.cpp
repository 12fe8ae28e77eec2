/*
 * Fills pop-ups that the caller has already opened, drawing one clickable entry per list item and
 * reporting a click in the same frame. The two menus return the id or command of the picked entry
 * and close the pop-up after their loop, while the sort list writes into the caller's value. Each
 * menu entry's string holds both what is seen and, after ##, the id or command that ImGui hides
 * but uses to tell entries apart.
 */
#include "ui/menu_lists.h"

#include <imgui.h>

#include "base/text/text_lookup.h"
#include "ui/colours.h"
#include "ui/control_states.h"
#include "ui/menu_look.h"
#include "ui/tool_option_lists.h"

namespace orvane::ui {
namespace {

constexpr uint32_t kMenuText = 0xE8E8E8;
constexpr uint32_t kMenuHover = 0x525252;
constexpr uint32_t kMenuHeld = 0x606060;
constexpr uint32_t kMenuOpen = 0x464646;
constexpr uint32_t kMenuLines = 0x484848;

// The menu's buttons are outlined in its own line colour in every state: the standard
// controls' outlines by state would otherwise stand in for it. Its hover and press fills
// mark its buttons as standard controls.
constexpr ControlLook task_bar_menu_look() {
    ControlLook look = kHouseControlLook;
    look.fills[kButtonHoveredFill] = kMenuHover;
    look.fills[kButtonActiveFill] = kMenuHeld;
    look.outline_rest = look.outline_hovered = look.outline_pressed = look.outline_open = kMenuLines;
    return look;
}
// Built at compile time from the house look, with only the two button fills and the four outlines
// replaced.
constexpr ControlLook kTaskBarMenuLook = task_bar_menu_look();

}  // namespace

std::string tool_menu_entry_text(const ToolMenuEntry& entry) {
    return entry.detail.empty() ? entry.label : entry.label + "    " + entry.detail;
}

bool tool_menu_separator_before(std::span<const ToolMenuEntry> entries, size_t i) {
    // The test of i comes first, so the entry before is read only when there is one. Groups "a",
    // "a", "b" give one separator, before the third entry; an entry without a group never has one
    // after it.
    return i > 0 && i < entries.size() && !entries[i - 1].group.empty() && entries[i].group != entries[i - 1].group;
}

std::optional<std::string> toolbox_tool_menu_list(std::span<const ToolMenuEntry> entries, std::string_view current) {
    std::optional<std::string> chosen;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (tool_menu_separator_before(entries, i)) menu_separator();
        const std::string text = tool_menu_entry_text(entries[i]) + "##" + entries[i].id;
        // When current matches no id, no entry is highlighted.
        if (ImGui::Selectable(text.c_str(), entries[i].id == current)) chosen = entries[i].id;
    }
    if (chosen) ImGui::CloseCurrentPopup();
    return chosen;
}

std::optional<std::string> task_bar_menu_items(std::span<const TaskBarMenuEntry> entries) {
    ImGui::PushStyleColor(ImGuiCol_Text, rgb_hex(kMenuText));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, rgb_hex(kMenuHover));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, rgb_hex(kMenuHeld));
    ImGui::PushStyleColor(ImGuiCol_Header, rgb_hex(kMenuOpen));
    ImGui::PushStyleColor(ImGuiCol_Separator, rgb_hex(kMenuLines));
    ImGui::PushStyleColor(ImGuiCol_Border, rgb_hex(kMenuLines));
    std::optional<std::string> chosen;
    {
        // Created after the colours are pushed and destroyed at the end of this block, before they
        // are popped, so the two stay properly nested.
        const ControlStates outlines(kTaskBarMenuLook);
        for (const TaskBarMenuEntry& entry : entries)
            if (ImGui::Button((entry.mark + translate(entry.label) + "##" + entry.command).c_str()))
                chosen = entry.command;
    }
    // The count has to match the six pushes above, or the style stack is left unbalanced for
    // whatever is drawn next.
    ImGui::PopStyleColor(6);
    if (chosen) ImGui::CloseCurrentPopup();
    return chosen;
}

void home_sort_list(std::span<const std::string> labels, uint32_t& sort) {
    // The sort is widened to a signed 64-bit number, so every uint32_t value stays non-negative
    // and a negative result can stand for no pick.
    const int64_t picked = choice_entries(labels, int64_t(sort));
    if (picked >= 0) sort = uint32_t(picked);
}

}  // namespace orvane::ui
