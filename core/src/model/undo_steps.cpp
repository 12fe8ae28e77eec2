/*
 * Counts the memory of layers, smart objects and documents for the history's budget, and runs a
 * list of steps as one. The counting functions call each other, since a smart object holds a
 * document, which holds layers again. The grouped step walks its members forwards to apply and
 * backwards to revert, and numbers their remakes in that same order.
 */
#include "model/undo_steps.h"

#include <limits>
#include <utility>

#include "model/document.h"
#include "model/layer.h"
#include "model/smart_object.h"

namespace orvane {

// Compares with the room left before adding, because unsigned addition wraps: for a = max − 1 and
// b = 3 the room is 1, so the result is max.
uint64_t saturating_add(uint64_t a, uint64_t b) {
    return b > std::numeric_limits<uint64_t>::max() - a ? std::numeric_limits<uint64_t>::max() : a + b;
}

namespace {
uint64_t saturating_mul(uint64_t a, uint64_t b) {
    // The test for 0 keeps the division defined.
    if (a != 0 && b > std::numeric_limits<uint64_t>::max() / a) return std::numeric_limits<uint64_t>::max();
    return a * b;
}
}  // namespace

uint64_t tile_map_memory(const TileMap& map) { return saturating_mul(map.tile_count(), kColorTileBytes); }

uint64_t mask_tiles_memory(const MaskTiles& mask) { return saturating_mul(mask.tile_count(), kMaskTileBytes); }

// A group without tiles of its own, whose two children have 2 and 3 colour tiles and nothing else,
// counts 5 × 1048576 = 5242880 bytes.
uint64_t layer_memory(const Layer& layer) {
    uint64_t total = 0;
    if (const TileMap* tiles = layer.tiles()) total = saturating_add(total, tile_map_memory(*tiles));
    if (const LayerChildren* children = layer.children()) {
        for (const Layer& child : *children) total = saturating_add(total, layer_memory(child));
    }
    if (layer.mask && layer.mask->layer) total = saturating_add(total, layer_memory(*layer.mask->layer));
    if (layer.vector_mask) total = saturating_add(total, mask_tiles_memory(layer.vector_mask->coverage));
    if (layer.smart) total = saturating_add(total, smart_object_memory(*layer.smart));
    return total;
}

uint64_t smart_object_memory(const SmartObject& smart) {
    uint64_t total = document_memory(smart.document);
    if (smart.filter_mask) total = saturating_add(total, mask_tiles_memory(*smart.filter_mask));
    return total;
}

uint64_t document_memory(const Document& doc) {
    uint64_t total = 0;
    for (const Layer& layer : doc.layers) total = saturating_add(total, layer_memory(layer));
    for (const SideLayer& side : doc.side_layers) total = saturating_add(total, layer_memory(side.layer));
    if (doc.quick_mask) total = saturating_add(total, layer_memory(*doc.quick_mask));
    for (const AlphaChannel& channel : doc.channels) total = saturating_add(total, mask_tiles_memory(channel.mask));
    if (doc.selection) total = saturating_add(total, mask_tiles_memory(*doc.selection));
    return total;
}

CompoundStep::CompoundStep(std::string name, std::vector<UndoCommandPtr> steps)
    : name_(std::move(name)), steps_(std::move(steps)) {}

Status CompoundStep::apply(Document& doc) {
    for (size_t k = 0; k < steps_.size(); ++k) {
        Status applied = steps_[k]->apply(doc);
        if (applied.ok()) continue;
        // `j` drops before its first use, so a failure at k = 2 reverts 1, then 0. Member 2 is not
        // reverted, so the rollback relies on a failed apply leaving no change behind.
        for (size_t j = k; j-- > 0;) {
            Status reverted = steps_[j]->revert(doc);
            if (!reverted.ok()) return reverted;
        }
        return applied;
    }
    return {};
}

Status CompoundStep::revert(Document& doc) {
    for (size_t j = steps_.size(); j-- > 0;) ORVANE_TRY(steps_[j]->revert(doc));
    return {};
}

std::vector<LayerRemake> CompoundStep::remakes(bool undoing) const {
    std::vector<LayerRemake> out;
    for (size_t k = 0; k < steps_.size(); ++k) {
        const auto* member = dynamic_cast<const RemakingStep*>(steps_[undoing ? steps_.size() - 1 - k : k].get());
        if (!member) continue;
        for (LayerRemake& r : member->remakes(undoing)) out.push_back(std::move(r));
    }
    return out;
}

// `index` runs over the joined list of `remakes`, so the walk must take the members in the same
// order. If the first two remaking members have 2 and 3 remakes, index 3 becomes 1 after the first
// and goes to the second member's remake 1. An index past the end drops `made`.
void CompoundStep::take_remade(bool undoing, size_t index, uint64_t from, TileMap made) {
    for (size_t k = 0; k < steps_.size(); ++k) {
        auto* member = dynamic_cast<RemakingStep*>(steps_[undoing ? steps_.size() - 1 - k : k].get());
        if (!member) continue;
        const size_t count = member->remakes(undoing).size();
        if (index < count) return member->take_remade(undoing, index, from, std::move(made));
        index -= count;
    }
}

uint64_t CompoundStep::memory() const {
    uint64_t total = 0;
    for (const UndoCommandPtr& s : steps_) total = saturating_add(total, s->memory());
    return total;
}

}  // namespace orvane
