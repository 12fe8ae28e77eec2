// The Layer Comps panel's commands that the core serves, each one undo step:
//   layer_comps.new              a comp named after the translated "Layer Comp" and the next number
//   layer_comps.new.<hex name>   a comp under the typed name (hex bytes, see command_text_arg.h)
//   layer_comps.apply.<i>        the i-th comp's visibility and styles put back
//   layer_comps.delete.<i>       the i-th comp removed
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "app/app.h"
#include "app/command_text_arg.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "layers/layer_comps.h"
#include "handlers/command_registry.h"

namespace orvane {

namespace {

// Runs `edit` on the active document: a failure is shown, a success marks the view changed
// and answers true.
template <class Edit>
bool on_active_document(App& app, Edit&& edit) {
    DocView* view = app.active_view();
    auto* core = view && view->session ? dynamic_cast<CoreDocumentSession*>(view->session.get()) : nullptr;
    if (!core) return false;
    if (Status done = edit(core->session()); !done.ok()) {
        app.queue_message(done.error().user_message());
        return false;
    }
    view->mark_changed();
    return true;
}

std::optional<size_t> index_after(std::string_view id, std::string_view prefix) {
    const std::string_view rest = id.substr(prefix.size());
    size_t value = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (rest.empty() || ec != std::errc() || end != rest.data() + rest.size()) return std::nullopt;
    return value;
}

// Served whenever a document is open: the indexed ids come from the panel, not a menu.
CommandEntry document_entry(void (*run)(App&, const std::string&)) {
    CommandEntry entry = served_entry([run](App& app, platform::ShellHost*, const std::string& id) { run(app, id); }, true);
    entry.enabled = [](const App& app, const std::string&) { return app.active_view() != nullptr; };
    return entry;
}

}  // namespace

void add_layer_comp_commands(CommandTable& table) {
    table.add("layer_comps.new", document_entry([](App& app, const std::string&) {
                  on_active_document(app, [](EditSession& session) {
                      return new_layer_comp(session, translate("Layer Comp") + " " +
                                                         std::to_string(session.document.comps.size() + 1));
                  });
              }));
    table.add_prefix("layer_comps.new.", document_entry([](App& app, const std::string& id) {
                         const std::optional<std::string> name = text_from_command_arg(id.substr(16));
                         if (!name) return;
                         on_active_document(app, [&](EditSession& session) { return new_layer_comp(session, *name); });
                     }));
    table.add_prefix("layer_comps.apply.", document_entry([](App& app, const std::string& id) {
                         if (const auto i = index_after(id, "layer_comps.apply."))
                             on_active_document(app, [&](EditSession& session) { return apply_layer_comp(session, *i); });
                     }));
    table.add_prefix("layer_comps.delete.", document_entry([](App& app, const std::string& id) {
                         const auto i = index_after(id, "layer_comps.delete.");
                         if (i && on_active_document(app, [&](EditSession& session) { return delete_layer_comp(session, *i); }))
                             follow_deleted_comp(app.layer_comps, *i);
                     }));
}

}  // namespace orvane
