/*
 * Draws the panel of saved text styles, one class serving both the character and the paragraph
 * kind. The kind picks the settings list, the wording and the prefix of the command ids. Clicks
 * change nothing here: they queue a command such as "type.style.character.1" in the app's input,
 * and the same id names the control's rectangle.
 */
#include "panels/text_styles_panel.h"

#include <imgui.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "ui/control_rects.h"

namespace orvane {

namespace {

constexpr float kSeparatorSpacing = 6.f;

// The buttons under the list: "+" always, "Delete" only while the list holds a style.
void draw_text_style_buttons(App& app, TextStyleKind kind, const std::vector<TextStyle>& list) {
    // This prefix must match the one the rows use in draw(), as both come from
    // text_style_kind_name.
    const std::string prefix = std::string("type.style.") + text_style_kind_name(kind);
    if (ImGui::Button("+##new_style")) app.input.pending_commands.push_back(prefix + ".new");
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("%s", translate(kind == TextStyleKind::Character ? "Create new Character Style"
                                                                            : "Create new Paragraph Style")
                                    .c_str());
    note_control_rect(prefix + ".new");
    ImGui::SameLine();
    // A disabled button never reports a click, so an empty list cannot queue the delete command.
    // That command carries no index, unlike those of the rows.
    ImGui::BeginDisabled(list.empty());
    if (ImGui::Button((translate("Delete") + "##delete_style").c_str())) app.input.pending_commands.push_back(prefix + ".delete");
    ImGui::EndDisabled();
    note_control_rect(prefix + ".delete");
}

}  // namespace

const char* text_style_kind_name(TextStyleKind kind) {
    return kind == TextStyleKind::Character ? "character" : "paragraph";
}

std::string_view TextStylesPanel::id() const {
    return kind_ == TextStyleKind::Character ? "character_styles" : "paragraph_styles";
}

std::string_view TextStylesPanel::title() const {
    return kind_ == TextStyleKind::Character ? "Character Styles" : "Paragraph Styles";
}

// Rows are numbered from zero in list order, and that number ends the command: the second
// paragraph style queues "type.style.paragraph.1". The reset row above them stands outside this
// numbering.
void TextStylesPanel::draw(App& app) {
    // The list as it stands when the panel starts to draw: a click changes it only
    // through its command, after the frame.
    const std::vector<TextStyle> list =
        kind_ == TextStyleKind::Character ? app.run.settings.character_styles : app.run.settings.paragraph_styles;
    const std::string prefix = std::string("type.style.") + text_style_kind_name(kind_);
    const char* first = kind_ == TextStyleKind::Character ? "None" : "Basic Paragraph";
    if (ImGui::Selectable((translate(first) + "##style_reset").c_str(), false))
        app.input.pending_commands.push_back(prefix + ".reset");
    note_control_rect(prefix + ".reset");
    for (size_t i = 0; i < list.size(); ++i) {
        // The index keeps the ids of two rows with the same text apart; without it ImGui would
        // take them for one control.
        ImGui::PushID(int(i));
        if (ImGui::Selectable((text_style_row(list[i], kind_) + "##style").c_str(), false))
            app.input.pending_commands.push_back(prefix + "." + std::to_string(i));
        note_control_rect(prefix + "." + std::to_string(i));
        ImGui::PopID();
    }
    // Half the spacing goes above the line and half below, 3 px each.
    ImGui::Dummy(ImVec2(0.f, kSeparatorSpacing * 0.5f));
    ImGui::Separator();
    ImGui::Dummy(ImVec2(0.f, kSeparatorSpacing * 0.5f));
    draw_text_style_buttons(app, kind_, list);
}

}  // namespace orvane
