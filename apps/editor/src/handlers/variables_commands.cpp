// Image › Variables › Define and Apply Data Set when there is nothing to bind or apply:
// no type layer to bind, or no variable to fill. The Variables and Apply Data Set
// windows themselves come with the type engine's edits; until then a document that
// could use them answers that they are not available.
#include <string>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "handlers/command_registry.h"

namespace orvane {

namespace {

const Document* active_document(const App& app) {
    const DocView* view = app.active_view();
    const auto* core = view && view->session ? dynamic_cast<const CoreDocumentSession*>(view->session.get()) : nullptr;
    return core ? &core->session().document : nullptr;
}

void define_text_variable(App& app, platform::ShellHost*, const std::string&) {
    const Document* doc = active_document(app);
    bool type_layer = false;
    if (doc)
        for (const LayerAtDepth& at : doc->collect_layers()) type_layer = type_layer || at.layer->text.has_value();
    if (!type_layer) app.messages.status = translate("Add a text layer first");
    else app.messages.status = translate(kNotAvailableText);
}

void import_variables_data_set(App& app, platform::ShellHost*, const std::string&) {
    const Document* doc = active_document(app);
    bool variables = false;
    if (doc)
        for (const auto& [key, value] : doc->info) variables = variables || key.starts_with("var:");
    if (!variables) app.messages.status = translate("Define variables first (Image > Variables > Define)");
    else app.messages.status = translate(kNotAvailableText);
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
