/*
 * Recolours the selected pixels of a tile map through a built-in formula or a loaded table and
 * mixes the result with the old colour. The look number arrives as a float and is first turned
 * into an index, which decides where the colour comes from. A loaded table is fetched once, before
 * the pixel walk.
 */
#include "image/color_lookup/color_lookup_op.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "image/color_lookup/builtin_looks.h"
#include "image/color_lookup/look_library.h"
#include "model/param_value.h"
#include "ops/op_table.h"
#include "ops/registry/look_names.h"
#include "pixels/tile_pixel_walk.h"

namespace orvane {
namespace {

constexpr std::string_view kColorLookupId = "image.adjust.color_lookup";

size_t look_index_of(float v) {
    if (!(v > 0.f)) return 0;  // NaN too
    // The float constant rounds to 2^32, so huge values are caught before the cast; 12.9 becomes
    // 12.
    return v >= 4294967295.f ? size_t(UINT32_MAX) : size_t(v);
}

float clamp01(float x) { return std::min(std::max(x, 0.f), 1.f); }

}  // namespace

ApplyOpResult color_lookup_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                                 const OpContext&) {
    const size_t look = look_index_of(param_or(params, "look", 0.f));
    const float amount = param_or(params, "amount", 100.f) / 100.f;
    std::shared_ptr<const CubeLut> table;
    if (look >= kBuiltinLooks) {
        table = loaded_look_table(look);
        if (!table) return CoreError::message("that LUT is no longer loaded");
    }
    // The raw pointer suffices in the lambda because `table` keeps shared ownership until the walk
    // returns; null selects the built-in formula.
    const CubeLut* lut = table.get();
    return map_layer_pixels_in_selection(tiles, selection, [lut, look, amount](float* rgba, size_t count) {
        for (size_t p = 0; p < count * 4; p += 4) {
            const Rgb old{rgba[p], rgba[p + 1], rgba[p + 2]};
            const Rgb v = lut ? sample_lut_trilinear(*lut, old) : builtin_look_color(look, old);
            // At amount 0.5, an old red of 0.2 and a look value of 0.6 give 0.2 + 0.5 · 0.4 = 0.4.
            // Only the look value is clamped, not the old channel or the mix.
            rgba[p] = old.r + amount * (clamp01(v.r) - old.r);
            rgba[p + 1] = old.g + amount * (clamp01(v.g) - old.g);
            rgba[p + 2] = old.b + amount * (clamp01(v.b) - old.b);
        }
    });
}

void attach_color_lookup_kernel() { attach_op_kernels({{kColorLookupId, color_lookup_tiles}}); }

}  // namespace orvane
