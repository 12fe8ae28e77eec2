#include "dialogs/preferences_dialog.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_widgets.h"

#include <imgui.h>

#include "app/app.h"
#include "base/text/text_lookup.h"

namespace orvane {

JsonValue PreferencesDialog::snapshot_values() const {
    JsonValue::Object o;
    o.emplace_back("check_updates", JsonValue::boolean(choices_.check_updates));
    o.emplace_back("lang", JsonValue::string(choices_.lang));
    return JsonValue::object(std::move(o));
}

std::string PreferencesDialog::title() const { return translate("Preferences"); }

DialogAnswer PreferencesDialog::draw(App&) {
    return fields_and_ok_column([&] {
        ImGui::TextUnformatted(translate("Language:").c_str());
        ImGui::SameLine();
        if (ImGui::RadioButton("English##lang_en", choices_.lang == "en")) choices_.lang = "en";
        ImGui::SameLine();
        if (ImGui::RadioButton("Tiếng Việt##lang_vi", choices_.lang == "vi")) choices_.lang = "vi";
        dialog_checkbox(choices_.check_updates, translate("Check for updates when Orvane starts"));
    });
}

void PreferencesDialog::commit(App& app) {
    // An unknown code changes nothing of the language in force.
    if (parse_language_code(choices_.lang)) set_ui_language(choices_.lang);
    app.run.settings.lang = choices_.lang;
    app.run.settings.check_updates = choices_.check_updates;
    app.save_settings_unless_frozen();
    app.rebuild_app_menu();
}

}  // namespace orvane
