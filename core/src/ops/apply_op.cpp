/*
 * Both running paths look the operation up by id and pass the parameters through resolved_params,
 * save that apply_op hands the caller's map untouched to a kernel asking for it. apply_op then
 * goes by which alternative the entry's kernel variant holds. The band path ignores the kernel and
 * calls the entry's separate band function, which set_op_bands_per_pixel can build out of a
 * per-pixel kernel. That function must therefore be set before op_makes_bands answers true and
 * apply_op_to_bands can run.
 */
#include "ops/apply_op.h"

#include <algorithm>
#include <limits>
#include <map>
#include <string>

#include "base/cancel_flag.h"
#include "ops/op_table.h"
#include "pixels/tile_pixel_walk.h"

namespace orvane {

namespace {

ParamMap resolved_params(const OpEntry& entry, std::string_view op_id, const ParamMap& params) {
    // An entry without a description starts from an empty map, so its kernel sees just the extra
    // keys let through below. Those are inserted, not assigned: a key the description has already
    // resolved keeps its resolved value.
    ParamMap resolved = entry.described() ? resolve_op_params(entry.describe().params, params) : ParamMap{};
    // Keys a caller may add beyond the description, read from the given map: the legacy
    // contrast pivot adjustment layers fix instead of measuring it.
    for (const char* key : {"legacy_pivot"})
        if (const auto it = params.find(key); it != params.end()) resolved.insert(*it);
    // Gradient Map's custom gradient: its "gm_" stop keys, as many as the caller gave.
    if (op_id == "image.adjust.gradient_map")
        for (const auto& [key, value] : params)
            if (key.starts_with("gm_")) resolved.insert({key, value});
    return resolved;
}

// A per-pixel kernel treats every tile alone: each row of tiles is mapped by itself.
Status map_pixels_to_bands(const TileMap& tiles, const MaskTiles* selection, const TilePixelsFn& fn,
                           const TileBandSink& sink) {
    // The map is ordered by ty, which is what brings the rows to the sink from the top down.
    std::map<int32_t, TileMap> rows;
    for (const auto& [c, tile] : tiles.tiles()) rows[c.ty].put_tile(c.tx, c.ty, tile);
    const CancelCheck stop;
    for (auto& [ty, row] : rows) {
        if (stop()) return CoreError::stopped();
        // A row exists only once a tile was put in it, so both start values are sure to be
        // replaced. Tiles at tx 2 and 5 give a band 4 tiles wide from 2 · kTileSize, the gap
        // included. The extent is taken from the source row, so pruning the result does not narrow
        // it.
        int32_t first = std::numeric_limits<int32_t>::max(), last = std::numeric_limits<int32_t>::min();
        for (const auto& [c, tile] : row.tiles()) {
            first = std::min(first, c.tx);
            last = std::max(last, c.tx);
        }
        TileMap part = map_layer_pixels_in_selection(row, selection, fn);
        // Lets go of the row's source tiles before the sink runs; from here on only the mapped
        // part is needed.
        row = TileMap{};
        part.prune_empty_tiles();
        sink(Rect{first * kTileSize, ty * kTileSize, (last - first + 1) * kTileSize, kTileSize}, std::move(part));
    }
    return {};
}

}  // namespace

ApplyOpResult apply_op(std::string_view op_id, const TileMap& tiles, const MaskTiles* selection,
                       const ParamMap& params, const OpContext& context) {
    const OpEntry* entry = find_op(op_id);
    if (!entry) return CoreError::message("unknown operation " + std::string(op_id));
    if (const GivenParamsKernel* kernel = std::get_if<GivenParamsKernel>(&entry->kernel))
        return kernel->run(tiles, selection, params, context);
    const ParamMap resolved = resolved_params(*entry, op_id, params);
    if (const PixelKernel* kernel = std::get_if<PixelKernel>(&entry->kernel)) {
        return map_layer_pixels_in_selection(
            tiles, selection, [&](float* rgba, size_t count) { (*kernel)(rgba, count, resolved, context); });
    }
    if (const TileMapKernel* kernel = std::get_if<TileMapKernel>(&entry->kernel))
        return (*kernel)(tiles, selection, resolved, context);
    return CoreError::message("operation " + std::string(op_id) + " has no implementation");
}

bool op_makes_bands(std::string_view op_id) {
    const OpEntry* entry = find_op(op_id);
    return entry && bool(entry->bands);
}

Status set_op_bands_per_pixel(std::string_view op_id) {
    const OpEntry* entry = find_op(op_id);
    const PixelKernel* kernel = entry ? std::get_if<PixelKernel>(&entry->kernel) : nullptr;
    if (!kernel) return CoreError::message("operation " + std::string(op_id) + " has no per-pixel kernel");
    // The kernel is captured by value, so the band function does not depend on the entry's
    // storage. Its parameters arrive already resolved by apply_op_to_bands.
    return set_op_band_kernel(op_id, [kernel = *kernel](const TileMap& tiles, const MaskTiles* selection,
                                                        const ParamMap& params, const OpContext& context,
                                                        const TileBandSink& sink) {
        return map_pixels_to_bands(
            tiles, selection, [&](float* rgba, size_t count) { kernel(rgba, count, params, context); }, sink);
    });
}

Status apply_op_to_bands(std::string_view op_id, const TileMap& tiles, const MaskTiles* selection,
                         const ParamMap& params, const OpContext& context, const TileBandSink& sink) {
    const OpEntry* entry = find_op(op_id);
    if (!entry) return CoreError::message("unknown operation " + std::string(op_id));
    if (entry->bands) return entry->bands(tiles, selection, resolved_params(*entry, op_id, params), context, sink);
    return CoreError::message("operation " + std::string(op_id) + " has no band form");
}

}  // namespace orvane
