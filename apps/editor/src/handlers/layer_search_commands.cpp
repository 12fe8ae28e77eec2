// Select › Find Layers (a name prompt that selects the layers whose names hold the
// text), Select › Isolate Layers (the Layers panel lists only the target layers, or
// all again) and Edit › Find and Replace Text (a two-field prompt over the type layers).
#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "dialogs/text_prompt_dialog.h"
#include "handlers/command_registry.h"
#include "type/find_replace_text.h"

namespace orvane {

namespace {

std::string lower_ascii(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

CoreDocumentSession* active_core(App& app) {
    DocView* view = app.active_view();
    return view && view->session ? dynamic_cast<CoreDocumentSession*>(view->session.get()) : nullptr;
}

void find_layers_named(App& app, const std::string& text) {
    const std::string query = lower_ascii(trimmed(text));
    CoreDocumentSession* core = active_core(app);
    if (!core || query.empty()) return;
    EditSession& session = core->session();
    std::vector<LayerId> found;
    for (const LayerAtDepth& at : session.document.collect_layers())
        if (lower_ascii(at.layer->props.name).find(query) != std::string::npos) found.push_back(at.layer->id);
    if (found.empty()) {
        app.messages.status = translate("No layer has that name");
        return;
    }
    session.active_layer = found.back();
    session.selected_layers = found;  // a choice of layers, not an edit: no undo step
    app.messages.status = std::to_string(found.size()) + " " + translate("layers found");
    app.active_view()->mark_changed();
}

void open_find_layers(App& app, platform::ShellHost*, const std::string&) {
    open_text_prompt(app, TextPromptKind::FindLayers, {},
                     [](App& app, const TextPrompt& prompt) { find_layers_named(app, prompt.entry); });
}

// The layers commands act on: the selected ones and the active one, a mask or a filter mask
// counting as its owner, in tree order.
void toggle_isolate_layers(App& app, platform::ShellHost*, const std::string&) {
    DocView* view = app.active_view();
    CoreDocumentSession* core = active_core(app);
    if (!view || !core) return;
    if (view->isolated_layers) view->isolated_layers.reset();
    else view->isolated_layers = core->session().target_layer_ids();
    view->mark_changed();
}

void open_find_and_replace(App& app, platform::ShellHost*, const std::string&) {
    open_text_prompt(app, TextPromptKind::FindReplaceText, {}, [](App& app, const TextPrompt& prompt) {
        find_and_replace_in_type_layers(app, prompt.entry, prompt.change_to);
    });
}

}  // namespace

void add_layer_search_commands(CommandTable& table) {
    table.add("select.find_layers", served_entry(open_find_layers));
    table.add("select.isolate_layers", served_entry(toggle_isolate_layers));
    table.add("edit.find_replace_text", served_entry(open_find_and_replace));
}

}  // namespace orvane
