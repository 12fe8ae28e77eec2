// File › Automate and File › Scripts: Batch (once an action is recorded), Image
// Processor, Contact Sheet II and Photomerge (two or more photos, in order) open their
// dialogs; what they run is dialogs/automation_runs.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/file_type_filters.h"
#include "base/text/text_lookup.h"
#include "dialogs/automation_dialog.h"
#include "dialogs/file_choice.h"
#include "handlers/command_registry.h"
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

// Two photos or more, in the order chosen, open the dialog; fewer do nothing.
void open_photomerge(App& app) {
    FileDialogState request;
    request.title = "Choose the photos of the panorama, in order";
    request.filters = all_formats_filter();
    choose_files(app, std::move(request), [](App& a, const std::vector<std::string>& photos) {
        if (photos.size() < 2) return;
        a.dialogs.open(std::make_unique<AutomationDialog>(automation_defaults(AutomationKind::Photomerge), photos));
    });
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
