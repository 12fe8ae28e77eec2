// The Layer Comps panel's commands that the core serves: a new comp named after the
// translated "Layer Comp" and the next number.
#include <string>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "layers/layer_comps.h"
#include "handlers/command_registry.h"

namespace orvane {

void add_layer_comp_commands(CommandTable& table) {
    CommandEntry entry;
    entry.needs_document = true;
    entry.run = [](App& app, platform::ShellHost*, const std::string&) {
        DocView* view = app.active_view();
        auto* core = view && view->session ? dynamic_cast<CoreDocumentSession*>(view->session.get()) : nullptr;
        if (!core) return;
        EditSession& session = core->session();
        const std::string name = translate("Layer Comp") + " " + std::to_string(session.document.comps.size() + 1);
        if (Status done = new_layer_comp(session, name); !done.ok()) {
            app.queue_message(done.error().user_message());
            return;
        }
        view->mark_changed();
    };
    table.add("layer_comps.new", std::move(entry));
}

}  // namespace orvane
