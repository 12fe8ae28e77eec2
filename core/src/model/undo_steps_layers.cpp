/*
 * Carries out the layer undo steps by passing values between the step and the document. Tree steps
 * keep the removed layer or the earlier place in an optional, and whether it is filled tells them
 * which call may come next. Record steps come in two kinds: plain swaps, where revert is the same
 * call as apply, and steps that hold the new value and the replaced one separately. Calls are
 * expected to alternate: apply, revert, apply again. Lookups run before a step gives up its value,
 * so after a layer-not-found error the step still holds it.
 */
#include "model/undo_steps_layers.h"

#include <utility>

#include "model/document.h"
#include "model/undo_steps.h"

namespace orvane {

namespace {

// The steps on one layer's record share this lookup. The tree steps go through
// remove_layer_from_tree on doc.layers instead, so they do not reach the quick-mask or side
// layers.
Result<Layer*> layer_mut(Document& doc, LayerId id) {
    Layer* layer = doc.find_layer_mut(id);
    if (layer == nullptr) return CoreError::layer_not_found(id);
    return layer;
}

// Swaps one optional payload of the layer with the step's value.
template <class T>
Status exchange_payload(Document& doc, LayerId id, std::optional<T> Layer::*field, std::optional<T>& held) {
    // `field` picks the member, so one body serves fill, vector mask, adjustment and style. A
    // missing layer returns before the swap and leaves `held` as it was; an empty `held` takes the
    // payload off the layer.
    Result<Layer*> layer = layer_mut(doc, id);
    if (!layer.ok()) return std::move(layer).error();
    std::swap((*layer)->*field, held);
    return {};
}

// Indexes of two places can be compared only when both count in the same list, which is what an
// equal parent means.
bool same_list(const LayerPlace& a, const LayerPlace& b) { return a.parent == b.parent; }

}  // namespace

// id_ is read from layer_, which works because layer_ is declared before id_ and so is initialised
// first. The id is stored apart because layer_ is empty while the layer is in the tree.
AddLayer::AddLayer(std::string name, LayerPlace place, Layer layer)
    : name_(std::move(name)), place_(place), layer_(std::move(layer)), id_(layer_->id) {}

Status AddLayer::apply(Document& doc) {
    if (!layer_) return CoreError::message("AddLayer applied twice");
    // A copy goes in, so that a refused insertion leaves the layer in the step.
    ORVANE_TRY(doc.insert_layer(place_, layer_->clone()));
    // Empty from here on marks the step as applied; revert fills it again.
    layer_.reset();
    return {};
}

Status AddLayer::revert(Document& doc) {
    std::optional<RemovedLayer> removed = remove_layer_from_tree(doc.layers, id_);
    if (!removed) return CoreError::layer_not_found(id_);
    // The layer comes back as the tree held it, so later changes to it survive into a redo. Its
    // place at this moment is ignored: redo inserts at place_ again.
    layer_ = std::move(removed->layer);
    return {};
}

uint64_t AddLayer::memory() const { return layer_ ? layer_memory(*layer_) : 0; }

RemoveLayer::RemoveLayer(LayerId id) : id_(id) {}

Status RemoveLayer::apply(Document& doc) {
    std::optional<RemovedLayer> removed = remove_layer_from_tree(doc.layers, id_);
    if (!removed) return CoreError::layer_not_found(id_);
    // Stored only after the removal succeeded, so a second apply, which finds no layer, cannot
    // wipe the kept one.
    kept_ = std::move(removed);
    return {};
}

Status RemoveLayer::revert(Document& doc) {
    if (!kept_) return CoreError::message("RemoveLayer reverted twice");
    // A copy goes in, so that a refused insertion does not lose the deleted layer.
    ORVANE_TRY(doc.insert_layer(kept_->place, kept_->layer.clone()));
    kept_.reset();
    return {};
}

uint64_t RemoveLayer::memory() const { return kept_ ? layer_memory(kept_->layer) : 0; }

std::vector<UndoCommandPtr> make_delete_layer_commands(const std::vector<LayerId>& ids) {
    std::vector<UndoCommandPtr> steps;
    steps.reserve(ids.size());
    // For ids a, b, c the steps delete c, b, a. An id listed twice gives two steps, and the second
    // fails with layer not found once the first has run.
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) steps.push_back(std::make_unique<RemoveLayer>(*it));
    return steps;
}

MoveLayer::MoveLayer(LayerId id, LayerPlace target) : id_(id), target_(target) {}

namespace {
// Removes the layer, inserts a copy at `place`; on a refused insertion the layer goes
// back where it was. Gives the place it was taken from.
Result<LayerPlace> relocate(Document& doc, LayerId id, LayerPlace place, bool adjust_index) {
    std::optional<RemovedLayer> removed = remove_layer_from_tree(doc.layers, id);
    if (!removed) return CoreError::layer_not_found(id);
    // The removal shifted the layers above it in the same list down by one.
    if (adjust_index && same_list(removed->place, place) && removed->place.index < place.index) --place.index;
    // A clone goes in so that the original is still at hand for the way back if the insertion is
    // refused.
    Status inserted = doc.insert_layer(place, removed->layer.clone());
    if (!inserted.ok()) {
        ORVANE_TRY(doc.insert_layer(removed->place, std::move(removed->layer)));
        return std::move(inserted).error();
    }
    return removed->place;
}
}  // namespace

