#pragma once
// File › Export › Export Preferences: the quick export's format, JPG's quality or the
// transparency, and where its files go, over a copy of the stored choices; OK stores
// them (and writes the settings unless the run keeps them).
#include "app/dialog.h"
#include "settings/settings.h"

namespace orvane {

class ExportPreferencesDialog final : public Dialog {
public:
    explicit ExportPreferencesDialog(QuickExport choices) : choices_(choices) {}

    std::string_view id() const override { return "export_preferences"; }
    JsonValue snapshot_values() const override;
    std::string title() const override;
    DialogAnswer draw(App& app) override;
    void commit(App& app) override;

private:
    QuickExport choices_;
};

}  // namespace orvane
