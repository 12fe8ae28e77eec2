/*
 * Draws the pattern library as a scrolling grid above a row of command buttons. It takes one
 * snapshot per frame, so the hint, the grid and the export button's state agree with each other.
 * Clicks go to the app's pending commands through draw_command_buttons.
 */
#include "panels/patterns_panel.h"

#include <imgui.h>

#include <string_view>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "panels/color_group_rows.h"
#include "panels/dock_metrics.h"
#include "panels/pattern_tiles.h"
#include "ui/colours.h"

namespace orvane {

namespace {

constexpr float kGridMaxHeight = 150.f;

constexpr CommandButton kPatternsRow[] = {
    {"Define Pattern…", "edit.define_pattern"},
    {"Import Patterns…", "panel.patterns.import"},
    {"Export Selected Patterns…", "panel.patterns.export"},
};

}  // namespace

void PatternsPanel::draw(App& app) {
    const std::vector<Pattern> patterns = pattern_library_snapshot();
    if (patterns.empty()) {
        ImGui::PushStyleColor(ImGuiCol_Text, ui::rgb_hex(kDimmedText));
        ImGui::TextWrapped("%s", translate("No patterns: select an area and use Define Pattern").c_str());
        ImGui::PopStyleColor();
    }
    // Rounds up at five tiles a row, each 48 px with its gap: 11 patterns give 3 rows and 144 px,
    // 16 give 192, cut to 150 and scrolled. An empty library keeps one row's height.
    const float rows = float((patterns.size() + 4) / 5);
    ImGui::BeginChild("##pattern grid", ImVec2(0.f, std::min(kGridMaxHeight, std::max(rows, 1.f) * 48.f)), false);
    draw_pattern_grid(app, patterns);
    ImGui::EndChild();
    const bool has_document = !app.docs.documents.empty(), has_patterns = !patterns.empty();
    draw_command_buttons(
        kPatternsRow,
        [&](const CommandButton& b) {
            const std::string_view id = b.id;
            if (id == "edit.define_pattern") return has_document;
            if (id == "panel.patterns.export") return has_patterns;
            return true;
        },
        app.input.pending_commands);
}

}  // namespace orvane
