#include "dialogs/dialog_grid.h"

#include <imgui.h>


namespace orvane {

bool begin_dialog_grid(const char* id, float column_gap, float row_gap) {
    // Each cell's padding is half the gap on either side of it.
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(column_gap / 2.f, row_gap / 2.f));
    const bool open = ImGui::BeginTable(id, 2, ImGuiTableFlags_SizingFixedFit);
    if (!open) ImGui::PopStyleVar();
    return open;
}

void end_dialog_grid() {
    ImGui::EndTable();
    ImGui::PopStyleVar();
}

void dialog_grid_row(std::string_view label) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    if (!label.empty()) {
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted(label.data(), label.data() + label.size());
    }
    ImGui::TableNextColumn();
}

}  // namespace orvane
