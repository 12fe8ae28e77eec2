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
        dialog_spinner();
        ImGui::SameLine();
        ImGui::AlignTextToFramePadding();
        ImGui::PushStyleColor(ImGuiCol_Text, ui::rgb_hex(look::kMessageText));
        ImGui::TextUnformatted(text.data(), text.data() + text.size());
        ImGui::PopStyleColor();
    });
}

}  // namespace orvane
