/*
 * Stacks the column's panels in one child window, each as a title bar followed by its indented
 * body. Panels whose group is switched off are skipped, title included.
 */
#include "panels/panel_column.h"

#include <imgui.h>

#include <string>

#include "base/text/text_lookup.h"
#include "app/app.h"
#include "panels/panel_list.h"
#include "ui/colours.h"

namespace orvane::ui {

void draw_panel_column(App& app) {
    const auto& panels = column_panels();
    ImGui::BeginChild("##panel_column", ImVec2(0.f, 0.f), false);
    // Panels and groups are paired by index, so both lists must keep the same order; the loop ends
    // with the shorter one.
    for (size_t g = 0; g < panels.size() && g < kColumnPanelGroups.size(); ++g) {
        if (!app.layout.groups_shown[kColumnPanelGroups[g]]) continue;
        const std::string title(panels[g]->title());
        ImGui::PushStyleColor(ImGuiCol_ChildBg, rgb_hex(0x0B0B0B));
        // The untranslated title serves as the id, so it stays the same across languages and two
        // panels must not share one.
        ImGui::BeginChild(title.c_str(), ImVec2(0.f, 24.f), false, ImGuiWindowFlags_NoScrollbar);
        ImGui::SetCursorPos(ImVec2(10.f, 4.f));
        ImGui::TextUnformatted(translate(title).c_str());
        ImGui::EndChild();
        ImGui::PopStyleColor();
        ImGui::Indent(10.f);
        panels[g]->draw(app);
        ImGui::Unindent(10.f);
    }
    ImGui::EndChild();
}

}  // namespace orvane::ui
