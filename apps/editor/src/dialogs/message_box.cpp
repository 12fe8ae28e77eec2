#include "dialogs/message_box.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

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

// The tallest the text may stand in a window of this height: what the band, the insets,
// the gap and the button leave, at most kMessageMaxTextHeight.
float message_text_limit(float window_height) {
    const float frame = look::kBandHeight + 2.f * look::kBodyInset + look::kAnswerGap + look::kButtonHeight +
                        2.f * look::kMessageScreenMargin;
    return std::clamp(window_height - frame, look::kMessageMinTextHeight, look::kMessageMaxTextHeight);
}

struct TextLine {
    size_t begin, end;
};

// The lines of the text as the wrap within `width` breaks them, as the toolkit breaks a
// wrapped text: at line breaks, then where a line is full, the blanks after a wrap
// skipped; a word wider than the line is cut.
std::vector<TextLine> wrapped_lines(std::string_view text, float width) {
    ImFont* font = ImGui::GetFont();
    const float scale = ImGui::GetFontSize() / font->FontSize;
    const char* const first = text.data();
    const char* const last = first + text.size();
    std::vector<TextLine> lines;
    const char* s = first;
    while (s < last) {
        const void* newline = std::memchr(s, '\n', size_t(last - s));
        const char* paragraph_end = newline ? static_cast<const char*>(newline) : last;
        if (s == paragraph_end) lines.push_back({size_t(s - first), size_t(s - first)});
        while (s < paragraph_end) {
            const char* eol = font->CalcWordWrapPositionA(scale, s, paragraph_end, width);
            if (eol <= s) {
                unsigned int c = 0;
                eol = s + std::max(1, ImTextCharFromUtf8(&c, s, paragraph_end));
            }
            lines.push_back({size_t(s - first), size_t(eol - first)});
            s = eol;
            while (s < paragraph_end && (*s == ' ' || *s == '\t')) ++s;
        }
        s = paragraph_end < last ? paragraph_end + 1 : last;
    }
    return lines;
}

// The text wrapped within the message's width; a text taller than the limit scrolls in
// a box of that height, so that the box and its OK button stay on screen. Only the lines
// in view are drawn: a long text's glyphs would overflow a frame's draw list.
void draw_message_text(std::string_view text) {
    ImGui::PushStyleColor(ImGuiCol_Text, ui::rgb_hex(look::kMessageText));
    const float height = ImGui::CalcTextSize(text.data(), text.data() + text.size(), false, look::kMessageWrap).y;
    const float limit = message_text_limit(ImGui::GetMainViewport()->Size.y);
    if (height <= limit) {
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + look::kMessageWrap);
        ImGui::TextUnformatted(text.data(), text.data() + text.size());
        ImGui::PopTextWrapPos();
    } else {
        const std::vector<TextLine> lines = wrapped_lines(text, look::kMessageWrap);
        const float width = look::kMessageWrap + ImGui::GetStyle().ScrollbarSize;
        ImGui::BeginChild("##message text", ImVec2(width, limit), false);
        ImGuiListClipper clipper;
        clipper.Begin(int(lines.size()), ImGui::GetTextLineHeightWithSpacing());
        while (clipper.Step())
            for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i)
                ImGui::TextUnformatted(text.data() + lines[size_t(i)].begin, text.data() + lines[size_t(i)].end);
        clipper.End();
        ImGui::EndChild();
    }
    ImGui::PopStyleColor();
}

}  // namespace

bool show_message_box(std::string_view text, bool keys_count) {
    bool clicked = false;
    dialog_window(kProductTitle, [&] {
        draw_message_text(text);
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
