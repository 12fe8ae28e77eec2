#pragma once
// One press, drag and release of a painting tool on one raster layer: the pointer path
// smoothed and spaced into dabs, every tile remembered before its first write, and at
// release the touched tiles as one undo step.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/layer_id.h"
#include "base/rect.h"
#include "base/result.h"
#include "model/document.h"
#include "model/undo_steps_pixels.h"
#include "paint/brush_params.h"
#include "paint/tip_coverage_cache.h"
#include "pixels/tile_map.h"

namespace orvane {

class DabBatch;

class BrushStroke {
public:
    // Starts a stroke on `layer` and places its first dab. Fails with LayerNotFound,
    // "layer 'NAME' is locked" (locked or pixels locked), IsGroup, an unknown kind, or the
    // first dab's error; no stroke exists then. `history_source` feeds the history brushes.
    static Result<BrushStroke> begin(Document& doc, LayerId layer, BrushParams params, const StrokeSample& first,
                                     std::shared_ptr<const TileMap> history_source = nullptr);
    // Begin without its last act: the stroke is ready and has placed nothing; its first
    // add_point places the first dab. For callers that watch the stroke from its first
    // dab on (log_dabs).
    static Result<BrushStroke> prepare(Document& doc, LayerId layer, BrushParams params, const StrokeSample& first,
                                       std::shared_ptr<const TileMap> history_source = nullptr);

    // One pointer move: smoothing or the lazy distance, then dabs every step along the
    // path. The union of this call's dab rectangles (empty when none was placed).
    Result<Rect> add_point(Document& doc, const StrokeSample& sample);

    // The stroke's undo step; tiles the stroke left fully transparent leave the layer.
    Result<std::unique_ptr<StrokeTiles>> finish(Document& doc) &&;

    // One dab position as one or more dabs through the dynamics; returns their union.
    Result<Rect> place_dab(Document& doc, float x, float y, float pressure);

    std::string label;
    std::map<TileCoord, ColorTileRef> snapshots;  // before the first write; null = no tile
    LayerId layer_id;
    BrushParams params;
    TileMap start_tiles;
    TileMap source_tiles;
    Rect canvas_rect;
    std::optional<MaskTiles> selection;
    Rect dirty_rect;
    uint64_t dab_count = 0;
    std::shared_ptr<const TileMap> history_source;
    std::array<float, 2> step_vector{0.f, 0.f};
    std::array<float, 4> paint_color{0.f, 0.f, 0.f, 1.f};
    std::optional<std::array<float, 2>> last_point;
    std::optional<std::array<float, 2>> smoothed_point;
    std::optional<std::array<float, 2>> first_point;
    std::optional<Dab> current_dab;
    float next_dab_distance = 0.f;
    std::optional<float> initial_direction;
    std::optional<std::array<float, 3>> stroke_color;
    // The stamper's working state.
    MaskTiles coverage;
    TipCoverageCache tip_grids;
    std::optional<std::vector<Rgba>> smudge_buffer;
    std::optional<std::array<float, 3>> mixer_reservoir;
    // With log_dabs set, every dab stamped, in order (for scripted checks).
    bool log_dabs = false;
    std::vector<Dab> dab_log;
    // The gathering batch of the segment being placed (null: every dab stamps at once).
    DabBatch* dab_batch = nullptr;
};

// Adds the layer's tile at (tx, ty) to the snapshots unless they already hold it; called
// before a layer tile is first taken for writing.
void remember_start_tile(std::map<TileCoord, ColorTileRef>& snapshots, const TileMap& layer, int32_t tx,
                         int32_t ty);

// The body of finish.
Result<std::unique_ptr<StrokeTiles>> collect_stroke_tile_snapshot(BrushStroke&& stroke, Document& doc);

// The path distance between dabs at pressure q: the spacing share of the (pressure-scaled)
// diameter, at least 0.5 px; the Smudge tool steps at most 1.5 px.
float brush_step_length(const BrushParams& params, float pressure);

// The union of two rectangles where an empty one counts as nothing.
Rect unite_dab_rects(const Rect& a, const Rect& b);

// The offset spot healing samples from: the best of 72 candidates around `at` whose ring
// of 16 pixels best matches the ring around the point; (2.5 r, 0) when none is opaque.
std::array<float, 2> search_spot_heal_offset(const TileMap& source, float x, float y, float size);

}  // namespace orvane
