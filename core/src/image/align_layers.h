#pragma once
// Align, Distribute and Auto-Align of the target layers: whole-pixel moves that line
// their content up with the selection, with each other, or with a reference layer.
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/layer_id.h"
#include "base/rect.h"
#include "base/result.h"
#include "model/undo_command.h"
#include "pixels/tile_map.h"

namespace orvane {

class EditSession;

// The whole-pixel offset that lines `content` up with `reference` by the keyword
// ("left", "hcenter", "right", "top", "vcenter", "bottom"; halves by integer division);
// "bad align <keyword>" for another word.
Result<std::pair<int32_t, int32_t>> align_offset(std::string_view keyword, const Rect& content, const Rect& reference);

// "Align": the targets' content edges or centres go to the selection's bounds, else to
// their joint bounds. One target or none: align_active_layer_to_selection.
Status align_layers(EditSession& session, std::string_view keyword);

// Aligns the move targets' joint bounds to the selection (else the canvas) as a
// "Free Transform" (Transform Again repeats it); "layer is empty" without content.
Status align_active_layer_to_selection(EditSession& session, std::string_view keyword);

// Whether an align would act rather than fail: one target or none needs unlocked move
// targets with content (they go to the selection, else the canvas); more targets need
// one with content.
bool can_align_layers(const EditSession& session);

// Whether three or more targets have content to distribute.
bool can_distribute_layers(const EditSession& session);

// "Distribute": three or more targets spaced evenly by the keyword's edge or centre,
// the outer two staying; "select three or more layers to distribute".
Status distribute_layers(EditSession& session, std::string_view keyword);

// The position Distribute sorts by; any word but the horizontal ones means the bottom.
float distribute_key(std::string_view keyword, const Rect& content);

// Adds the steps (labelled "Align") moving a layer, a group's raster descendants, and
// their linked masks by (dx, dy); layer not found for a missing id.
Status shift_layers_for_align(const EditSession& session, LayerId id, int32_t dx, int32_t dy,
                              std::vector<UndoCommandPtr>& steps);

// cols × rows lumas sampled every `step` pixels from (x0, y0), NaN where alpha ≤ 0.5.
std::vector<float> alignment_thumbnail(int32_t x0, int32_t y0, const TileMap& tiles, float step, int32_t cols,
                                       int32_t rows);

// "Auto-Align Layers": each selected pixel layer above the lowest is moved by the whole
// pixel shift that best matches its content to the lowest one; "select two or more
// layers to align".
Status auto_align_layers(EditSession& session);

}  // namespace orvane
