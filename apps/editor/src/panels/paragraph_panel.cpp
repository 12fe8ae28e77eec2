/*
 * Draws the paragraph settings from a copy of the current text's values and queues a command for
 * each change instead of writing to the text. The alignment and justification buttons come first,
 * then a two-column table of number fields driven by kFields. The copy is taken once per draw, so
 * a click shows in the buttons on a later draw at the earliest.
 */
#include "panels/paragraph_panel.h"

#include <imgui.h>

#include <array>

#include "app/app.h"
#include "panels/current_text.h"
#include "panels/type_panel_controls.h"
#include "ui/type_icons.h"

namespace orvane {

namespace {

// Buttons 2 px apart, 6 px between the alignment and the justification ones.
constexpr float kButtonGap = 2.f, kGroupGap = 6.f, kButtonWidth = 26.f;
constexpr std::array<const char*, 3> kAlignTips = {"Left align text", "Center text", "Right align text"};
constexpr std::array<const char*, 4> kJustifyTips = {"Justify last left", "Justify last centered",
                                                     "Justify last right", "Justify all"};

// `field` serves twice, as the end of the control's id and as the field name in the command;
// `member` says where the shown value is read from.
struct ParagraphField {
    const char* field;
    const char* label;
    float TextMeta::*member;
};
constexpr std::array<ParagraphField, 5> kFields = {{
    {"indent_left", "Indent left margin", &TextMeta::indent_left},
    {"indent_right", "Indent right margin", &TextMeta::indent_right},
    {"indent_first", "Indent first line", &TextMeta::indent_first},
    {"space_before", "Add space before paragraph", &TextMeta::space_before},
    {"space_after", "Add space after paragraph", &TextMeta::space_after},
}};

}  // namespace

void ParagraphPanel::draw(App& app) {
    const TextMeta text = current_text_meta(app);
    auto& commands = app.input.pending_commands;
    // Align values 0 to 2 are left, centre and right. One counts as active only while justify is
    // 0, since a justified text activates a button of the next group instead.
    for (uint8_t a = 0; a < 3; ++a) {
        if (a) ImGui::SameLine(0.f, kButtonGap);
        const auto paint = [a](ImDrawList& d, ImVec2 lo, ImVec2 hi, ImU32 c) { paint_align_icon(d, lo, hi, a, c); };
        if (type_icon_button("paragraph.align." + std::to_string(a), kAlignTips[a], text.justify == 0 && text.align == a, paint))
            commands.push_back(text_field_command("paragraph_align", a));
    }
    for (uint8_t j = 1; j <= 4; ++j) {
        if (ImGui::GetContentRegionAvail().x > kButtonWidth) ImGui::SameLine(0.f, j == 1 ? kGroupGap : kButtonGap);
        const auto paint = [j](ImDrawList& d, ImVec2 lo, ImVec2 hi, ImU32 c) { paint_justify_icon(d, lo, hi, j, c); };
        // justify runs from 1 to 4 here because 0 means not justified; hence the tip index j - 1,
        // so 4 gives "Justify all".
        if (type_icon_button("paragraph.justify." + std::to_string(j), kJustifyTips[j - 1], text.justify == j, paint))
            commands.push_back(text_field_command("justify", j));
    }
    ImGui::Dummy(ImVec2(0.f, 6.f));
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(3.f, 3.f));
    if (ImGui::BeginTable("##paragraph_fields", 2)) {
        for (const ParagraphField& f : kFields) {
            // A local copy for the control to edit; a new value leaves only through the command.
            float value = text.*f.member;
            const FieldChange change =
                labeled_number_field(std::string("paragraph.") + f.field, f.label, value, -1296, 1296, "%.0f pt", drag_);
            // A finished edit is always sent. Intermediate values are sent only while app.type is
            // open; otherwise just the final one counts.
            if (change == FieldChange::Final || (change == FieldChange::Live && app.type.open()))
                commands.push_back(text_field_command(f.field, value));
        }
        ImGui::EndTable();
    }
    // Popped outside the `if`, since the push happened whether or not the table began.
    ImGui::PopStyleVar();
}

}  // namespace orvane
