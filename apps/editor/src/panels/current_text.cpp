#include "panels/current_text.h"

#include "app/app.h"
#include "canvas/core_session.h"
#include "layers/layer_tree_commands.h"

namespace orvane {

TextMeta current_text_meta(const App& app) {
    if (app.type.open()) {
        TextMeta m = app.type.session.text_meta;
        m.text = app.type.session.text;
        return m;
    }
    const DocView* view = app.active_view();
    const auto* core = view && view->session ? dynamic_cast<const CoreDocumentSession*>(view->session.get()) : nullptr;
    if (core) {
        const Result<LayerId> id = active_target_layer_id(core->session());
        const Layer* layer = id ? core->session().document.find_layer(*id) : nullptr;
        if (layer && layer->text) return *layer->text;
    }
    const ToolState& t = app.tools;
    TextMeta m;
    m.font = t.type_family;
    m.size = t.type_size;
    m.color = {t.foreground[0], t.foreground[1], t.foreground[2]};
    m.bold = t.type_bold;
    m.italic = t.type_italic;
    m.underline = t.type_underline;
    m.strike = t.type_strike;
    m.antialias = t.type_antialias;
    m.ot = t.type_features;
    m.align = t.type_align;
    return m;
}

}  // namespace orvane
