/*
 * Keeps the language picked in the combo in the dialog's own choices_ and applies it in commit().
 * draw() offers the entries of kLanguages and writes the picked code into choices_. commit()
 * switches the interface language first, then stores the code, saves the settings and rebuilds the
 * menu.
 */
#include "dialogs/preferences_dialog.h"
#include "dialogs/dialog_controls.h"

#include <imgui.h>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "ui/text_styles.h"
#include "ui/toolkit_label.h"

namespace orvane {

namespace {

constexpr float kSettingsMinWidth = 260.f;
constexpr float kHeadingGap = 6.f;

struct LanguageChoice {
    const char* code;
    const char* name;  // as written in either language
};
// The name is spelled as escaped UTF-8 bytes. A hex escape runs on through following hex digits,
// so a digit or a letter from a to f must not stand directly after one; here "n" and "t" end them.
constexpr LanguageChoice kLanguages[] = {{"en", "English"}, {"vi", "Ti\xE1\xBA\xBFng Vi\xE1\xBB\x87t"}};

// The name of `code`, or the code itself when the list has no such language.
std::string language_name(const std::string& code) {
    for (const LanguageChoice& l : kLanguages)
        if (code == l.code) return l.name;
    return code;
}

}  // namespace

JsonValue PreferencesDialog::snapshot_values() const {
    JsonValue::Object o;
    o.emplace_back("lang", JsonValue::string(choices_.lang));
    return JsonValue::object(std::move(o));
}

std::string PreferencesDialog::title() const { return translate("Preferences"); }

DialogAnswer PreferencesDialog::draw(App&) {
    return fields_and_ok_column([&] {
        ImGui::Dummy(ImVec2(kSettingsMinWidth, 0.f));
        ui::strong_text(translate("Interface"));
        ImGui::Dummy(ImVec2(0.f, kHeadingGap));
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted(translate("UI Language:").c_str());
        ImGui::SameLine();
        if (ImGui::BeginCombo("##lang", shown_label_text(language_name(choices_.lang)).c_str())) {
            for (const LanguageChoice& l : kLanguages)
                if (ImGui::Selectable((std::string(l.name) + "##lang_" + l.code).c_str(), choices_.lang == l.code))
                    choices_.lang = l.code;
            ImGui::EndCombo();
        }
    });
}

void PreferencesDialog::commit(App& app) {
    // An unknown code changes nothing of the language in force.
    if (parse_language_code(choices_.lang)) set_ui_language(choices_.lang);
    // An unknown code is stored as it stands; language_name() would show that bare code in the
    // combo.
    app.run.settings.lang = choices_.lang;
    app.save_settings_unless_frozen();
    app.rebuild_app_menu();
}

}  // namespace orvane
