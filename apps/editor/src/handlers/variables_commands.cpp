// Image › Variables › Define and Apply Data Set: the Variables window over the active
// document's type layers (the active one chosen), and a data set file (CSV or text, from
// the file dialog) read for the Apply Data Set window. Without a type layer to bind, or a
// variable to fill, the status says what is missing.
#include <string>
#include <variant>

#include "app/app.h"
#include "app/file_type_filters.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "dialogs/file_choice.h"
#include "files/data_set_file.h"
#include "handlers/command_registry.h"
#include "type/text_variables.h"

namespace orvane {

namespace {

const Document* active_document(const App& app) {
    const DocView* view = app.active_view();
    const auto* core = view && view->session ? dynamic_cast<const CoreDocumentSession*>(view->session.get()) : nullptr;
    return core ? &core->session().document : nullptr;
}

// The active layer, or the layer that owns it when it is a mask.
std::optional<LayerId> active_owner(const App& app) {
    const DocView* view = app.active_view();
    const auto* core = view && view->session ? dynamic_cast<const CoreDocumentSession*>(view->session.get()) : nullptr;
    if (!core || !core->session().active_layer) return std::nullopt;
    const LayerId id = *core->session().active_layer;
    return core->session().document.find_mask_owner(id).value_or(id);
}

void define_text_variable(App& app, platform::ShellHost*, const std::string&) {
    const Document* doc = active_document(app);
    const auto layers = doc ? list_type_layers(*doc) : std::vector<std::pair<LayerId, std::string>>{};
    if (layers.empty()) {
        app.messages.status = translate("Add a text layer first");
        return;
    }
    VariablesDefineState state;
    if (const std::optional<LayerId> active = active_owner(app))
        for (size_t i = 0; i < layers.size(); ++i)
            if (layers[i].first == *active) state.layer_index = i;
    app.variables.define = std::move(state);
}

// The chosen data set replaces any earlier one and opens the Apply Data Set window.
void read_data_set(App& app, const std::string& path) {
    auto read = read_data_set_file(path);
    if (auto* message = std::get_if<std::string>(&read)) return app.queue_message(translate(*message));
    app.variables.data_set.rows = std::move(std::get<DataSetRows>(read));
    app.variables.data_set.row_index = 1;
}

// The file comes from the scripted answer, else from the in-app file dialog offering
// "CSV"; a windowless run without an answer reads nothing.
void import_variables_data_set(App& app, platform::ShellHost*, const std::string&) {
    const Document* doc = active_document(app);
    bool variables = false;
    if (doc)
        for (const auto& [key, value] : doc->info) variables = variables || key.starts_with("var:");
    if (!variables) {
        app.messages.status = translate("Define variables first (Image > Variables > Define)");
        return;
    }
    FileDialogState request;
    request.filters = data_set_filters();
    (void)choose_file(app, std::move(request), read_data_set);
}

}  // namespace

void add_variables_commands(CommandTable& table) {
    CommandEntry define;
    define.run = define_text_variable;
    table.add("image.variables.define", std::move(define));
    CommandEntry apply;
    apply.run = import_variables_data_set;
    table.add("image.apply_data_set", std::move(apply));
}

}  // namespace orvane
