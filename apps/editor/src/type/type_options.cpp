/*
 * Finds the active type layer of a document and reads its text record and OpenType features. The
 * lookups build on type_target_layer_id, so they agree on what counts as a type layer.
 */
#include "type/type_options.h"

#include "app/app.h"
#include "canvas/core_session.h"
#include "layers/layer_tree_commands.h"

namespace orvane {

namespace {

const EditSession* core_session_of(const App& app) {
    // Null without a view, without a session, or when the session is not a core document session.
    const DocView* view = app.active_view();
    const auto* core = view && view->session ? dynamic_cast<const CoreDocumentSession*>(view->session.get()) : nullptr;
    return core ? &core->session() : nullptr;
}

}  // namespace

std::optional<LayerId> type_target_layer_id(const EditSession& session) {
    const Result<LayerId> id = active_target_layer_id(session);
    if (!id) return std::nullopt;
    const Layer* layer = session.document.find_layer(*id);
    if (!layer || !layer->text) return std::nullopt;
    return *id;
}

std::optional<TextMeta> active_type_layer_text(const App& app) {
    const EditSession* s = core_session_of(app);
    const std::optional<LayerId> id = s ? type_target_layer_id(*s) : std::nullopt;
    if (!id) return std::nullopt;
    return s->document.find_layer(*id)->text;
}

std::vector<std::string> current_opentype_features(const App& app) {
    // The layer's list wins even when it is empty; the tool's features are used only without a
    // type layer.
    if (const std::optional<TextMeta> text = active_type_layer_text(app)) return text->ot;
    return app.tools.type_features;
}

}  // namespace orvane
