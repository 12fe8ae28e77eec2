#include "dialogs/message_box.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "base/text/text_lookup.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_look.h"
#include "dialogs/dialog_window.h"
#include "ui/colours.h"

namespace orvane {

namespace {

namespace look = dialog_look;

bool enter_or_escape() {
    return ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), true) ||
           ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter), true) ||
           ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), true);
}

// A ring of twelve dots, the brightest turning with the clock, one control high.
void spinner() {
    const float h = ImGui::GetFrameHeight();
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(h, h));
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImVec2 centre(at.x + h * 0.5f, at.y + h * 0.5f);
    const float radius = h * 0.35f;
    const int lead = int(std::fmod(ImGui::GetTime() * 12.0, 12.0));
    ImVec4 c = ui::rgb_hex(look::kSpinner);
    for (int i = 0; i < 12; ++i) {
        const float a = float(i) * 6.2831853f / 12.f;
        c.w = 0.25f + 0.75f * float((i - lead + 12) % 12) / 11.f;
        dl->AddCircleFilled(ImVec2(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)), h * 0.07f,
                            ImGui::ColorConvertFloat4ToU32(c));
    }
}

}  // namespace

bool show_message_box(std::string_view text, bool keys_count) {
    bool clicked = false;
    dialog_window(kProductTitle, [&] {
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + look::kMessageWrap);
        ImGui::PushStyleColor(ImGuiCol_Text, ui::rgb_hex(look::kMessageText));
        ImGui::TextUnformatted(text.data(), text.data() + text.size());
        ImGui::PopStyleColor();
        ImGui::PopTextWrapPos();
        const float text_right = ImGui::GetItemRectMax().x;
        ImGui::Dummy(ImVec2(0.f, look::kAnswerGap));
        // The row runs right to left: OK at its right edge, which is the text's when the
        // text is the wider.
        const std::string ok = translate("OK");
        const float button = std::max(ImGui::CalcTextSize(ok.c_str()).x + look::kButtonLabelPadding, look::kButtonMinWidth);
        const ImVec2 row = ImGui::GetCursorScreenPos();
        ImGui::SetCursorScreenPos(ImVec2(std::max(row.x, text_right - button), row.y));
        clicked = dialog_button(true, ok).clicked;
    });
    return clicked || (keys_count && enter_or_escape());
}

void show_file_progress_dialog(std::string_view text) {
    dialog_window(kProductTitle, [&] {
        spinner();
        ImGui::SameLine();
        ImGui::AlignTextToFramePadding();
        ImGui::PushStyleColor(ImGuiCol_Text, ui::rgb_hex(look::kMessageText));
        ImGui::TextUnformatted(text.data(), text.data() + text.size());
        ImGui::PopStyleColor();
    });
}

}  // namespace orvane
