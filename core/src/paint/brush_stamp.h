#pragma once
// Putting one dab of a stroke into its layer: the tip's coverage per pixel (round or
// sampled, hardness, roundness, angle, flips, then wet edges, noise, texture and the dual
// brush) raises the stroke's coverage, and every pixel whose coverage grew is recomputed
// from its stroke-start value by the tool kind's rule. The stroke's opacity is therefore a
// ceiling overlapping dabs never pass.
#include <memory>

#include "base/rect.h"
#include "base/result.h"
#include "model/document.h"
#include "paint/brush_params.h"
#include "pixels/pixel.h"

namespace orvane {

class BrushStroke;
struct DabQueue;

// Stamps the stroke's current dab centred at (x, y). Returns the dab's box clipped to the
// canvas ((0, 0, 0, 0) when nothing of it is on the canvas), whether or not a pixel
// changed, or the error of looking the layer up. Raises the dab counter on every call.
// Rows of layer tiles the dab did not reach may be left unset (`BrushStroke::layer_fills`):
// the caller fills them before the layer is read; place_dab does.
Result<Rect> stamp_brush_dab(BrushStroke& stroke, Document& doc, float x, float y);

// The dabs of one stroke segment, gathered while the batch lives on the stroke and stamped
// tile by tile on the pool when it flushes (at the latest when it ends). Each tile takes its
// dabs in the order they were placed and no two tiles share a pixel, so the layer ends as
// stamping the dabs one after another leaves it. Only kinds whose pixels depend on nothing
// but themselves gather; the others, and strokes on a transparency-locked layer (whose
// alpha is put back after each position), stamp at once as before.
class DabBatch {
public:
    DabBatch(BrushStroke& stroke, const Document& doc);
    ~DabBatch();
    DabBatch(const DabBatch&) = delete;
    DabBatch& operator=(const DabBatch&) = delete;
    void flush();

    using Queue = DabQueue;
    // Where the stamper puts the dabs it gathers; null when this batch gathers nothing.
    Queue* queue() { return queue_.get(); }

private:
    void stamp_gathered();

    BrushStroke& stroke_;
    std::shared_ptr<Queue> queue_;
};

// Kinds whose new pixel depends on its own start value and coverage alone (Brush, Eraser,
// Dodge, Burn, Sponge): their tiles of one dab may be walked side by side, and their strokes
// write in place.
bool brush_kind_is_pixel_local(BrushToolKind kind);

// Whether the value names one of the 18 kinds; begin refuses any other.
bool brush_kind_is_built(BrushToolKind kind);

// The dab's coverage of pixel (i, j) before the stroke's flow: 0 or less means untouched.
float dab_pixel_coverage(const BrushStroke& stroke, const Dab& dab, int32_t i, int32_t j);

}  // namespace orvane
