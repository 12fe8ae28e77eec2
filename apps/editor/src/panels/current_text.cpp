#include "panels/current_text.h"

#include "app/app.h"
#include "app/text_runs.h"
#include "canvas/core_session.h"
#include "layers/layer_tree_commands.h"
#include "model/text_meta_new.h"

namespace orvane {

TextMeta current_text_meta(const App& app) {
    if (app.type.open()) {
        // With characters selected in the field, their settings (the first one's) are
        // what the panels show and change.
        const TypeEditSession& s = app.type.session;
        TextMeta m = s.text_meta;
        m.text = s.text;
        if (s.runs_text != s.text) m.runs.clear();
        if (const auto selected = selected_units(s)) m = character_settings_at(m, selected->first);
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
    // A foreground or size that is not a finite number leaves the record's own defaults.
    Result<TextMeta> made =
        text_meta_new("", t.type_family, t.type_size, Rgb{t.foreground[0], t.foreground[1], t.foreground[2]}, 0.f, 0.f);
    TextMeta m = made ? std::move(*made) : TextMeta{};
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
