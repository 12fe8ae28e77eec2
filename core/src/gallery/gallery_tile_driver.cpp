#include "gallery/gallery_tile_driver.h"

#include <optional>
#include <utility>
#include <vector>

#include "base/cancel_flag.h"
#include "base/work_progress.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "pixels/blur/buffer_sampling.h"
#include "pixels/tile_blend.h"
#include "pixels/tile_map_bounds.h"

namespace orvane {
namespace {

constexpr double kReadShare = 0.05, kWriteShare = 0.05;

}  // namespace

Rect gallery_work_rect(const TileMap& tiles, const Rect& target) {
    const std::optional<Rect> bounds = tile_map_bounds(tiles);
    if (!bounds) return target;
    const Rect inside = Rect::intersection(*bounds, target);
    return inside.empty() ? target : inside;
}

Result<TileMap> gallery_filter_tile_driver(const TileMap& tiles, const MaskTiles* mask, const Rect& target,
                                           uint32_t margin, const GalleryRoutine& routine) {
    if (target.empty()) return TileMap(tiles);
    const Rect work = gallery_work_rect(tiles, target);
    const std::optional<Rect> padded = grow_rect_checked(work, int64_t(margin));
    if (!padded) return CoreError::message("the area is too large to process");
    // For a progress line: the routine's passes are nearly all of the work, reading the layer
    // and writing it back a sliver each, so a quick read does not count as the whole.
    std::optional<ProgressStage> stage(std::in_place, 0.0, kReadShare);
    Result<UnsetFloats> read = read_tiles_to_unset_buffer(tiles, *padded);
    if (!read.ok()) return read.error();
    UnsetFloats pixels = std::move(read.value());
    pad_buffer_edges_clamped(pixels, *padded, target);
    if (stop_raised()) return CoreError::stopped();

    stage.reset();
    stage.emplace(kReadShare, 1.0 - kWriteShare);
    std::optional<GalleryOutput> result(routine(GalleryBuffer{pixels, *padded}));
    stage.reset();
    stage.emplace(1.0 - kWriteShare, 1.0);
    // Raised while the routine ran: some of its passes may have ended early.
    if (stop_raised()) return CoreError::stopped();
    if (result->floats().size() != pixels.size())
        return CoreError::message("a gallery filter returned a buffer of the wrong size");
    pixels = {};
    const TileMap filtered = TileMap::from_dense_rect(*padded, result->floats());
    result.reset();
    TileMap replaced = tiles.replace_rect_from(filtered, work);
    return blend_tiles_through_mask(tiles, std::move(replaced), mask);
}

}  // namespace orvane
