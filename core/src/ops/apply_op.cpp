#include "ops/apply_op.h"

#include <string>

#include "ops/op_table.h"
#include "pixels/tile_pixel_walk.h"

namespace orvane {

ApplyOpResult apply_op(std::string_view op_id, const TileMap& tiles, const MaskTiles* selection,
                       const ParamMap& params, const OpContext& context) {
    const OpEntry* entry = find_op(op_id);
    if (!entry) return CoreError::message("unknown operation " + std::string(op_id));
    if (!entry->runs()) return CoreError::message("operation " + std::string(op_id) + " has no implementation");
    const ParamMap resolved = entry->described() ? resolve_op_params(entry->describe().params, params) : ParamMap{};
    if (const PixelKernel* kernel = std::get_if<PixelKernel>(&entry->kernel)) {
        return map_tile_pixels(tiles, selection,
                               [&](float* rgba, size_t count) { (*kernel)(rgba, count, resolved, context); });
    }
    return std::get<TileMapKernel>(entry->kernel)(tiles, selection, resolved, context);
}

}  // namespace orvane
