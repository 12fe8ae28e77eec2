/*
 * Connects the colour adjustments to the operation table. attach_colour_adjustment_kernels pairs a
 * function that turns parameters into settings with one that maps a single pixel, and pixel_kernel
 * wraps the pair into a kernel over a tile map. Settings such as cubes and tables are thus built
 * once per kernel call and not once per pixel.
 */
#include "ops/adjust/colour_adjust_ops.h"

#include <array>
#include <cassert>
#include <utility>

#include "ops/adjust/colour_balance.h"
#include "ops/adjust/colour_cubes.h"
#include "ops/adjust/colour_mix_pixels.h"
#include "ops/adjust/hue_saturation_adjust.h"
#include "ops/op_table.h"
#include "ops/adjust/tone_tables.h"
#include "pixels/tile_pixel_walk.h"

namespace orvane {
namespace {

// An absent key reads as 0, so a missing parameter raises no error.
float param(const ParamMap& params, const char* key) {
    const auto it = params.find(key);
    return it == params.end() ? 0.f : it->second;
}

// A whole-map kernel that builds its settings once, then maps every selected pixel.
template <class Prepare, class Pixel>
TileMapKernel pixel_kernel(Prepare prepare, Pixel pixel) {
    // Both functions are captured by copy, because the kernel runs after this function has
    // returned.
    return [prepare, pixel](const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                            const OpContext&) -> ApplyOpResult {
        const auto settings = prepare(params);
        return map_layer_pixels_in_selection(tiles, selection, [&](float* rgba, size_t count) {
            for (size_t p = 0; p < count * 4; p += 4) {
                // The pixel is copied before the writes, so storing red cannot alter what the
                // function reads for the other channels.
                const Rgba out = pixel(settings, Rgba{rgba[p], rgba[p + 1], rgba[p + 2], rgba[p + 3]});
                rgba[p] = out.r;
                rgba[p + 1] = out.g;
                rgba[p + 2] = out.b;
                rgba[p + 3] = out.a;
            }
        });
    };
}

struct VibranceCubes {
    std::optional<ColorCube> vibrance, saturation;
};

// Every kernel here maps each pixel alone (pixel_kernel), so each is marked pointwise.
void attach(const char* id, TileMapKernel kernel) {
    // The call stands outside the assert so that it still runs in builds where NDEBUG removes the
    // assert.
    [[maybe_unused]] const Status attached = set_op_kernel(id, std::move(kernel), true);
    assert(attached.ok());
}

}  // namespace

void attach_colour_adjustment_kernels() {
    attach("image.adjust.vibrance",
           pixel_kernel(
               [](const ParamMap& p) {
                   return VibranceCubes{blend_color_lut(CubeKind::Vibrance, param(p, "vibrance")),
                                        blend_color_lut(CubeKind::Saturation, param(p, "saturation"))};
               },
               [](const VibranceCubes& c, const Rgba& px) { return vibrance_pixel(c.vibrance, c.saturation, px); }));
    attach("image.adjust.hue_saturation", pixel_kernel(hue_saturation_settings, hue_saturation_adjust_pixel));
    attach("image.adjust.black_white", pixel_kernel(black_white_settings, black_white_pixel));
    attach("image.adjust.photo_filter", pixel_kernel(photo_filter_settings, photo_filter_pixel));
    attach("image.adjust.channel_mixer", pixel_kernel(channel_mixer_matrix, channel_mixer_pixel));
    attach("image.adjust.color_balance", pixel_kernel(
                                             [](const ParamMap& p) {
                                                 const ColorBalanceValues v = color_balance_values(p);
                                                 // Parameters are floats, so the switch counts as on
                                                 // from 0.5; a missing key leaves it off.
                                                 const bool preserve = param(p, "preserve") >= 0.5f;
                                                 std::array<ColorBalanceTables, 3> t;
                                                 // v is indexed by row and then by channel; each
                                                 // channel's tables take that channel's value from
                                                 // all three rows.
                                                 for (size_t c = 0; c < 3; ++c)
                                                     t[c] = color_balance_tables(v[0][c], v[1][c], v[2][c], preserve,
                                                                                 gamma_with_toe);
                                                 return t;
                                             },
                                             color_balance_pixel));
}

}  // namespace orvane