Status MoveLayer::apply(Document& doc) {
    if (target_.parent) {
        // This has to run before relocate: taking the layer out takes its descendants along, and a
        // target parent among them would no longer be in the tree. An id not in the tree passes
        // through here, and relocate reports it.
        if (const Layer* layer = find_layer_in_tree(doc.layers, id_)) {
            if (*target_.parent == id_) return CoreError::message("cannot move a layer into itself");
            const LayerChildren* children = layer->children();
            if (children != nullptr && find_layer_in_tree(*children, *target_.parent) != nullptr)
                return CoreError::message("cannot move a group into its descendant");
        }
    }
    Result<LayerPlace> previous = relocate(doc, id_, target_, true);
    if (!previous.ok()) return std::move(previous).error();
    previous_ = *previous;
    return {};
}

Status MoveLayer::revert(Document& doc) {
    if (!previous_) return CoreError::message("MoveLayer reverted twice");
    // The index in previous_ already fits the list without the layer, so it is not adjusted.
    // Example: D moved from index 3 to 0 in A, B, C, D; with D out again, 3 is the end of A, B, C,
    // while an adjusted 2 would put it before C.
    Result<LayerPlace> moved = relocate(doc, id_, *previous_, false);
    if (!moved.ok()) return std::move(moved).error();
    previous_.reset();
    return {};
}

SetLayerProps::SetLayerProps(LayerId id, LayerProps props, std::string name)
    : name_(std::move(name)), props_(std::move(props)), id_(id) {}

Status SetLayerProps::apply(Document& doc) {
    Result<Layer*> layer = layer_mut(doc, id_);
    if (!layer.ok()) return std::move(layer).error();
    // After the swap props_ holds the replaced record, which makes the next call the undo. The
    // step does not note which side it holds.
    std::swap((*layer)->props, props_);
    return {};
}

SetMask::SetMask(std::string name, LayerId id, std::optional<LayerMask> mask)
    : name_(std::move(name)), id_(id), new_mask_(std::move(mask)) {}

Status SetMask::apply(Document& doc) {
    Result<Layer*> layer = layer_mut(doc, id_);
    if (!layer.ok()) return std::move(layer).error();
    std::optional<LayerMask> previous = std::move((*layer)->mask);
    (*layer)->mask = new_mask_;  // the copy clones the mask layer and shares the cache
    // An empty `previous` still fills the outer optional. So kept_ without a value means not
    // applied, while kept_ holding an empty value means the layer had no mask.
    kept_ = std::move(previous);
    return {};
}

Status SetMask::revert(Document& doc) {
    if (!kept_) return CoreError::message("SetMask reverted twice");
    Result<Layer*> layer = layer_mut(doc, id_);
    if (!layer.ok()) return std::move(layer).error();
    // The layer's present mask is taken for redo, so changes made to it since apply come back with
    // it.
    new_mask_ = std::move((*layer)->mask);
    (*layer)->mask = std::move(*kept_);
    kept_.reset();
    return {};
}

uint64_t SetMask::memory() const {
    auto mask_memory = [](const std::optional<LayerMask>& m) -> uint64_t {
        return m && m->layer ? layer_memory(*m->layer) : 0;
    };
    // Both sides count, and the sum stops at the maximum rather than wrapping.
    return saturating_add(mask_memory(new_mask_), kept_ ? mask_memory(*kept_) : 0);
}

SetText::SetText(LayerId id, std::optional<TextMeta> text) : id_(id), new_text_(std::move(text)) {}

Status SetText::apply(Document& doc) {
    Result<Layer*> layer = layer_mut(doc, id_);
    if (!layer.ok()) return std::move(layer).error();
    std::optional<TextMeta> previous = std::move((*layer)->text);
    (*layer)->text = new_text_;
    // As in SetMask, the outer optional records that apply ran, even when the layer had no text
    // record.
    kept_ = std::move(previous);
    return {};
}

Status SetText::revert(Document& doc) {
    if (!kept_) return CoreError::message("SetText reverted twice");
    Result<Layer*> layer = layer_mut(doc, id_);
    if (!layer.ok()) return std::move(layer).error();
    (*layer)->text = std::move(*kept_);
    // new_text_ was copied into the layer, not moved, so a redo sets the same record again and the
    // layer's own text is simply dropped here.
    kept_.reset();
    return {};
}

FillSourceStep::FillSourceStep(std::string name, LayerId id, std::optional<FillSource> fill)
    : name_(std::move(name)), fill_(std::move(fill)), id_(id) {}

Status FillSourceStep::apply(Document& doc) { return exchange_payload(doc, id_, &Layer::fill, fill_); }

VectorMaskStep::VectorMaskStep(std::string name, LayerId id, std::optional<VectorMask> mask)
    : name_(std::move(name)), mask_(std::move(mask)), id_(id) {}

Status VectorMaskStep::apply(Document& doc) { return exchange_payload(doc, id_, &Layer::vector_mask, mask_); }

// Counts whichever mask the step holds now, so the figure can change with each swap.
uint64_t VectorMaskStep::memory() const { return mask_ ? mask_tiles_memory(mask_->coverage) : 0; }

AdjustmentStep::AdjustmentStep(std::string name, LayerId id, std::optional<Adjustment> adjustment)
    : name_(std::move(name)), adjustment_(std::move(adjustment)), id_(id) {}

Status AdjustmentStep::apply(Document& doc) {
    return exchange_payload(doc, id_, &Layer::adjustment, adjustment_);
}

LayerStyleStep::LayerStyleStep(std::string label, LayerId id, std::optional<LayerStyle> style)
    : label_(std::move(label)), style_(std::move(style)), id_(id) {}

Status LayerStyleStep::apply(Document& doc) { return exchange_payload(doc, id_, &Layer::style, style_); }

}  // namespace orvane
