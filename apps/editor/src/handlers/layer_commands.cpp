// The layer commands the application chooses the call for: a new empty layer named
// after the translated "Layer" and the next number, with or without the dialog (the
// New Layer dialog has no window yet, so both add the layer at once), and Duplicate
// Layer, which asks for the copy's name and destination first.
#include <string>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "commands/layer_insertion.h"
#include "dialogs/duplicate_layer_dialog.h"
#include "dialogs/text_prompt_dialog.h"
#include "handlers/command_registry.h"

namespace orvane {

namespace {

void add_numbered_layer(App& app, platform::ShellHost*, const std::string&) {
    DocView* view = app.active_view();
    auto* core = view && view->session ? dynamic_cast<CoreDocumentSession*>(view->session.get()) : nullptr;
    if (!core) return;
    EditSession& session = core->session();
    const std::string name = translate("Layer") + " " + std::to_string(session.document.layer_count() + 1);
    if (Result<LayerId> added = add_new_layer(session, name); !added) {
        app.queue_message(added.error().user_message());
        return;
    }
    view->mark_changed();
}

// Rename Layer asks for the name first; the answer renames the layer that was active
// in that view when it still exists.
void prompt_layer_name(App& app, platform::ShellHost*, const std::string&) {
    DocView* view = app.active_view();
    auto* core = view && view->session ? dynamic_cast<CoreDocumentSession*>(view->session.get()) : nullptr;
    if (!core) return;
    Result<LayerId> active = core->session().active_layer_id();
    if (!active) return app.queue_message(active.error().user_message());
    const Layer* layer = core->session().document.find_layer(*active);
    const auto renamed_to = [view_id = view->view_id, layer_id = *active](App& app, const std::string& name) {
        std::optional<size_t> index = app.index_of_view(view_id);
        if (!index) return;
        DocView& target = app.docs.documents[*index];
        auto* session = dynamic_cast<CoreDocumentSession*>(target.session.get());
        if (!session || !session->session().document.find_layer(layer_id)) return;
        session->session().active_layer = layer_id;
        if (Status renamed = rename_active_layer(session->session(), name); !renamed.ok())
            return app.queue_message(renamed.error().user_message());
        target.mark_changed();
    };
    open_text_prompt(app, TextPromptKind::RenameLayer, layer ? layer->props.name : std::string(),
                     [renamed_to](App& app, const TextPrompt& prompt) { renamed_to(app, prompt.entry); });
}

// An adjustment layer's settings are edited in its operation's dialog, opened through
// the queue in the next frame; any other layer does nothing.
void edit_adjustment(App& app, platform::ShellHost*, const std::string&) {
    DocView* view = app.active_view();
    auto* core = view && view->session ? dynamic_cast<CoreDocumentSession*>(view->session.get()) : nullptr;
    if (!core || !core->session().active_layer) return;
    const Document& doc = core->session().document;
    LayerId id = *core->session().active_layer;
    if (std::optional<LayerId> owner = doc.find_mask_owner(id)) id = *owner;
    const Layer* layer = doc.find_layer(id);
    if (layer && layer->adjustment) app.input.pending_commands.push_back(layer->adjustment->op);
}

}  // namespace

void add_layer_commands(CommandTable& table) {
    for (const char* id : {"layer.new.layer", "layer.new.quick"}) {
        CommandEntry entry;
        entry.needs_document = true;
        entry.run = add_numbered_layer;
        table.add(id, std::move(entry));
    }
    CommandEntry duplicate;
    duplicate.needs_document = true;
    duplicate.run = [](App& app, platform::ShellHost*, const std::string&) { open_duplicate_layer_dialog(app); };
    table.add("layer.duplicate", std::move(duplicate));
    CommandEntry rename;
    rename.needs_document = true;
    rename.run = prompt_layer_name;
    table.add("layer.rename", std::move(rename));
    CommandEntry adjustment;
    adjustment.needs_document = true;
    adjustment.run = edit_adjustment;
    table.add("layer.edit_adjustment", std::move(adjustment));
}

}  // namespace orvane
