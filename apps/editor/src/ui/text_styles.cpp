/*
 * Submits text at the cursor in two styles. Strong text changes the font around an ordinary text
 * item, while small text keeps the current font, reserves a box with an empty item and paints into
 * it at a reduced size.
 */
#include "ui/text_styles.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>

#include "ui/fonts.h"

namespace orvane::ui {

float small_text_size() {
    const ImFont* body = ImGui::GetIO().FontDefault ? ImGui::GetIO().FontDefault : ImGui::GetFont();
    return body->FontSize * kSmallToBodyText;
}

void strong_text(std::string_view text) {
    ImFont* bold = bold_font();
    // Without a bold face the text stays in the current font; the pop has the same test, which
    // keeps the font stack balanced.
    if (bold) ImGui::PushFont(bold);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    if (bold) ImGui::PopFont();
}

void small_text(std::string_view text) {
    ImFont* font = ImGui::GetFont();
    const float px = small_text_size();
    // Read before the Dummy moves the cursor on, as the text is painted afterwards.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // At least 1, because a wrap width of 0 means no wrapping to the toolkit.
    const float wrap = std::max(1.f, ImGui::GetContentRegionAvail().x);
    const char* end = text.data() + text.size();
    const ImVec2 size = font->CalcTextSizeA(px, FLT_MAX, wrap, text.data(), end);
    // The item is the text's own box, so the next line follows the small line's height.
    ImGui::Dummy(ImVec2(std::max(1.f, size.x), std::max(px, size.y)));
    ImGui::GetWindowDrawList()->AddText(font, px, at, ImGui::GetColorU32(ImGuiCol_Text), text.data(), end,
                                        wrap);
}

}  // namespace orvane::ui
