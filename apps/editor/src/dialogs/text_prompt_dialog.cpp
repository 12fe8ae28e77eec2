#include "dialogs/text_prompt_dialog.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_widgets.h"

#include <imgui.h>

#include <cstdio>

#include "base/text/text_lookup.h"

namespace orvane {

JsonValue TextPromptDialog::snapshot_values() const {
    JsonValue::Object o;
    o.emplace_back("text", JsonValue::string(prompt_.text));
    if (!prompt_.second_label.empty()) o.emplace_back("replacement", JsonValue::string(prompt_.replacement));
    return JsonValue::object(std::move(o));
}

std::string TextPromptDialog::title() const { return prompt_.title; }

DialogAnswer TextPromptDialog::draw(App&) {
    return fields_and_ok_column([&] {
        char buffer[512];
        std::snprintf(buffer, sizeof buffer, "%s", prompt_.text.c_str());
        if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
        if (ImGui::InputText((prompt_.label + "##text").c_str(), buffer, sizeof buffer, ImGuiInputTextFlags_AutoSelectAll))
            prompt_.text = buffer;
        if (!prompt_.second_label.empty()) {
            std::snprintf(buffer, sizeof buffer, "%s", prompt_.replacement.c_str());
            if (ImGui::InputText((prompt_.second_label + "##replacement").c_str(), buffer, sizeof buffer))
                prompt_.replacement = buffer;
        }
    });
}

void TextPromptDialog::commit(App& app) {
    if (prompt_.confirmed_with_replacement) prompt_.confirmed_with_replacement(app, prompt_.text, prompt_.replacement);
    else if (prompt_.confirmed) prompt_.confirmed(app, prompt_.text);
}

}  // namespace orvane
