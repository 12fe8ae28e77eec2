#pragma once
// Preferences: the interface language. OK copies back only the language, so whatever
// changed in the settings while the dialog was open (recent files, saved records) stays;
// the language takes effect at once. (The update check at start is the Updates
// dialog's.)
#include <string>

#include "app/dialog.h"

namespace orvane {

struct PreferencesChoices {
    std::string lang;  // "en" or "vi"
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
