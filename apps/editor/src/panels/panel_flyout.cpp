#include "panels/panel_flyout.h"

#include <imgui.h>
#include <imgui_internal.h>

#include "base/text/text_lookup.h"
#include "app/app.h"
#include "panels/floating_panel_body.h"
#include "panels/panel_list.h"
#include "ui/colours.h"
#include "ui/control_rects.h"
#include "ui/panel_window.h"

namespace orvane::ui {

namespace {

constexpr float kTitleHeight = 24.f, kBodyMargin = 8.f;

}  // namespace

void draw_panel_flyout(App& app, float x, float y, uint8_t kind) {
    std::vector<StripPanel>& strip = strip_panels();
    if (kind >= strip.size()) return;
    StripPanel& panel = strip[kind];
    const float w = panel.flyout_width(), h = panel.flyout_height();
    begin_panel("##flyout", x - w, y, w, h, 0x161616, ImVec2(0.f, 0.f));
    // A fixed window is made behind the others: the flyout comes up over the canvas
    // beside the strip when it opens, and a dialog or menu opened later lies over it.
    if (ImGui::IsWindowAppearing()) ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImVec2 p = ImGui::GetWindowPos();
    dl->AddRectFilled(p, ImVec2(p.x + w, p.y + kTitleHeight), ImGui::GetColorU32(rgb_hex(0x0B0B0B)));
    ImGui::SetCursorScreenPos(ImVec2(p.x + 10.f, p.y + (kTitleHeight - ImGui::GetFontSize()) * 0.5f));
    ImGui::TextColored(rgb_hex(0xD6D6D6), "%s", translate(panel.title()).c_str());
    ImGui::SetCursorScreenPos(ImVec2(p.x + w - 12.f - 9.f, p.y + 3.f));
    const bool close = ImGui::InvisibleButton("##flyout_close", ImVec2(18.f, 18.f));
    const ImVec2 c(p.x + w - 12.f, p.y + 12.f);
    const ImU32 ink = ImGui::GetColorU32(rgb_hex(ImGui::IsItemHovered() ? 0xD6D6D6 : 0x6E6E6E));
    dl->AddLine(ImVec2(c.x - 4.f, c.y - 4.f), ImVec2(c.x + 4.f, c.y + 4.f), ink, 1.2f);
    dl->AddLine(ImVec2(c.x - 4.f, c.y + 4.f), ImVec2(c.x + 4.f, c.y - 4.f), ink, 1.2f);
    const PanelId id = PanelId(kind);
    if (flyout_body_scrolls(id)) {
        // The body scrolls under the title bar, 8 points in from the window's edges.
        ImGui::SetCursorScreenPos(ImVec2(p.x, p.y + kTitleHeight));
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(kBodyMargin, kBodyMargin));
        ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0.f, 0.f, 0.f, 0.f));
        // It ends a point short of the right and bottom edges, which the outline takes.
        ImGui::BeginChild("##flyout_body", ImVec2(w - 1.f, h - kTitleHeight - 1.f), false, ImGuiWindowFlags_AlwaysUseWindowPadding);
        ImGui::PopStyleColor();
        ImGui::PopStyleVar();
        draw_floating_panel_body(id, app);
        ImGui::EndChild();
        note_control_rect("flyout.body");
    } else {
        panel.draw(app);
    }
    dl->AddRect(p, ImVec2(p.x + w, p.y + h), ImGui::GetColorU32(rgb_hex(0x333333)));
    ImGui::End();
    if (close) app.layout.flyout.reset();
}

}  // namespace orvane::ui
