/*
 * Draws the toolbox from top to bottom: the grip, one slot per visible tool group, the "more"
 * slot, the colour chips and the mode buttons. toolbox_slot_rects reserves the room and returns
 * the rectangles; the controls are then placed at absolute positions, so the layout cursor is put
 * back after them. Tool picks and colour edits change the app's tool state at once, while the grip
 * and the mode buttons queue commands. A slot opens its flyout just by storing the group and its
 * rectangle there, for draw_tool_flyout to use.
 */
#include "panels/toolbox.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/text/text_lookup.h"
#include "model/document.h"
#include "ui/colours.h"
#include "ui/icon_colours.h"
#include "ui/menu_look.h"
#include "ui/tool_icon.h"
#include "ui/ui_icon.h"
#include "ui/popup_placement.h"

namespace orvane {

namespace {

using ui::kIconActive;
using ui::kIconDim;
using ui::kIconHoverFill;
using ui::kIconIdle;

// The pitch is the slot width plus the 2 px gap that toolbox_slot_rects counts when it centres a
// row; change them together.
constexpr float kSlotWidth = 32.f, kSlotHeight = 28.f, kSlotPitch = 34.f;
constexpr float kGripHeight = 18.f, kGripFillWidth = 28.f;
constexpr float kChipRowHeight = 40.f, kChipSize = 19.f, kChipButton = 12.f;
constexpr float kLongPressSeconds = 0.4f, kLongPressPoll = 0.05f;
constexpr float kCorner = 3.f;
constexpr ImU32 kActiveFill = IM_COL32(0x3D, 0x3D, 0x3D, 0xFF);
constexpr ImU32 kFlyoutMark = kIconIdle;

ImVec2 inset(ImVec2 p, float dx, float dy) { return ImVec2(p.x + dx, p.y + dy); }

// The slot's background: inset 2 px left and right, 1 px top and bottom.
void fill_slot(ImDrawList& dl, const SlotRect& r, ImU32 colour) {
    dl.AddRectFilled(inset(r.min, 2.f, 1.f), inset(r.max, -2.f, -1.f), colour, kCorner);
}

// Moves the layout cursor to the slot, so a caller that goes on with normal layout has to restore
// it afterwards.
void interact(const char* id, const SlotRect& r, ImGuiButtonFlags flags = ImGuiButtonFlags_MouseButtonLeft) {
    ImGui::SetCursorScreenPos(r.min);
    ImGui::InvisibleButton(id, ImVec2(r.max.x - r.min.x, r.max.y - r.min.y), flags);
}

void draw_grip(App& app) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // ImGui does not accept an invisible button of zero width, hence at least 1 px in a column
    // with no room.
    const float w = std::max(ImGui::GetContentRegionAvail().x, 1.f);
    ImGui::InvisibleButton("##grip", ImVec2(w, kGripHeight));
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    const float cx = at.x + w * 0.5f;
    if (ImGui::IsItemHovered())
        dl.AddRectFilled(ImVec2(cx - kGripFillWidth * 0.5f, at.y), ImVec2(cx + kGripFillWidth * 0.5f, at.y + kGripHeight),
                         kIconHoverFill, kCorner);
    ui::draw_ui_icon(dl, at, ImVec2(at.x + w, at.y + kGripHeight),
                     app.run.settings.tools_two_columns ? "grip_back" : "grip", kIconIdle);
    if (ui::item_clicked()) app.input.pending_commands.emplace_back("toolbar.columns");
}

// "Brush" with "B" becomes "Brush (B)"; without a shortcut the text stays as it is.
std::string with_shortcut(const std::string& text, const std::string& shortcut) {
    return shortcut.empty() ? text : text + " (" + shortcut + ")";
}

// The slot shows the tool remembered for the group, or the first member if none is remembered or
// the remembered one is not in the group. It counts as active when any member is the current tool.
void draw_group_slot(App& app, const std::vector<ToolInfo>& tools, const std::string& group, const SlotRect& r) {
    std::vector<const ToolInfo*> members;
    for (const ToolInfo& t : tools)
        if (t.group == group) members.push_back(&t);
    if (members.empty()) return;
    const ToolInfo* shown = members.front();
    if (auto it = app.tools.group_tools.find(group); it != app.tools.group_tools.end())
        for (const ToolInfo* t : members)
            if (t->id == it->second) shown = t;
    const bool active = std::any_of(members.begin(), members.end(), [&](const ToolInfo* t) { return t->id == app.tools.tool; });

    ImGui::PushID("tool slot");
    ImGui::PushID(group.c_str());
    // The right button has to be asked for here, as an invisible button answers to the left one by
    // default and the flyout also opens on a right click.
    interact("##slot", r, ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight);
    ImGui::PopID();
    ImGui::PopID();
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    const bool hovered = ImGui::IsItemHovered();
    if (active) fill_slot(dl, r, kActiveFill);
    else if (hovered) fill_slot(dl, r, kIconHoverFill);
    ui::draw_tool_icon(dl, r.min, r.max, shown->id, active ? kIconActive : kIconIdle);
    const bool many = members.size() > 1;
    // A small corner triangle with 4 px legs marks a slot that has more than one tool and so a
    // flyout.
    if (many)
        dl.AddTriangleFilled(ImVec2(r.max.x - 5.f, r.max.y - 5.f), ImVec2(r.max.x - 9.f, r.max.y - 5.f),
                             ImVec2(r.max.x - 5.f, r.max.y - 9.f), kFlyoutMark);
    const bool open = app.tools.tool_flyout == group;
    if (hovered && !open) ImGui::SetTooltip("%s", with_shortcut(shown->name, shown->shortcut).c_str());

    // The anchor is stored as left, top, right, bottom, the order in which draw_tool_flyout reads
    // it.
    const auto open_flyout = [&](bool long_press) {
        app.tools.tool_flyout = group;
        app.tools.flyout_anchor = {r.min.x, r.min.y, r.max.x, r.max.y};
        app.tools.flyout_from_long_press = long_press;
    };
    if (many && !open) {
        // A left press held for 0.4 seconds opens the flyout. Until then another frame is
        // requested every 0.05 seconds, so that the time is checked again even if the mouse does
        // not move.
        if (ImGui::IsItemActive() && ImGui::IsMouseDown(ImGuiMouseButton_Left)) {
            if (ImGui::GetIO().MouseDownDuration[ImGuiMouseButton_Left] >= kLongPressSeconds) open_flyout(true);
            else app.want_frame_after(kLongPressPoll);
        }
        if (ui::item_clicked(ImGuiMouseButton_Right)) open_flyout(false);
    }
    if (ui::item_clicked()) {
        // A click that follows a long press clears the flag and nothing else; otherwise it would
        // also switch to the shown tool while the flyout is open.
        const bool from_long_press = app.tools.flyout_from_long_press;
        app.tools.flyout_from_long_press = false;
        if (!from_long_press) app.set_active_tool(shown->id);
    }
}

// The "more" slot's menu: every tool in catalogue order, a separator between groups.
std::optional<std::string> draw_all_tools_menu(const App& app, const std::vector<ToolInfo>& tools) {
    std::optional<std::string> picked;
    ui::push_menu_look();
    ImGui::PushStyleColor(ImGuiCol_Header, ui::rgb_hex(0x606060));
    const float line = ImGui::GetTextLineHeightWithSpacing();
    size_t separators = 0;
    // Counts the places where neighbouring tools differ in group, the same test the loop below
    // uses to draw separators: groups a, a, b, c give 2.
    for (size_t i = 1; i < tools.size(); ++i) separators += tools[i].group != tools[i - 1].group;
    const float content = line * float(tools.size()) + float(separators) * ImGui::GetStyle().ItemSpacing.y * 2.f;
    // Leaves 120 px of the viewport free but allows at least one line: a viewport 900 px high
    // gives at most 780, and a longer list scrolls in the child.
    const float most = std::max(ImGui::GetMainViewport()->Size.y - 120.f, line);
    ImGui::BeginChild("##all_tools", ImVec2(250.f, std::min(content, most)));
    for (size_t i = 0; i < tools.size(); ++i) {
        const ToolInfo& t = tools[i];
        if (i > 0 && t.group != tools[i - 1].group) ImGui::Separator();
        const std::string text = t.shortcut.empty() ? t.name : t.name + "    " + t.shortcut;
        ImGui::PushID(t.id.c_str());
        if (ImGui::Selectable(text.c_str(), t.id == app.tools.tool)) picked = t.id;
        ImGui::PopID();
    }
    ImGui::EndChild();
    ImGui::PopStyleColor();
    ui::pop_menu_look();
    // A Selectable closes a popup by itself only when it sits directly in it. These sit in a child
    // window, so the popup is closed here, after EndChild().
    if (picked) ImGui::CloseCurrentPopup();
    return picked;
}

void draw_more_slot(App& app, const std::vector<ToolInfo>& tools, const SlotRect& r) {
    interact("##more", r);
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    if (ImGui::IsItemHovered()) {
        fill_slot(dl, r, kIconHoverFill);
        ImGui::SetTooltip("%s", translate("Edit Toolbar\u2026").c_str());
    }
    ui::draw_ui_icon(dl, r.min, r.max, "more", kIconIdle);
    if (ui::item_clicked()) ImGui::OpenPopup("##more_menu");
    ui::limit_next_popup_height("##more_menu", 0.f);
    if (ImGui::BeginPopup("##more_menu")) {
        // The menu is built from the full `tools` list, so it also reaches tools whose group is
        // hidden; once picked, such a tool brings its group back through visible_tool_groups.
        if (auto picked = draw_all_tools_menu(app, tools)) app.set_active_tool(*picked);
        ImGui::EndPopup();
    }
}

ImU32 chip_colour(const std::array<float, 3>& c) {
    // Clamps and then rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128, and 1.2 becomes
    // 255.
    const auto byte = [](float v) { return uint32_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return IM_COL32(byte(c[0]), byte(c[1]), byte(c[2]), 0xFF);
}

// The pushed id covers the button and the popup alike, which lets both chips use the names
// "##chip" and "##picker". The picker writes into `colour` itself, so the tool colour follows it
// while the popup is open.
void draw_chip(const char* id, const char* tooltip, std::array<float, 3>& colour, ImVec2 at) {
    ImGui::SetCursorScreenPos(at);
    ImGui::PushID(id);
    const ImVec4 shown(colour[0], colour[1], colour[2], 1.f);
    if (ImGui::ColorButton("##chip", shown, ImGuiColorEditFlags_NoTooltip | ImGuiColorEditFlags_NoAlpha,
                           ImVec2(kChipSize, kChipSize)))
        ImGui::OpenPopup("##picker");
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", translate(tooltip).c_str());
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    const ImVec2 end(at.x + kChipSize, at.y + kChipSize);
    // Painted over the ImGui button as nested squares: 19 px white, 17 px black, then 15 px of the
    // colour, so the chip stands out on light and dark alike.
    dl.AddRectFilled(at, end, IM_COL32(0xFF, 0xFF, 0xFF, 0xFF));
    dl.AddRectFilled(inset(at, 1.f, 1.f), inset(end, -1.f, -1.f), IM_COL32(0, 0, 0, 0xFF));
    dl.AddRectFilled(inset(at, 2.f, 2.f), inset(end, -2.f, -2.f), chip_colour(colour));
    ui::limit_next_popup_height("##picker", 0.f);
    if (ImGui::BeginPopup("##picker")) {
        ImGui::ColorPicker3("##colour", colour.data(), ImGuiColorEditFlags_NoAlpha);
        ImGui::EndPopup();
    }
    ImGui::PopID();
}

// A 12 × 12 icon button beside the chips; true when clicked.
bool chip_button(const char* id, const char* icon, const char* tooltip, ImVec2 at) {
    ImGui::SetCursorScreenPos(at);
    ImGui::PushID("chips");
    ImGui::InvisibleButton(id, ImVec2(kChipButton, kChipButton));
    ImGui::PopID();
    const bool hovered = ImGui::IsItemHovered();
    if (hovered) ImGui::SetTooltip("%s", translate(tooltip).c_str());
    ui::draw_ui_icon(*ImGui::GetWindowDrawList(), at, ImVec2(at.x + kChipButton, at.y + kChipButton), icon,
                     hovered ? kIconActive : kIconIdle);
    return ui::item_clicked();
}

void draw_colour_chips(App& app) {
    const ImVec2 row = ImGui::GetCursorScreenPos();
    const float w = std::max(ImGui::GetContentRegionAvail().x, 1.f);
    // Reserves the whole row first; the chips and buttons are then placed freely inside it, and
    // the cursor returns to `after`.
    ImGui::Dummy(ImVec2(w, kChipRowHeight));
    const ImVec2 after = ImGui::GetCursorScreenPos();
    // The parts span 34 px, from the default button at 0 to the end of the swap button at 22 + 12,
    // so half of that centres them.
    const float x0 = row.x + w * 0.5f - 17.f, y0 = row.y;
    ToolState& t = app.tools;
    // The background comes first so that the foreground chip is painted over the corner where they
    // overlap.
    draw_chip("background", "Set background color", t.background, ImVec2(x0 + 13.f, y0 + 16.f));
    draw_chip("foreground", "Set foreground color", t.foreground, ImVec2(x0 + 2.f, y0 + 5.f));
    if (chip_button("swap", "swap", "Switch Foreground and Background Colors (X)", ImVec2(x0 + 22.f, y0)))
        swap_foreground_and_background(t);
    if (chip_button("default", "default", "Default Foreground and Background Colors (D)", ImVec2(x0, y0 + 28.f)))
        reset_foreground_and_background(t);
    ImGui::SetCursorScreenPos(after);
}

struct ModeButton {
    const char* icon;
    const char* tooltip;
    const char* shortcut;
    const char* command;
    bool active, enabled;
};

void draw_mode_buttons(App& app, int columns) {
    const DocView* view = app.active_view();
    // Without a view, session or document the quick mask button is dimmed and ignores clicks,
    // though it still shows its tooltip.
    const Document* doc = view && view->session ? view->session->document() : nullptr;
    const ModeButton buttons[] = {
        {"quick_mask", "Quick Mask", "Q", "select.quick_mask", doc && doc->quick_mask.has_value(), doc != nullptr},
        {"screen_mode", "Change Screen Mode", "F", "view.screen.next", false, true},
    };
    // The count here and in the loop must equal the number of entries in `buttons`.
    const std::vector<SlotRect> rects = toolbox_slot_rects(2, columns);
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    for (size_t i = 0; i < 2; ++i) {
        const ModeButton& b = buttons[i];
        const SlotRect& r = rects[i];
        const ImVec2 after = ImGui::GetCursorScreenPos();
        // The icon name doubles as the ImGui id, so two buttons may not share an icon.
        interact(b.icon, r);
        const bool hovered = ImGui::IsItemHovered();
        if (b.active) fill_slot(dl, r, kActiveFill);
        else if (b.enabled && hovered) fill_slot(dl, r, kIconHoverFill);
        ui::draw_ui_icon(dl, r.min, r.max, b.icon, b.active ? kIconActive : b.enabled ? kIconIdle : kIconDim);
        if (hovered) ImGui::SetTooltip("%s", with_shortcut(translate(b.tooltip), b.shortcut).c_str());
        if (b.enabled && ui::item_clicked()) app.input.pending_commands.emplace_back(b.command);
        ImGui::SetCursorScreenPos(after);
    }
}

}  // namespace

// Works out `n` slots in rows of `columns`, centring each row by itself, and moves the layout
// cursor below them. Fewer than one column counts as one, and no slots give an empty result.
std::vector<SlotRect> toolbox_slot_rects(size_t n, int columns) {
    const size_t cols = size_t(std::max(columns, 1));
    std::vector<SlotRect> out;
    out.reserve(n);
    for (size_t r = 0; r * cols < n; ++r) {
        const ImVec2 row = ImGui::GetCursorScreenPos();
        const float w = std::max(ImGui::GetContentRegionAvail().x, 1.f);
        ImGui::Dummy(ImVec2(w, kSlotHeight));
        // The last row may be shorter: three slots in two columns give rows of 2 and 1. The loop
        // condition ensures at least one slot here, so k - 1 cannot wrap.
        const size_t k = std::min(n - r * cols, cols);
        // In a width of 80 two slots take 66 px and start at 7 and 41; a single one starts at 24.
        const float start = row.x + w * 0.5f - (kSlotWidth * float(k) + 2.f * float(k - 1)) * 0.5f;
        for (size_t j = 0; j < k; ++j) {
            const float x = start + kSlotPitch * float(j);
            out.push_back({ImVec2(x, row.y), ImVec2(x + kSlotWidth, row.y + kSlotHeight)});
        }
    }
    return out;
}

// Groups keep the order in which they first appear in `tools`, each once. The current tool's group
// is listed even if the settings hide it, so the active tool has a slot.
std::vector<std::string> visible_tool_groups(const App& app, const std::vector<ToolInfo>& tools) {
    std::string active_group;
    for (const ToolInfo& t : tools)
        if (t.id == app.tools.tool) active_group = t.group;
    const auto& hidden = app.run.settings.hidden_tool_groups;
    std::vector<std::string> groups;
    for (const ToolInfo& t : tools) {
        if (std::find(groups.begin(), groups.end(), t.group) != groups.end()) continue;
        if (t.group != active_group && std::find(hidden.begin(), hidden.end(), t.group) != hidden.end()) continue;
        groups.push_back(t.group);
    }
    return groups;
}

void draw_toolbox(App& app, const std::vector<ToolInfo>& tools, const std::vector<std::string>& groups) {
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0.f, 2.f));
    draw_grip(app);
    const int columns = app.run.settings.tools_two_columns ? 2 : 1;
    // One slot more than there are groups: the last belongs to the "more" button, so slots.back()
    // exists even with no groups.
    const std::vector<SlotRect> slots = toolbox_slot_rects(groups.size() + 1, columns);
    const ImVec2 after_slots = ImGui::GetCursorScreenPos();
    for (size_t i = 0; i < groups.size(); ++i) draw_group_slot(app, tools, groups[i], slots[i]);
    draw_more_slot(app, tools, slots.back());
    // The slots left the cursor at the last control drawn; this puts it back below the reserved
    // rows.
    ImGui::SetCursorScreenPos(after_slots);
    // The 2 px item spacing pushed above follows the gap, so 6 + 2 moves the cursor down 8 px; the
    // gap after the chips makes 10 in the same way.
    ImGui::Dummy(ImVec2(1.f, 8.f - 2.f));
    draw_colour_chips(app);
    ImGui::Dummy(ImVec2(1.f, 10.f - 2.f));
    draw_mode_buttons(app, columns);
    ImGui::PopStyleVar();
}

}  // namespace orvane
