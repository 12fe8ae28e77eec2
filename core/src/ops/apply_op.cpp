#include "ops/apply_op.h"

#include <string>

#include "ops/op_table.h"
#include "pixels/tile_pixel_walk.h"

namespace orvane {

ApplyOpResult apply_op(std::string_view op_id, const TileMap& tiles, const MaskTiles* selection,
                       const ParamMap& params, const OpContext& context) {
    const OpEntry* entry = find_op(op_id);
    if (!entry) return CoreError::message("unknown operation " + std::string(op_id));
    if (const GivenParamsKernel* kernel = std::get_if<GivenParamsKernel>(&entry->kernel))
        return kernel->run(tiles, selection, params, context);
    ParamMap resolved = entry->described() ? resolve_op_params(entry->describe().params, params) : ParamMap{};
    // Keys a caller may add beyond the description, read from the given map: the legacy
    // contrast pivot adjustment layers fix instead of measuring it.
    for (const char* key : {"legacy_pivot"})
        if (const auto it = params.find(key); it != params.end()) resolved.insert(*it);
    // Gradient Map's custom gradient: its "gm_" stop keys, as many as the caller gave.
    if (op_id == "image.adjust.gradient_map")
        for (const auto& [key, value] : params)
            if (key.starts_with("gm_")) resolved.insert({key, value});
    if (const PixelKernel* kernel = std::get_if<PixelKernel>(&entry->kernel)) {
        return map_layer_pixels_in_selection(
            tiles, selection, [&](float* rgba, size_t count) { (*kernel)(rgba, count, resolved, context); });
    }
    if (const TileMapKernel* kernel = std::get_if<TileMapKernel>(&entry->kernel))
        return (*kernel)(tiles, selection, resolved, context);
    return CoreError::message("operation " + std::string(op_id) + " has no implementation");
}

}  // namespace orvane
