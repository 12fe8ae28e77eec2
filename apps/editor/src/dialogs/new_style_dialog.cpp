/*
 * Asks for a style's name and which parts it includes, then has a maker build the style's JSON and
 * appends it to the saved styles. The two check boxes start from values kept in app.dialogs, and
 * commit writes them back before anything can end it early, so they carry over to the next opening
 * even when no style is made.
 */
#include "dialogs/new_style_dialog.h"
#include "dialogs/focused_text_field.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_widgets.h"

#include <imgui.h>

#include <algorithm>
#include <memory>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "base/utf8.h"

namespace orvane {

JsonValue NewStyleDialog::snapshot_values() const {
    JsonValue::Object o;
    o.emplace_back("name", JsonValue::string(state_.name));
    o.emplace_back("include_effects", JsonValue::boolean(state_.include_effects));
    o.emplace_back("include_blending", JsonValue::boolean(state_.include_blending));
    return JsonValue::object(std::move(o));
}

std::string NewStyleDialog::title() const { return translate("New Style"); }

DialogAnswer NewStyleDialog::draw(App&) {
    return fields_and_ok_column([&] {
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted((translate("Name") + ":").c_str());
        ImGui::SameLine();
        focused_text_field("new_style_name", state_.name, 220.f, state_.name_focused);
        ImGui::Dummy(ImVec2(0.f, 4.f));
        // The toolkit's own check boxes here, in the dialog look.
        ImGui::Checkbox((translate("Include Layer Effects") + "##include effects").c_str(), &state_.include_effects);
        ImGui::Checkbox((translate("Include Layer Blending Options") + "##include blending").c_str(),
                        &state_.include_blending);
    });
}

void NewStyleDialog::commit(App& app) {
    app.dialogs.new_style_include_effects = state_.include_effects;
    app.dialogs.new_style_include_blending = state_.include_blending;
    // Without a maker nothing is built, but the check boxes are already remembered.
    if (!maker_) return;
    auto made = maker_(app, state_.include_effects, state_.include_blending);
    // Only a string result is saved; any other leaves the list as it was. The name is trimmed
    // here, so the snapshot still shows it as typed.
    if (auto* json = std::get_if<std::string>(&made)) save_new_style(app, std::string(trim_white_space(state_.name)), std::move(*json));
}

void open_new_style_dialog(App& app, NewStyleMaker maker) {
    NewStyleState state;
    // The number is the count of saved styles plus one: with 3 saved, "Style 4" is proposed. It is
    // not checked against the names in use.
    state.name = translate("Style") + " " + std::to_string(app.run.settings.imported_styles.size() + 1);
    state.include_effects = app.dialogs.new_style_include_effects;
    state.include_blending = app.dialogs.new_style_include_blending;
    app.dialogs.open(std::make_unique<NewStyleDialog>(std::move(state), std::move(maker)));
}

// Takes the JSON by value and moves it into the list, while the name is copied.
void save_new_style(App& app, const std::string& name, std::string style_json) {
    // Appended: two saved styles may share a name.
    app.run.settings.imported_styles.emplace_back(name, std::move(style_json));
    app.save_settings_unless_frozen();
}

}  // namespace orvane
