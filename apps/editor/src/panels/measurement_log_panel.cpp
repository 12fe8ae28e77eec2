/*
 * Draws the log in app.tool_input as small text rows, or a hint while it is empty, with the two
 * buttons below. The buttons work on the same list: one empties it directly, the other only queues
 * a command, so a new row appears once that command has run.
 */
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
#include "ui/control_rects.h"

namespace orvane {

namespace {

constexpr float kLineSize = 11.f, kButtonGap = 6.f;

}  // namespace

void MeasurementLogPanel::draw(App& app) {
    ImGui::BeginGroup();
    std::vector<std::string>& log = app.tool_input.measurements;
    if (log.empty()) {
        draw_panel_note("Measure with the Ruler tool (I), then Record Measurements");
    } else {
        ImDrawList* dl = ImGui::GetWindowDrawList();
        const ImU32 ink = ImGui::GetColorU32(ui::rgb_hex(kNormalText));
        for (const std::string& line : log) {
            // AddText leaves the cursor where it is; the Dummy of the same size then moves it on,
            // so that the next row lands below and the group grows with the text.
            dl->AddText(ImGui::GetFont(), kLineSize, ImGui::GetCursorScreenPos(), ink, line.c_str());
            ImGui::Dummy(ImVec2(ImGui::GetFont()->CalcTextSizeA(kLineSize, FLT_MAX, 0.f, line.c_str()).x, kLineSize));
        }
    }
    ImGui::Dummy(ImVec2(0.f, kButtonGap));
    // Comes after the loop over the rows, because Clear empties the very list the loop walks.
    draw_measurement_log_buttons(app);
    ImGui::EndGroup();
}

void draw_measurement_log_buttons(App& app) {
    // The ruler's line is recorded by the command, so that a key or an action step does the same.
    const DocView* view = app.active_view();
    const bool has_line = view && view->measure;
    ImGui::BeginDisabled(!has_line);
    // The part after ## is not shown but counts towards the button's id.
    if (ImGui::Button((translate("Record Measurements") + "##ruler.record").c_str()) && has_line)
        app.input.pending_commands.emplace_back("ruler.record");
    ImGui::EndDisabled();
    note_control_rect("measurement_log.record");
    ImGui::SameLine();
    // Stays enabled with an empty log, where a click changes nothing.
    if (ImGui::Button((translate("Clear") + "##measurements.clear").c_str())) app.tool_input.measurements.clear();
    note_control_rect("measurement_log.clear");
}

}  // namespace orvane
