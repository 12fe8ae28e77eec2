/*
 * Draws the note straight into the window's draw list, then measures it and reserves that area.
 */
#include "panels/panel_note.h"

#include <imgui.h>

#include <cfloat>
#include <string>

#include "base/text/text_lookup.h"
#include "ui/control_rects.h"

namespace orvane {

namespace {

constexpr float kNoteSize = 10.5f;
constexpr ImU32 kNote = IM_COL32(0x6E, 0x6E, 0x6E, 255);

}  // namespace

void draw_panel_note(const char* english, const char* name) {
    const std::string text = translate(english);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float wrap = ImGui::GetContentRegionAvail().x;
    ImGui::GetWindowDrawList()->AddText(ImGui::GetFont(), kNoteSize, at, kNote, text.c_str(), nullptr, wrap);
    // Measured with the same size and wrap width as drawn, so the reserved height fits the wrapped
    // lines; AddText() itself does not move the cursor.
    const ImVec2 ext = ImGui::GetFont()->CalcTextSizeA(kNoteSize, FLT_MAX, wrap, text.c_str());
    ImGui::Dummy(ImVec2(wrap, ext.y));
    if (name) note_control_rect(name);
}

}  // namespace orvane
