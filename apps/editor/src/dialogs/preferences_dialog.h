#pragma once
// Preferences: the interface language and whether updates are looked for at start. OK
// copies back only these fields, so whatever changed in the settings while the dialog
// was open (recent files, saved records) stays; the language takes effect at once.
#include <string>

#include "app/dialog.h"

namespace orvane {

struct PreferencesChoices {
    std::string lang;  // "en" or "vi"
    bool check_updates = true;
};

class PreferencesDialog final : public Dialog {
public:
    explicit PreferencesDialog(PreferencesChoices choices) : choices_(std::move(choices)) {}

    PreferencesChoices& choices() { return choices_; }

    std::string_view id() const override { return "preferences"; }
    JsonValue snapshot_values() const override;
    std::string title() const override;
    DialogAnswer draw(App& app) override;
    void commit(App& app) override;

private:
    PreferencesChoices choices_;
};

}  // namespace orvane
