#pragma once
// What a live preview's first picture works on: the canvas's cells that meet the part of
// the document the window shows, at the canvas's level. A drag's pictures then cost what
// is on screen (a zoomed-in view of a 24-megapixel photo shows a small part of it), and
// the cells off it keep what they showed until the exact preview replaces every cell.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "base/rect.h"
#include "base/result.h"
#include "canvas/preview_texels.h"
#include "layers/apply_op_to_layer_copy.h"
#include "model/param_map.h"
#include "pixels/dense_buffer.h"
#include "pixels/tile_map.h"

namespace orvane {

// Whether the cell is part of the picture: it meets `shown`, or nothing limits the picture.
bool cell_shown(const Rect& cell, const std::optional<Rect>& shown);

// Whether `shown` leaves out some of a width × height document's cells.
bool shows_fewer_cells(const std::optional<Rect>& shown, uint32_t width, uint32_t height);

// The texels at `level` of a width × height document's cells, `draw` making those of the
// cells shown and the others left empty (preview_texels_cover); CoreError::stopped() when
// the stop flag is raised between two cells.
Result<std::shared_ptr<PreviewTexels>> texels_of_shown_cells(uint32_t width, uint32_t height, uint8_t level,
                                                             const std::optional<Rect>& shown,
                                                             const std::function<DisplayImage(const Rect&)>& draw);

// The bounds of the cells meeting `shown` (all of them when unset) in a width × height
// document's pixels, carried to `level` (each edge out to the level pixel it touches);
// empty when none is shown.
Rect shown_cells_at_level(uint32_t width, uint32_t height, uint8_t level, const std::optional<Rect>& shown);

// The texels at `level` of the cells meeting `shown` of a width × height document, each cut
// from `composite`: the level's composite of those cells' bounds (shown_cells_at_level) or
// of more, made `coarser` levels further (each of its pixels then stands for
// 2^coarser × 2^coarser texels). One composite for every cell: each composite of its own
// would work the effects' reach around every cell again.
Result<std::shared_ptr<PreviewTexels>> texels_cut_from_composite(uint32_t width, uint32_t height, uint8_t level,
                                                                 const std::optional<Rect>& shown,
                                                                 const DenseBuffer& composite, uint8_t coarser = 0);

// The operation on a layer's pixels reduced to `level` of a width × height document. A
// pointwise one runs only on the tiles under the shown cells and a tile around them (what
// the composite of those cells reads, a layer style's reach at the level included), the
// other tiles kept as they are; any other operation runs on every tile.
Result<TileMap> apply_op_to_shown_tiles(const LayerOpInputs& inputs, std::string_view op_id, const TileMap& tiles,
                                        const ParamMap& params, uint32_t width, uint32_t height, uint8_t level,
                                        const std::optional<Rect>& shown);

}  // namespace orvane
