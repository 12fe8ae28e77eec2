// Define Pattern and Define Brush: the active document's picture or layer added to the
// process-wide library, and the library's store written back into the settings folder
// (windowless runs leave the settings folder alone). The name prompt has no window yet,
// so the default name is taken, as for a blank name.
#include <string>

#include "app/app.h"
#include "canvas/core_session.h"
#include "layers/library_definitions.h"
#include "platform/run_log.h"
#include "settings/library_stores.h"
#include "handlers/command_registry.h"

namespace orvane {
namespace {

using Define = Result<size_t> (*)(const EditSession&, const std::string&);

CommandEntry define_entry(Define define, Status (*save)()) {
    CommandEntry e;
    e.needs_document = true;
    e.run = [define, save](App& app, platform::ShellHost*, const std::string&) {
        DocView* view = app.active_view();
        auto* core = view ? dynamic_cast<CoreDocumentSession*>(view->session.get()) : nullptr;
        if (core == nullptr) return;
        auto made = define(core->session(), "");
        if (!made) {
            app.queue_message(made.error().user_message());
            return;
        }
        if (app.run.settings_frozen) return;
        if (const Status saved = save(); !saved.ok()) app.queue_message(saved.error().user_message());
    };
    return e;
}

}  // namespace

void add_library_commands(CommandTable& table) {
    table.add("edit.define_pattern", define_entry(&define_pattern_from_selection, &save_pattern_store));
    table.add("edit.define_brush", define_entry(&define_brush_from_layer, &save_brush_store));
}

}  // namespace orvane
