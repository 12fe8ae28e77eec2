/*
 * Changes document-wide records in steps that can be taken back. Some keep the new value and hold
 * the old one only while applied; others exchange their value with the document's, so what they
 * hold alternates between new and old. The canvas map step keeps just its map and notes the
 * inverse on undo.
 */
#include "model/undo_steps_document.h"

#include <utility>

#include "model/undo_steps.h"

namespace orvane {

namespace {
uint64_t optional_mask_memory(const std::optional<MaskTiles>& mask) { return mask ? mask_tiles_memory(*mask) : 0; }
}  // namespace

SetSelection::SetSelection(std::string name, std::optional<MaskTiles> selection)
    : name_(std::move(name)), new_selection_(std::move(selection)) {}

Status SetSelection::apply(Document& doc) {
    std::optional<MaskTiles> previous = std::move(doc.selection);
    // Copied, not moved, so that a redo can set the same selection again.
    doc.selection = new_selection_;
    kept_ = std::move(previous);
    return {};
}

Status SetSelection::revert(Document& doc) {
    if (!kept_) return CoreError::message("SetSelection reverted twice");
    doc.selection = std::move(*kept_);
    kept_.reset();
    return {};
}

// With 2 mask tiles in the new selection and 3 in the old, this is 5 × 262144 = 1310720 bytes
// while applied and 524288 after a revert.
uint64_t SetSelection::memory() const {
    return saturating_add(optional_mask_memory(new_selection_), kept_ ? optional_mask_memory(*kept_) : 0);
}

DocInfoStep::DocInfoStep(std::string name, DocumentInfo info) : name_(std::move(name)), new_info_(std::move(info)) {}

Status DocInfoStep::apply(Document& doc) {
    DocumentInfo previous = std::move(doc.info);
    doc.info = new_info_;
    kept_ = std::move(previous);
    return {};
}

Status DocInfoStep::revert(Document& doc) {
    // With nothing kept this succeeds and leaves the document alone, unlike `SetSelection`, which
    // returns an error.
    if (!kept_) return {};
    doc.info = std::move(*kept_);
    kept_.reset();
    return {};
}

CanvasSizeStep::CanvasSizeStep(uint32_t width, uint32_t height) : width_(width), height_(height) {}

Status CanvasSizeStep::apply(Document& doc) {
    applied_ = true;
    previous_width_ = doc.width;
    previous_height_ = doc.height;
    // The flag may already be set by an earlier change, so undo puts back the old value instead of
    // clearing it.
    previous_reshaped_ = doc.placement.reshaped;
    doc.width = width_;
    doc.height = height_;
    doc.placement.reshaped = true;
    return {};
}

Status CanvasSizeStep::revert(Document& doc) {
    if (!applied_) return CoreError::message("reverted twice");
    doc.width = previous_width_;
    doc.height = previous_height_;
    doc.placement.reshaped = previous_reshaped_;
    applied_ = false;
    return {};
}

Status CanvasMapStep::apply(Document& doc) {
    doc.canvas_moves.note(map_);
    return {};
}

Status CanvasMapStep::revert(Document& doc) {
    doc.canvas_moves.note(map_.inverse());
    return {};
}

// A vertical guide uses `sx` and `ox`, a horizontal one `sy` and `oy`: a vertical guide at 100
// with sx = 0.5 and ox = 10 moves to 60. Without guides the result is null, so the caller must
// check before using it.
std::unique_ptr<GuidesStep> GuidesStep::scaled(const std::vector<Guide>& guides, float sx, float sy, float ox,
                                               float oy, std::string name) {
    if (guides.empty()) return nullptr;
    std::vector<Guide> moved;
    moved.reserve(guides.size());
    for (const Guide& g : guides) {
        // Written as a product and a sum so that no contraction can change the result.
        const float scaled_pos = g.vertical ? sx * g.pos : sy * g.pos;
        moved.push_back(Guide{g.vertical, scaled_pos + (g.vertical ? ox : oy)});
    }
    return std::make_unique<GuidesStep>(std::move(name), std::move(moved));
}

WorkPathStep::WorkPathStep(std::vector<VecPath> paths, std::optional<MaskTiles> selection)
    : paths_(std::move(paths)), selection_(std::move(selection)) {}

// After the swap the step holds the document's former paths and selection; a second swap would put
// them back.
Status WorkPathStep::apply(Document& doc) {
    std::swap(doc.paths, paths_);
    std::swap(doc.selection, selection_);
    return {};
}

// Counts the selection held at the moment, which is the document's former one after an apply. The
// paths are left out of the sum.
uint64_t WorkPathStep::memory() const { return optional_mask_memory(selection_); }

uint64_t alpha_channels_memory(const std::vector<AlphaChannel>& channels) {
    uint64_t total = 0;
    for (const AlphaChannel& c : channels) total = saturating_add(total, mask_tiles_memory(c.mask));
    return total;
}

QuickMaskStep::QuickMaskStep(std::string name, std::optional<Layer> quick_mask, std::optional<MaskTiles> selection)
    : name_(std::move(name)), quick_mask_(std::move(quick_mask)), selection_(std::move(selection)) {}

// Quick mask and selection change places together, so one step covers turning either into the
// other.
Status QuickMaskStep::apply(Document& doc) {
    std::swap(doc.quick_mask, quick_mask_);
    std::swap(doc.selection, selection_);
    return {};
}

// The sum follows the swap: it measures whichever quick mask and selection the step holds now, and
// an absent one adds 0.
uint64_t QuickMaskStep::memory() const {
    return saturating_add(quick_mask_ ? layer_memory(*quick_mask_) : 0, optional_mask_memory(selection_));
}

}  // namespace orvane
