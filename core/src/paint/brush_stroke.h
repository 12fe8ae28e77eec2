#pragma once
// One press, drag and release of a painting tool on one raster layer: the pointer path
// smoothed and spaced into dabs, every tile remembered before its first write (the old tile,
// or for a tile the layer alone holds the old rows the dabs change, written in place), and
// at release the touched tiles as one undo step.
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
#include "paint/stroke_coverage.h"
#include "paint/tip_coverage_cache.h"
#include "pixels/lazy_tile_fills.h"
#include "pixels/tile_map.h"
#include "pixels/tile_row_bands.h"

namespace orvane {

class DabBatch;
struct DabQueue;

// The lists of a pointer move's dab batch, kept by the stroke so that each move reuses them
// rather than growing them anew. Copies start without them, so two strokes never share them.
class SpareDabQueue {
public:
    SpareDabQueue() = default;
    SpareDabQueue(const SpareDabQueue&) {}
    SpareDabQueue& operator=(const SpareDabQueue&) {
        queue.reset();
        return *this;
    }
    SpareDabQueue(SpareDabQueue&&) noexcept = default;
    SpareDabQueue& operator=(SpareDabQueue&&) noexcept = default;
    std::shared_ptr<DabQueue> queue;
};

// What a stroke keeps of one tile from before its first write there. A tile that only the
// layer held is written in place and keeps its old rows in `bands`, band by band before the
// dabs first change them; any other keeps the tile as it was (`tile`, null = no tile).
struct StartTile {
    ColorTileRef tile;
    std::shared_ptr<TileRowBands> bands;
};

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
    std::map<TileCoord, StartTile> snapshots;  // before the first write
    LayerId layer_id;
    BrushParams params;
    // Kinds whose pixels read nothing but their own start value write tiles in place and read
    // the start pixels through `snapshots` (stroke_start_pixel); the others keep the whole
    // layer as it was at the start (which also keeps its tiles shared, so never in place).
    bool writes_in_place = false;
    TileMap start_tiles;  // empty when writes_in_place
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
    StrokeCoverage coverage;
    TipCoverageCache tip_grids;
    std::optional<std::vector<Rgba>> smudge_buffer;
    std::optional<std::array<float, 3>> mixer_reservoir;
    // With log_dabs set, every dab stamped, in order (for scripted checks).
    bool log_dabs = false;
    std::vector<Dab> dab_log;
    // The gathering batch of the segment being placed (null: every dab stamps at once).
    DabBatch* dab_batch = nullptr;
    SpareDabQueue spare_dab_queue;
    // Layer tiles a dab stamped at once took from another holder (or made), filled band by
    // band as dabs reach their rows; place_dab and finish fill the rest before they return,
    // and a direct caller of stamp_brush_dab before the layer is read.
    LazyTileFills layer_fills;
};

// Adds the layer's tile at (tx, ty) to the snapshots unless they already hold it; called
// before a layer tile is first taken for writing. With `in_place`, a tile nothing but the
// layer holds is remembered by its rows (an empty band set the writer fills before writing).
StartTile& remember_start_tile(std::map<TileCoord, StartTile>& snapshots, const TileMap& layer, int32_t tx,
                               int32_t ty, bool in_place = false);

// The pixel as it was when the stroke began, for a stroke that writes in place; `layer` is
// the layer's map now.
Rgba stroke_start_pixel(const BrushStroke& stroke, const TileMap& layer, int32_t x, int32_t y);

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
