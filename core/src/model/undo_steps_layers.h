#pragma once
// Undo steps on the layer tree (add, remove, move) and on one layer's records
// (properties, mask, text, fill source, vector mask, adjustment, style). Steps on one
// layer's record look the layer up in the quick-mask layer, the side layers, then the
// tree; the tree steps work on the tree alone.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/layer_style.h"
#include "model/adjustment.h"
#include "model/fill_source.h"
#include "model/layer.h"
#include "base/layer_id.h"
#include "model/text_meta.h"
#include "model/undo_command.h"
#include "model/vec_path.h"

namespace orvane {

// Inserts a layer at a place. The step holds the layer until applied and again after
// it was reverted.
class AddLayer final : public UndoCommand {
public:
    AddLayer(std::string name, LayerPlace place, Layer layer);

    std::string name() const override { return name_; }
    // Inserts a copy; on failure the layer stays in the step. "AddLayer applied twice".
    Status apply(Document& doc) override;
    // Takes the layer out of the tree and keeps it.
    Status revert(Document& doc) override;
    uint64_t memory() const override;

    LayerId layer_id() const { return id_; }

private:
    std::string name_;
    LayerPlace place_;
    std::optional<Layer> layer_;
    LayerId id_;
};

// "Delete Layer": takes a layer out of the tree and keeps it with its place.
class RemoveLayer final : public UndoCommand {
public:
    explicit RemoveLayer(LayerId id);

    std::string name() const override { return "Delete Layer"; }
    Status apply(Document& doc) override;
    // Puts the kept layer back at its place; on failure it stays in the step.
    // "RemoveLayer reverted twice".
    Status revert(Document& doc) override;
    uint64_t memory() const override;

private:
    LayerId id_;
    std::optional<RemovedLayer> kept_;
};

// One RemoveLayer per id, the last id first, each holding nothing yet.
std::vector<UndoCommandPtr> make_delete_layer_commands(const std::vector<LayerId>& ids);

// "Move Layer": moves a tree layer to a place ("cannot move a layer into itself",
// "cannot move a group into its descendant"; "MoveLayer reverted twice").
class MoveLayer final : public UndoCommand {
public:
    MoveLayer(LayerId id, LayerPlace target);

    std::string name() const override { return "Move Layer"; }
    Status apply(Document& doc) override;
    Status revert(Document& doc) override;

private:
    LayerId id_;
    LayerPlace target_;
    std::optional<LayerPlace> previous_;
};

// Exchanges a layer's properties record.
class SetLayerProps final : public UndoCommand {
public:
    SetLayerProps(LayerId id, LayerProps props, std::string name = "Layer Properties");

    std::string name() const override { return name_; }
    Status apply(Document& doc) override;
    Status revert(Document& doc) override { return apply(doc); }

private:
    std::string name_;
    LayerProps props_;
    LayerId id_;
};

// Sets or removes a layer's pixel mask. The mask given is kept for redo; the layer
// gets a copy (mask layer cloned, coverage cache shared).
class SetMask final : public UndoCommand {
public:
    SetMask(std::string name, LayerId id, std::optional<LayerMask> mask);

    std::string name() const override { return name_; }
    Status apply(Document& doc) override;
    // "SetMask reverted twice" when nothing is kept.
    Status revert(Document& doc) override;
    uint64_t memory() const override;

private:
    std::string name_;
    LayerId id_;
    std::optional<LayerMask> new_mask_;
    std::optional<std::optional<LayerMask>> kept_;
};

// "Edit Type": sets a layer's text record.
class SetText final : public UndoCommand {
public:
    SetText(LayerId id, std::optional<TextMeta> text);

    std::string name() const override { return "Edit Type"; }
    Status apply(Document& doc) override;
    // "SetText reverted twice" when nothing is kept.
    Status revert(Document& doc) override;

private:
    LayerId id_;
    std::optional<TextMeta> new_text_;
    std::optional<std::optional<TextMeta>> kept_;
};

// Exchange steps of one optional payload of a layer: apply and revert both swap the
// held value with the layer's.
class FillSourceStep final : public UndoCommand {
public:
    FillSourceStep(std::string name, LayerId id, std::optional<FillSource> fill);
    std::string name() const override { return name_; }
    Status apply(Document& doc) override;
    Status revert(Document& doc) override { return apply(doc); }

private:
    std::string name_;
    std::optional<FillSource> fill_;
    LayerId id_;
};

class VectorMaskStep final : public UndoCommand {
public:
    VectorMaskStep(std::string name, LayerId id, std::optional<VectorMask> mask);
    std::string name() const override { return name_; }
    Status apply(Document& doc) override;
    Status revert(Document& doc) override { return apply(doc); }
    // The coverage tiles.
    uint64_t memory() const override;

private:
    std::string name_;
    std::optional<VectorMask> mask_;
    LayerId id_;
};

class AdjustmentStep final : public UndoCommand {
public:
    AdjustmentStep(std::string name, LayerId id, std::optional<Adjustment> adjustment);
    std::string name() const override { return name_; }
    Status apply(Document& doc) override;
    Status revert(Document& doc) override { return apply(doc); }

private:
    std::string name_;
    std::optional<Adjustment> adjustment_;
    LayerId id_;
};

class LayerStyleStep final : public UndoCommand {
public:
    LayerStyleStep(std::string label, LayerId id, std::optional<LayerStyle> style);
    std::string name() const override { return label_; }
    Status apply(Document& doc) override;
    Status revert(Document& doc) override { return apply(doc); }

private:
    std::string label_;
    std::optional<LayerStyle> style_;
    LayerId id_;
};

}  // namespace orvane
