#pragma once
// Undo steps on the document-wide records: selection, information map, canvas size,
// guides, paths, layer comps, alpha channels, the quick-mask layer and where a change of
// the canvas put its pixels.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/document.h"
#include "model/undo_command.h"
#include "model/undo_swap_step.h"

namespace orvane {

// Sets the selection (none = deselect); the given mask is kept for redo and the
// document gets a copy (tiles shared).
class SetSelection final : public UndoCommand {
public:
    SetSelection(std::string name, std::optional<MaskTiles> selection);

    std::string name() const override { return name_; }
    Status apply(Document& doc) override;
    // "SetSelection reverted twice" when nothing is kept.
    Status revert(Document& doc) override;
    uint64_t memory() const override;

private:
    std::string name_;
    std::optional<MaskTiles> new_selection_;
    std::optional<std::optional<MaskTiles>> kept_;
};

using DocumentInfo = std::map<std::string, std::string>;

// Sets the information map to a copy of the given one.
class DocInfoStep final : public UndoCommand {
public:
    DocInfoStep(std::string name, DocumentInfo info);

    std::string name() const override { return name_; }
    Status apply(Document& doc) override;
    // Puts the kept map back; with nothing kept it does nothing.
    Status revert(Document& doc) override;

private:
    std::string name_;
    DocumentInfo new_info_;
    std::optional<DocumentInfo> kept_;
};

// "Canvas Size": the document's width and height ("reverted twice"). The opened picture no
// longer lines up with the canvas after it (placement.reshaped); a quarter turn puts its
// own placement after this step.
class CanvasSizeStep final : public UndoCommand {
public:
    CanvasSizeStep(uint32_t width, uint32_t height);

    std::string name() const override { return "Canvas Size"; }
    Status apply(Document& doc) override;
    Status revert(Document& doc) override;

private:
    bool applied_ = false;
    uint32_t previous_width_ = 0;
    uint32_t previous_height_ = 0;
    bool previous_reshaped_ = false;
    uint32_t width_;
    uint32_t height_;
};

// Notes where a change of the canvas's geometry puts the pixels from before (undone: the
// way back) in the document's canvas_moves; changes nothing else.
class CanvasMapStep final : public UndoCommand {
public:
    CanvasMapStep(std::string name, const CanvasPixelMap& map) : name_(std::move(name)), map_(map) {}

    std::string name() const override { return name_; }
    Status apply(Document& doc) override;
    Status revert(Document& doc) override;

private:
    std::string name_;
    CanvasPixelMap map_;
};

// Exchange steps: apply and revert both swap the held value with the document's.
class GuidesStep final : public SwapMemberStep<&Document::guides> {
public:
    using SwapMemberStep::SwapMemberStep;

    // A step putting the guides moved by (sx · pos + ox) for vertical guides and
    // (sy · pos + oy) for horizontal ones; null when there are no guides.
    static std::unique_ptr<GuidesStep> scaled(const std::vector<Guide>& guides, float sx, float sy, float ox,
                                              float oy, std::string name);
};

using PathsStep = SwapMemberStep<&Document::paths>;
using CanvasPlacementStep = SwapMemberStep<&Document::placement>;
using LayerCompsStep = SwapMemberStep<&Document::comps>;

// The bytes of the channels' mask tiles.
uint64_t alpha_channels_memory(const std::vector<AlphaChannel>& channels);
using ChannelsStep = SwapMemberStep<&Document::channels, &alpha_channels_memory>;

// "Make Work Path": the path list and the selection together.
class WorkPathStep final : public UndoCommand {
public:
    WorkPathStep(std::vector<VecPath> paths, std::optional<MaskTiles> selection);
    std::string name() const override { return "Make Work Path"; }
    Status apply(Document& doc) override;
    Status revert(Document& doc) override { return apply(doc); }
    uint64_t memory() const override;

private:
    std::vector<VecPath> paths_;
    std::optional<MaskTiles> selection_;
};

// The quick-mask layer and the selection together.
class QuickMaskStep final : public UndoCommand {
public:
    QuickMaskStep(std::string name, std::optional<Layer> quick_mask, std::optional<MaskTiles> selection);
    std::string name() const override { return name_; }
    Status apply(Document& doc) override;
    Status revert(Document& doc) override { return apply(doc); }
    uint64_t memory() const override;

private:
    std::string name_;
    std::optional<Layer> quick_mask_;
    std::optional<MaskTiles> selection_;
};

}  // namespace orvane
