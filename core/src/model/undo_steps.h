#pragma once
// The grouping step: several steps recorded, undone and redone as one user action.
// The other kinds of steps live by family in undo_steps_pixels.h (pixels and tiles),
// undo_steps_layers.h (the layer tree and one layer's records) and
// undo_steps_document.h (the document-wide records).
#include <cstdint>
#include <string>
#include <vector>

#include "pixels/tile_map.h"
#include "model/remaking_step.h"
#include "model/undo_command.h"

namespace orvane {

class Layer;
struct SmartObject;

// Memory a step holds, as the history's budget counts it: every tile at its full size
// (kColorTileBytes, kMaskTileBytes), shared with the document or not. Sums saturate.
uint64_t saturating_add(uint64_t a, uint64_t b);
uint64_t tile_map_memory(const TileMap& map);
uint64_t mask_tiles_memory(const MaskTiles& mask);
// A layer with its children, mask layer, vector-mask coverage and smart object.
uint64_t layer_memory(const Layer& layer);
// The embedded document and the filter mask.
uint64_t smart_object_memory(const SmartObject& smart);
// The tree, side layers, quick-mask layer, alpha channels and selection.
uint64_t document_memory(const Document& doc);

class CompoundStep final : public UndoCommand, public RemakingStep {
public:
    // The members in the order in which they were (or are to be) applied.
    CompoundStep(std::string name, std::vector<UndoCommandPtr> steps);

    std::string name() const override { return name_; }
    // Applies the members in order; when member k fails, reverts k−1 … 0 and returns
    // member k's error (or the first failing revert's error).
    Status apply(Document& doc) override;
    // Reverts the members from the last to the first, stopping at the first failure.
    Status revert(Document& doc) override;
    // The sum of the members' memory.
    uint64_t memory() const override;
    // The remakes of the members that have them, in the order the revert or apply runs them.
    std::vector<LayerRemake> remakes(bool undoing) const override;
    void take_remade(bool undoing, size_t index, uint64_t from, TileMap made) override;

    const std::vector<UndoCommandPtr>& steps() const { return steps_; }

private:
    std::string name_;
    std::vector<UndoCommandPtr> steps_;
};

}  // namespace orvane
