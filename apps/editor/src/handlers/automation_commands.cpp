// File › Automate and File › Scripts: Batch (once an action is recorded), Image
// Processor, Contact Sheet II and Photomerge (two or more photos, in order) open their
// dialogs; what they run is dialogs/automation_runs.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "base/utf8.h"
#include "dialogs/automation_dialog.h"
#include "handlers/command_registry.h"
#include "platform/file_dialogs.h"
#include "settings/saved_records.h"

namespace orvane {
namespace {

void open_batch(App& app) {
    if (!app.run.settings.actions.empty()) {
        app.dialogs.open(std::make_unique<AutomationDialog>(automation_defaults(AutomationKind::Batch)));
        return;
    }
    const std::string text = translate("Record an action in the Actions panel first");
    if (app.docs.documents.empty()) return app.queue_message(text);
    app.messages.status = text;
    auto& docked = app.layout.docked;
    if (std::find(docked.begin(), docked.end(), PanelId::Actions) == docked.end()) docked.push_back(PanelId::Actions);
    app.layout.flyout = uint8_t(PanelId::Actions);
}

// The photos as the scripted answer lists them, split at every ";".
std::vector<std::string> split_paths(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t at; (at = text.find(';', start)) != std::string::npos; start = at + 1) out.push_back(text.substr(start, at - start));
    out.push_back(text.substr(start));
    return out;
}

void open_photomerge(App& app) {
    const std::optional<std::string> answer = platform::scripted_dialog_answer(platform::FileDialogKind::Open);
    if (!answer) {
        // The in-app file dialog chooses one file; a panorama needs several.
        if (!app.run.settings_frozen) app.messages.status = translate(kNotAvailableText);
        return;
    }
    if (!is_valid_utf8(*answer)) return;
    std::vector<std::string> photos = split_paths(*answer);
    if (photos.size() < 2) return;
    app.dialogs.open(
        std::make_unique<AutomationDialog>(automation_defaults(AutomationKind::Photomerge), std::move(photos)));
}

}  // namespace

void add_automation_commands(CommandTable& table) {
    table.add("file.automate.batch",
              served_entry([](App& app, platform::ShellHost*, const std::string&) { open_batch(app); }));
    table.add("file.scripts.image_processor", served_entry([](App& app, platform::ShellHost*, const std::string&) {
        app.dialogs.open(std::make_unique<AutomationDialog>(automation_defaults(AutomationKind::ImageProcessor)));
    }));
    table.add("file.automate.contact_sheet", served_entry([](App& app, platform::ShellHost*, const std::string&) {
        app.dialogs.open(std::make_unique<AutomationDialog>(automation_defaults(AutomationKind::ContactSheet)));
    }));
    table.add("file.automate.photomerge",
              served_entry([](App& app, platform::ShellHost*, const std::string&) { open_photomerge(app); }));
}

}  // namespace orvane
