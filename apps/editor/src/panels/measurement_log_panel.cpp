#include "panels/measurement_log_panel.h"

#include <imgui.h>

#include <cfloat>
#include <string>
#include <vector>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "panels/dock_metrics.h"
#include "panels/panel_note.h"
#include "ui/colours.h"

namespace orvane {

namespace {

constexpr float kInset = 8.f, kLineSize = 11.f, kButtonGap = 6.f;

}  // namespace

void MeasurementLogPanel::draw(App& app) {
    ImGui::SetCursorPos(ImVec2(ImGui::GetCursorPosX() + kInset, ImGui::GetCursorPosY() + kInset));
    ImGui::BeginGroup();
    std::vector<std::string>& log = app.tool_input.measurements;
    if (log.empty()) {
        draw_panel_note("Measure with the Ruler tool (I), then Record Measurements");
    } else {
        ImDrawList* dl = ImGui::GetWindowDrawList();
        const ImU32 ink = ImGui::GetColorU32(ui::rgb_hex(kNormalText));
        for (const std::string& line : log) {
            dl->AddText(ImGui::GetFont(), kLineSize, ImGui::GetCursorScreenPos(), ink, line.c_str());
            ImGui::Dummy(ImVec2(ImGui::GetFont()->CalcTextSizeA(kLineSize, FLT_MAX, 0.f, line.c_str()).x, kLineSize));
        }
    }
    ImGui::Dummy(ImVec2(0.f, kButtonGap));
    // The ruler's line is recorded by the command, so that a key or an action step does the same.
    if (ImGui::Button((translate("Record Measurements") + "##ruler.record").c_str()))
        app.input.pending_commands.emplace_back("ruler.record");
    ImGui::SameLine();
    if (ImGui::Button((translate("Clear") + "##measurements.clear").c_str())) log.clear();
    ImGui::EndGroup();
}

}  // namespace orvane
