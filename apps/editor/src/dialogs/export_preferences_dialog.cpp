/*
 * Lets the body edit `choices_` and copies it into the running settings only on commit, so a
 * cancelled dialog leaves them as they were.
 */
#include "dialogs/export_preferences_dialog.h"

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "dialogs/export_preferences_body.h"

namespace orvane {

JsonValue ExportPreferencesDialog::snapshot_values() const {
    const auto number = [](uint64_t v) { return JsonValue::number(JsonNumber::from_i64(int64_t(v))); };
    JsonValue::Object o;
    o.emplace_back("format", number(choices_.format));
    // Given beside the raw number, because the two can differ in range: a stored 7 is reported as
    // 7 with the name "GIF".
    o.emplace_back("format_name", JsonValue::string(std::string(quick_export_format_name(choices_.format))));
    o.emplace_back("transparency", JsonValue::boolean(choices_.transparency));
    o.emplace_back("quality", number(choices_.quality));
    o.emplace_back("location", number(choices_.location));
    return JsonValue::object(std::move(o));
}

std::string ExportPreferencesDialog::title() const {
    return translate("Preferences") + " \xE2\x80\x94 " + translate("Export");
}

DialogAnswer ExportPreferencesDialog::draw(App&) { return draw_export_preferences_body(choices_); }

void ExportPreferencesDialog::commit(App& app) {
    // Must come before the save, which would otherwise store the old choices.
    app.run.settings.quick_export = choices_;
    app.save_settings_unless_frozen();
}

}  // namespace orvane
