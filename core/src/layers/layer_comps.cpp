/*
 * Records layer visibility and style from one tree walk as a comp, and changes the document's comp
 * list by copying it, editing the copy and handing the whole copy to a LayerCompsStep. Applying a
 * comp goes the other way: it compares the record with the document as it stands and makes steps
 * just for the layers that differ. A comp is named by its index in the list, which is checked
 * before use.
 */
#include "layers/layer_comps.h"

#include <memory>
#include <utility>

#include "layers/blank_text.h"
#include "layers/layer_tree_commands.h"
#include "model/undo_steps.h"
#include "model/undo_steps_document.h"
#include "model/undo_steps_layers.h"

namespace orvane {
namespace {

CoreError no_such_comp() { return CoreError::message("no such layer comp"); }

// An empty style counts as none.
std::optional<LayerStyle> effective(const std::optional<LayerStyle>& style) {
    if (style && style->has_no_effects()) return std::nullopt;
    return style;
}

}  // namespace

std::vector<LayerComp> clone_layer_comps(const std::vector<LayerComp>& comps) { return comps; }

std::vector<std::pair<LayerId, std::optional<LayerStyle>>> capture_layer_comp_states(
    const std::vector<const Layer*>& layers) {
    std::vector<std::pair<LayerId, std::optional<LayerStyle>>> states;
    for (const Layer* layer : layers) states.emplace_back(layer->id, layer->style);
    return states;
}

Status new_layer_comp(EditSession& session, const std::string& name) {
    const std::vector<const Layer*> layers = tree_walk(session.document);
    LayerComp comp;
    // The number is the count of comps before this one is added, plus one: with two comps in the
    // list a blank name becomes "Layer Comp 3".
    comp.name = is_blank_text(name) ? "Layer Comp " + std::to_string(session.document.comps.size() + 1) : name;
    for (const Layer* layer : layers) comp.visible.emplace_back(layer->id, layer->props.visible);
    comp.styles = capture_layer_comp_states(layers);
    std::vector<LayerComp> comps = clone_layer_comps(session.document.comps);
    comps.push_back(std::move(comp));
    return session.execute(std::make_unique<LayerCompsStep>("New Layer Comp", std::move(comps)));
}

Status apply_layer_comp(EditSession& session, size_t index) {
    const Document& doc = session.document;
    if (index >= doc.comps.size()) return no_such_comp();
    // A copy, so the record being applied does not depend on the document's list while the steps
    // change the document.
    const LayerComp comp = doc.comps[index];
    std::vector<UndoCommandPtr> visibility;
    for (const auto& [id, visible] : comp.visible) {
        const Layer* layer = doc.find_layer(id);
        // Layers deleted since the recording are skipped; layers added since have no record and
        // stay as they are.
        if (layer == nullptr || layer->props.visible == visible) continue;
        LayerProps props = layer->props;
        props.visible = visible;
        visibility.push_back(std::make_unique<SetLayerProps>(id, std::move(props)));
    }
    std::vector<std::pair<LayerId, std::optional<LayerStyle>>> styles;
    for (const auto& [id, style] : comp.styles) {
        const Layer* layer = doc.find_layer(id);
        // Compares the styles as recorded, so an empty style against none gets through here and is
        // dropped in the loop below.
        if (layer == nullptr || layer->style == style) continue;
        styles.emplace_back(id, style);
    }
    if (visibility.empty() && styles.empty()) return {};

    // Gathers the visibility step and the style steps, one per layer, so that the merge below
    // leaves one entry to undo.
    EditSession::StepGroup group(session);
    if (!visibility.empty())
        ORVANE_TRY(session.execute(std::make_unique<CompoundStep>("Apply Layer Comp", std::move(visibility))));
    for (auto& [id, style] : styles) {
        // Setting the style a layer already has (an empty one counting as none) records nothing.
        const Layer* layer = session.document.find_layer(id);
        if (layer != nullptr && layer->style == effective(style)) continue;
        ORVANE_TRY(session.execute(std::make_unique<LayerStyleStep>("Apply Layer Comp", id, effective(style))));
    }
    group.merge("Apply Layer Comp");
    return {};
}

Status delete_layer_comp(EditSession& session, size_t index) {
    // Checked first because erasing at or past the end is undefined.
    if (index >= session.document.comps.size()) return no_such_comp();
    std::vector<LayerComp> comps = clone_layer_comps(session.document.comps);
    comps.erase(comps.begin() + std::ptrdiff_t(index));
    return session.execute(std::make_unique<LayerCompsStep>("Delete Layer Comp", std::move(comps)));
}

}  // namespace orvane
