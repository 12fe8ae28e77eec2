/*
 * Draws the about box as a fixed-width column of centred lines above an OK button, and reports
 * whether it was dismissed. Each line is measured first and the cursor then placed from the
 * column's left edge, so the font, scale and spacing in force at the moment of the call decide
 * where it lands.
 */
#include "dialogs/about_dialog.h"

#include <imgui.h>

#include <algorithm>
#include <string>

#include "base/text/text_lookup.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_look.h"
#include "platform/build_info.h"
#include "ui/colours.h"
#include "ui/fonts.h"

namespace orvane {

namespace {

namespace look = dialog_look;

// One item centred in the 300-px column that starts at `left`.
void centred_at(float left, float width) {
    // An item wider than the column starts at its left edge instead of moving further left.
    ImGui::SetCursorPosX(left + std::max(0.f, (look::kAboutWidth - width) * 0.5f));
}

void centred_text(float left, const std::string& text, uint32_t colour) {
    centred_at(left, ImGui::CalcTextSize(text.c_str()).x);
    ImGui::PushStyleColor(ImGuiCol_Text, ui::rgb_hex(colour));
    ImGui::TextUnformatted(text.c_str());
    ImGui::PopStyleColor();
}

}  // namespace

std::string about_version_line() {
    return translate("Version") + " " + kVersionText + " (build " + kBuildNumber + ")";
}

std::string AboutDialog::title() const { return translate("About Orvane"); }

DialogAnswer AboutDialog::draw(App&) {
    // Read before any item is laid out, since the centring sets absolute positions from it.
    const float left = ImGui::GetCursorPosX();
    ImGui::Dummy(ImVec2(look::kAboutWidth, look::kAboutTopGap));
    // The product's name is not translated.
    ImFont* bold = ui::bold_font() ? ui::bold_font() : ImGui::GetFont();
    ImGui::PushFont(bold);
    // The body text is 12.5 px in the font's own scale.
    ImGui::SetWindowFontScale(look::kAboutNameSize / 12.5f);
    centred_text(left, "Orvane", look::kAboutName);
    // The scale stays on the window until it is set again; without this the lines below would be
    // enlarged too.
    ImGui::SetWindowFontScale(1.f);
    ImGui::PopFont();
    centred_text(left, about_version_line(), look::kBodyText);
    ImGui::Dummy(ImVec2(0.f, look::kAboutEngineGap));
    const std::string engine = translate("The orvane-core engine in a Dear ImGui shell.");
    const std::string shared = translate("Shared engine for macOS and Windows.");
    // One label of two lines: each line centred, the second a line height below the first.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 0.f));
    centred_text(left, engine, look::kAboutEngine);
    // The zero spacing applies to the gap after the first line only, so it ends before the second
    // is drawn.
    ImGui::PopStyleVar();
    centred_text(left, shared, look::kAboutEngine);
    ImGui::Dummy(ImVec2(0.f, look::kAnswerGap));
    const std::string ok = translate("OK");
    // This width has to agree with the one dialog_button gives the button, or it sits off centre.
    centred_at(left, std::max(ImGui::CalcTextSize(ok.c_str()).x + look::kButtonLabelPadding, look::kButtonMinWidth));
    const bool clicked = dialog_button(true, ok).clicked;
    const bool key = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), true) ||
                     ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter), true) ||
                     ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), true);
    // Escape answers Commit as well; this dialog has no cancelling answer.
    return clicked || key ? DialogAnswer::Commit : DialogAnswer::Open;
}

}  // namespace orvane
