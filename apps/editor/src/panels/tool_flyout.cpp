/*
 * Draws the open toolbox group's flyout as a window of its own and decides when it closes. The
 * toolbox stores the group's name and the slot's rectangle in the tool state; draw_tool_flyout
 * reads them, gathers the group's tools, and has draw_tool_flyout_rows draw them and report a
 * click. A pick closes the flyout and switches the tool, and the tests for an outside press and
 * for Escape run when nothing was picked.
 */
#include "panels/tool_flyout.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>

#include "app/app.h"
#include "ui/colours.h"
#include "ui/menu_look.h"
#include "ui/tool_icon.h"

namespace orvane {

namespace {

constexpr uint32_t kRowHover = 0x525252, kRowText = 0xE8E8E8;
constexpr float kRowTextSize = 13.f, kIconSide = 24.f, kMarkerSide = 5.f;

// The edges count as inside.
bool inside(ImVec2 p, ImVec2 a, ImVec2 b) { return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y; }

}  // namespace

std::optional<std::string> draw_tool_flyout_rows(const std::vector<const ToolInfo*>& entries,
                                                 const std::string& current) {
    std::optional<std::string> picked;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    ImFont* font = ImGui::GetFont();
    const ImU32 text = ImGui::GetColorU32(ui::rgb_hex(kRowText));
    // Without spacing the rows touch, so the pointer meets no gap between them.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0.f, 0.f));
    for (const ToolInfo* t : entries) {
        const ImVec2 tl = ImGui::GetCursorScreenPos();
        // The rows share the button name "##tool"; the tool id is what tells them apart.
        ImGui::PushID(t->id.c_str());
        ImGui::InvisibleButton("##tool", ImVec2(kToolFlyoutRowWidth, kToolFlyoutRowHeight));
        ImGui::PopID();
        const ImVec2 br(tl.x + kToolFlyoutRowWidth, tl.y + kToolFlyoutRowHeight);
        const float cy = tl.y + kToolFlyoutRowHeight / 2.f;
        if (ImGui::IsItemHovered()) dl->AddRectFilled(tl, br, ImGui::GetColorU32(ui::rgb_hex(kRowHover)), 2.f);
        // The marker is centred 8 px from the left edge and the icon 30 px; the name starts at 50
        // px.
        if (t->id == current)
            dl->AddRectFilled(ImVec2(tl.x + 8.f - kMarkerSide / 2.f, cy - kMarkerSide / 2.f),
                              ImVec2(tl.x + 8.f + kMarkerSide / 2.f, cy + kMarkerSide / 2.f), text);
        ui::draw_tool_icon(*dl, ImVec2(tl.x + 30.f - kIconSide / 2.f, cy - kIconSide / 2.f),
                           ImVec2(tl.x + 30.f + kIconSide / 2.f, cy + kIconSide / 2.f), t->id, text);
        const float half = kRowTextSize / 2.f;
        dl->AddText(font, kRowTextSize, ImVec2(tl.x + 50.f, cy - half), text, t->name.c_str());
        if (!t->shortcut.empty()) {
            // The width is measured first so that the shortcut can end 10 px before the right
            // edge.
            const float w = font->CalcTextSizeA(kRowTextSize, FLT_MAX, 0.f, t->shortcut.c_str()).x;
            dl->AddText(font, kRowTextSize, ImVec2(br.x - 10.f - w, cy - half), text, t->shortcut.c_str());
        }
        if (ui::item_clicked()) picked = t->id;
    }
    ImGui::PopStyleVar();
    return picked;
}

void draw_tool_flyout(App& app, const std::vector<ToolInfo>& tools) {
    ToolState& st = app.tools;
    if (!st.tool_flyout) return;
    const std::string group = *st.tool_flyout;
    std::vector<const ToolInfo*> members;
    for (const ToolInfo& t : tools)
        if (t.group == group) members.push_back(&t);
    // A group without tools in the list has nothing to show, so its flyout is closed instead of
    // leaving an empty window.
    if (members.empty()) {
        st.tool_flyout.reset();
        return;
    }
    std::string current = members.front()->id;
    // The marked row is the tool remembered for this group, as in the toolbox slot. If that tool
    // is not among the group's members, the first one is marked.
    if (auto it = st.group_tools.find(group); it != st.group_tools.end())
        if (std::any_of(members.begin(), members.end(), [&](const ToolInfo* t) { return t->id == it->second; }))
            current = it->second;

    const auto& a = st.flyout_anchor;
    // The anchor holds left, top, right and bottom of the slot, in the order the toolbox stores
    // them.
    ImGui::SetNextWindowPos(ImVec2(a[2] + 4.f, a[1] - 2.f));
    ui::push_menu_look();
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImGui::GetStyleColorVec4(ImGuiCol_PopupBg));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(4.f, 4.f));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoFocusOnAppearing;
    ImGui::Begin("##tool_flyout", nullptr, flags);
    // Drawn over the canvas and the panels, whichever window took the focus last.
    ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    const std::optional<std::string> picked = draw_tool_flyout_rows(members, current);
    // Position and size must be read before End(), while this window is still the current one; the
    // outside test below needs them.
    const ImVec2 min = ImGui::GetWindowPos();
    const ImVec2 max(min.x + ImGui::GetWindowSize().x, min.y + ImGui::GetWindowSize().y);
    ImGui::End();
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();
    ui::pop_menu_look();

    if (picked) {
        st.tool_flyout.reset();
        app.set_active_tool(*picked);
        return;
    }
    const ImGuiIO& io = ImGui::GetIO();
    bool pressed_outside = false;
    // Any mouse button counts, judged by where it went down. The slot's own rectangle is left out,
    // so a press on it does not close the flyout here.
    for (int b = 0; b < ImGuiMouseButton_COUNT; ++b)
        if (ImGui::IsMouseClicked(b) && !inside(io.MouseClickedPos[b], min, max) &&
            !inside(io.MouseClickedPos[b], ImVec2(a[0], a[1]), ImVec2(a[2], a[3])))
            pressed_outside = true;
    // The false turns key repeat off, so a held Escape counts once.
    if (pressed_outside || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) st.tool_flyout.reset();
}

}  // namespace orvane
