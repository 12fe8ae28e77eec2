#pragma once
// Select Subject without a model: background colours learnt from the image border, a
// centre-weighted colour-distance score on a grid of at most 256 × 256 cells, Otsu's
// threshold, the largest subject region with its enclosed holes, and a soft edge.
// Also the two grid helpers Select Sky and Focus Area share.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/rect.h"
#include "base/result.h"
#include "model/edit_session.h"
#include "pixels/dense_buffer.h"
#include "pixels/tile_map.h"
#include "selection/mask_combine.h"

namespace orvane {

// Two rounds of an edge-normalised box mean (rows, columns, rows, columns): near an edge
// the mean is over the elements that exist. Radius 0 returns the grid unchanged.
std::vector<float> box_blur_twice(std::span<const float> grid, int32_t width, int32_t height, int32_t radius);
// The values above 0 of a grid whose element (column, row) is document pixel (column,
// row), clamped to at most 1; none when no value is above 0.
std::optional<MaskTiles> mask_from_values(std::span<const float> grid, int32_t width, int32_t height);

// The subject of a flattened image, at the image's origin. Fails with "image too small"
// (7 pixels or less either way) or "no subject found".
Result<MaskTiles> select_subject_mask(const DenseBuffer& image);
// The subject of the whole composite made the selection ("Select").
Status select_subject(EditSession& session);
// The Object Selection tool: the subject of the composite inside the rectangle (clipped
// to the canvas, at least 8 pixels each way, else "drag a larger box around the object")
// meeting the selection by mode.
Status combine_subject_selection(EditSession& session, const Rect& rect, SelectionMode mode);

}  // namespace orvane
