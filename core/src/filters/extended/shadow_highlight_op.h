#pragma once
// Shadows/Highlights: lightens dark and darkens bright regions by how strongly each pixel's
// edge-aware neighbourhood brightness belongs to the shadows or highlights, with a black and
// white clip from the image's histograms, midtone contrast through colour tables and a
// saturation correction in proportion to the luminance change.
#include <array>
#include <optional>
#include <cstdint>
#include <span>
#include <vector>

#include "ops/op_kernel.h"

namespace orvane {

struct ShadowHighlightParams {
    float shadows = 35.f, shadows_width = 50.f, shadows_radius = 30.f;
    float highlights = 0.f, highlights_width = 50.f, highlights_radius = 30.f;
    float color = 20.f, midtone = 0.f, black_clip = 0.01f, white_clip = 0.01f;
};

// The tone response of an amount 0 … 100 at x; at 50 it is 1 − (1 − x)^4, at 0 x itself.
float shadow_highlight_tone_curve(float amount, float x);

// The values p blurred on a grid of cells about radius / 4 wide in six brightness levels and
// sliced back by the guide g; a (alpha) weighs each pixel.
std::vector<float> shadow_highlight_grid_blur(std::span<const float> p, std::span<const float> g,
                                              std::span<const float> a, int32_t width, int32_t height,
                                              float radius);

using MidtoneTable = std::vector<std::array<float, 3>>;  // 35,937 colours

// The previous table (or the identity grid, for null) blended toward the current one by f.
MidtoneTable blend_midtone_luts(const uint8_t* previous, const uint8_t* current, float fraction);
// The trilinear lookup of a colour (channels clamped to 0 … 1).
std::array<float, 3> midtone_lut_sample(const MidtoneTable& table, const std::array<float, 3>& c);
// The midtone table of a midtone value, none at 0.
std::optional<MidtoneTable> midtone_table_for(float midtone);

// The black and white points of the clips, from the min- and max-channel histograms of a
// premultiplied buffer's pixels with alpha above 0 (0 and 1 when nothing is clipped).
struct ShadowHighlightPoints {
    float black = 0.f, white = 1.f;
};
ShadowHighlightPoints shadow_highlight_clip_points(std::span<const float> premultiplied,
                                                   const ShadowHighlightParams& params);
// A straight channel stretched between the points; with rounding (eight-bit data) it lands
// on a whole level, and a level below 0 becomes 1/255.
float shadow_highlight_entry_channel(float x, const ShadowHighlightPoints& points, bool rounding);

// The new layer; an empty layer comes back as it is. A layer too large for its working
// buffers fails with "the area is too large to process".
ApplyOpResult shadow_highlight_op(const TileMap& tiles, const MaskTiles* selection,
                                  const ShadowHighlightParams& params);

// "image.adjust.shadows_highlights" of the extended engine.
ApplyOpResult shadow_highlight_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                                     const OpContext& context);

}  // namespace orvane
