#pragma once
// Select and Mask: the selection's edge refined from the active layer's colours, then
// smoothed, stretched, shifted and feathered. While the dialog previews, the selection it
// opened with is kept in the session so that every preview starts from it and Cancel can
// put it back exactly.
#include <optional>
#include <vector>

#include "base/result.h"
#include "model/edit_session.h"
#include "model/param_map.h"
#include "pixels/tile_map.h"

namespace orvane {

// One dab of the refine-edge brush, in document pixels.
struct RefineStrokePoint {
    float x = 0.f;
    float y = 0.f;
    float r = 0.f;
};

// At most this many refine-brush points are read from a parameter map.
inline constexpr size_t kMaxRefineStrokePoints = 100000;

struct SelectAndMaskParams {
    std::vector<RefineStrokePoint> strokes;
    float radius = 0.f;
    float smooth = 0.f;
    float feather = 0.f;
    float contrast = 0.f;
    float shift = 0.f;
};

// The selection the dialog opened with, kept from the first preview until it ends
// (itself none when the document had no selection).
struct SelectAndMaskBase {
    std::optional<MaskTiles> selection;
};

// The value of the key "k<index>_<name>", 0 when absent.
float read_indexed_param(const ParamMap& params, size_t index, const char* name);
// Points first … end − 1 from "k<i>_x", "k<i>_y", "k<i>_r" (absent keys 0).
std::vector<RefineStrokePoint> stroke_points_from_params(const ParamMap& params, size_t first, size_t end);

// The five dialog values resolved against the command's description (defaults, clamped)
// and the refine-brush points from "strokes" and "k<i>_x", "k<i>_y", "k<i>_r" of the
// given map (a negative or NaN count reads 0, at most kMaxRefineStrokePoints).
SelectAndMaskParams select_and_mask_params(const ParamMap& given);

// The refined selection: colour-aware edge refinement (radius ≥ 0.5 or strokes), smooth,
// contrast and shift, feather; everything cut to the document. None when nothing stays
// selected. Fails with "nothing selected", "no active layer", the group error or "the
// area is too large to process"; changes nothing.
Result<std::optional<MaskTiles>> refine_mask_edges(const EditSession& session, const SelectAndMaskParams& params);

// The refined selection set as one step "Select and Mask"; on failure nothing is recorded.
Status commit_select_and_mask(EditSession& session, const SelectAndMaskParams& params);

// One live preview: starts again from the kept selection (keeping the current one first
// when no preview ran yet) and shows the result as the document's selection without a
// history step. On failure the kept selection stays shown.
Status preview_select_and_mask(EditSession& session, const ParamMap& params);

// Ends the dialog: the kept selection (if a preview ran) is put back without a step; with
// `commit` the command "select.select_and_mask" then runs through run_dialog_command.
Status apply_select_and_mask_command(EditSession& session, bool commit, const ParamMap& params);

}  // namespace orvane
