#pragma once
// Select and Mask's own rows on its parameter page: the Refine Edge Brush toggle with
// its size above the parameters, and the output settings below them; and the parameter
// map the core gets, carrying the brush's dabs.
#include <cstdint>

#include "dialogs/op_dialog_record.h"

namespace orvane {

// The toggle (26 × 22, the brush icon) and "Size" in px.
void draw_refine_brush_row(bool& brush_active, float& brush_size);
// "Amount" 0 … 100 %.
void draw_decontaminate_amount_row(float& amount);
// "Output To": the four destinations, the first two disabled while decontaminating.
void draw_output_to_row(bool decontaminate, uint64_t& output);
// Decontaminate Colors was switched on: Selection and Layer Mask give way to New Layer
// with Layer Mask (the colours need a layer of their own).
void switch_decontaminate_on(RefineState& refine);
// "Output Settings": Decontaminate Colors (switching it on with the output on Selection
// or Layer Mask moves it to New Layer with Layer Mask), its amount, Output To.
void draw_refine_output_settings(RefineState& refine);
// The dialog's values plus "strokes" and "k<i>_x", "k<i>_y", "k<i>_r" per dab.
ParamMap refine_param_map(const OpDialog& dialog);
// Adds the dabs from the stroke's last point to (x, y), a third of the radius apart
// (at least 1 px), or one dab where a stroke starts; the point becomes the last one.
void add_refine_dabs(RefineState& refine, float x, float y);

}  // namespace orvane
