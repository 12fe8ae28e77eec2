/*
 * Turns the active type layer's glyph outlines into the document's work path, or further into a
 * shape layer, and gives layers with a missing font family the type tool's font. The path
 * conversion stores the outlines first and rasterises the layer afterwards, so a failed
 * rasterising leaves the path in place. Counting and replacing missing fonts share one search of
 * the layer tree, so the count matches the layers that are replaced. The replacement goes through
 * apply_text_meta_to_type_layer, which draws the text and updates the layer.
 */
#include "type/type_layer_commands.h"

#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "app/type_edit.h"
#include "canvas/core_session.h"
#include "commands/document_commands.h"
#include "commands/layer_insertion.h"
#include "layers/layer_tree_commands.h"
#include "selection/path_commands.h"
#include "tools/tool_session.h"
#include "typeset/font_registry.h"
#include "type/type_options.h"
#include "typeset/type_outlines.h"

namespace orvane {

namespace {

constexpr const char* kWorkPathName = "Work Path";

// Returns the size of the list when no path has the name, which callers test as "not found".
size_t first_work_path(const std::vector<VecPath>& paths) {
    for (size_t i = 0; i < paths.size(); ++i)
        if (paths[i].name == kWorkPathName) return i;
    return paths.size();
}

bool family_missing(const FontRegistry& registry, const std::string& family) {
    return registry.families.empty() || !registry.families.contains(family);
}

// Every layer of the tree with text whose family is missing: its id and record.
std::vector<std::pair<LayerId, TextMeta>> missing_font_layers(const Document& doc, const FontRegistry& registry) {
    std::vector<std::pair<LayerId, TextMeta>> out;
    for (const LayerAtDepth& at : doc.collect_layers())
        if (at.layer->text && family_missing(registry, at.layer->text->font))
            out.emplace_back(at.layer->id, *at.layer->text);
    return out;
}

}  // namespace

void type_to_work_path_or_shape(App& app, bool as_shape) {
    DocView* view = app.active_view();
    EditSession* session = view ? edit_session_of(*view) : nullptr;
    if (!session) return;
    const std::optional<LayerId> target = type_target_layer_id(*session);
    if (!target) return;
    std::vector<SubPath> outlines = type_glyph_outlines(TextMeta(*session->document.find_layer(*target)->text));
    if (outlines.empty()) return;

    // Convert to Shape joins only the steps it records itself: with the work path already
    // holding these outlines there is no path step, and an earlier edit must not be
    // swallowed into the shape's step.
    EditSession::StepGroup steps(*session);
    // Works on a copy, so the document's paths change only through set_document_paths, which
    // records the step.
    std::vector<VecPath> paths = session->document.paths;
    const size_t existing = first_work_path(paths);
    // An existing work path keeps its place in the list and gets new outlines; otherwise one is
    // inserted at the front, which shifts the other paths by one.
    if (existing < paths.size())
        paths[existing].subpaths = std::move(outlines);
    else
        paths.insert(paths.begin(), VecPath{kWorkPathName, std::move(outlines)});
    if (const Status st = set_document_paths(*session, std::move(paths), "Create Work Path"); !st.ok()) {
        app.queue_message(st.error().user_message());
        return;
    }
    // Looked up again in the stored list, because the insertion may have moved the indices.
    const size_t now = first_work_path(session->document.paths);
    view->active_path = now < session->document.paths.size() ? now : 0;

    if (as_shape) {
        // The target can differ from the active layer, as when a mask of the type layer is active,
        // and both commands below work on the active one.
        session->active_layer = *target;
        const CommandOutcome out = run_document_command(*session, "layer.rasterize.type", {});
        if (out.kind == CommandOutcome::Kind::Done) {
            // The number is the count of layers in the whole tree after rasterising, not a running
            // number of shapes: with five layers the name is "Shape 5".
            const size_t count = session->document.collect_layers().size();
            (void)rename_active_layer(*session, "Shape " + std::to_string(count));
            steps.merge("Convert to Shape");
        } else if (out.kind == CommandOutcome::Kind::Error) {
            app.queue_message(out.error_message);
        }
    }
    view->mark_changed();
}

size_t count_missing_font_layers(const App& app) {
    const DocView* view = app.active_view();
    const auto* core = view && view->session ? dynamic_cast<const CoreDocumentSession*>(view->session.get()) : nullptr;
    if (!core) return 0;
    return missing_font_layers(core->session().document, font_registry_ready()).size();
}

void replace_missing_fonts(App& app) {
    const std::string family = resolve_type_tool_font(app);
    const FontRegistry& registry = font_registry_ready();
    DocView* view = app.active_view();
    EditSession* session = view ? edit_session_of(*view) : nullptr;
    if (!session) return;
    // The search returns copies of ids and records, so updating layers inside the loop does not
    // disturb the iteration.
    for (auto& [id, text] : missing_font_layers(session->document, registry)) {
        text.font = family;
        // A run with a missing family loses its own font and falls back to the record's, set just
        // above; runs in an installed family keep theirs.
        for (TextRun& run : text.runs)
            if (run.font && family_missing(registry, *run.font)) run.font.reset();
        (void)apply_text_meta_to_type_layer(app, id, std::move(text));
    }
}

}  // namespace orvane
