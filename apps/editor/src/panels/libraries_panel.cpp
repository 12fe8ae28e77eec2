/*
 * Centres one translated line in dimmed ink across the width the panel has left, and notes the
 * rectangle of the text.
 */
#include "panels/libraries_panel.h"

#include <imgui.h>

#include <algorithm>
#include <string>

#include "base/text/text_lookup.h"
#include "panels/dock_metrics.h"
#include "ui/colours.h"
#include "ui/control_rects.h"

namespace orvane {

namespace {
constexpr float kGap = 24.f;  // above and below the line
}  // namespace

void LibrariesPanel::draw(App&) {
    const std::string text = translate("Coming soon");
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // At least 1 px, so that a panel squeezed to nothing does not pass a zero or negative width on
    // to the layout.
    const float width = std::max(ImGui::GetContentRegionAvail().x, 1.f);
    const ImVec2 size = ImGui::CalcTextSize(text.c_str());
    ImGui::Dummy(ImVec2(width, kGap + size.y + kGap));
    // In 200 px of room a text 80 px wide starts 60 px in; one wider than the room gets a negative
    // offset and sticks out equally at both ends.
    const ImVec2 line(at.x + (width - size.x) * 0.5f, at.y + kGap);
    ImGui::GetWindowDrawList()->AddText(line, ImGui::GetColorU32(ui::rgb_hex(kDimmedText)), text.c_str());
    note_control_rect("libraries.coming_soon", {line.x, line.y, line.x + size.x, line.y + size.y});
}

}  // namespace orvane
