#pragma once
// The layer effect renderer: one raster layer with its layer style drawn onto the part of
// the composite being filled. Shadows, glows and the outer parts of strokes and bevels
// build an outer buffer, the content with its overlays and inner effects an inner buffer;
// the two are merged by the layer's coverage and mixed in by its opacity.
#include <cstdint>
#include <span>

#include "pixels/blend/blend_mode.h"
#include "model/layer_style.h"
#include "model/layer.h"
#include "pixels/pixel.h"
#include "base/rect.h"
#include "pixels/tile_map.h"

namespace orvane {

// The effects furthest reach the renderer widens its working rectangle by; the effect
// parameters' own ranges stay far below it (a drop shadow of distance 1000 and size 250
// reaches 1252 pixels).
inline constexpr int32_t kMaxEffectMargin = 4096;

// Draws the layer and every effect present in `style` (hidden and off are not read) onto
// `destination`, the width × height pixels of `rect`. fill and opacity are on the 1/255
// grid already. Reads the calling thread's composite settings; nothing is returned.
void render_layer_effects(const TileMap& tiles, const LayerMask* mask, const VectorMask* vector_mask,
                          const LayerStyle& style, float fill, BlendMode mode, float opacity, bool blend_interior,
                          bool transparency_shapes, std::span<Rgba> destination, const Rect& rect);

// The hash behind effect noise and glow-gradient jitter: −1 … 1 from the document
// position and a seed.
float effect_noise(int32_t x, int32_t y, uint32_t seed);

inline constexpr uint32_t kEffectNoiseSeed = 0x2CE72DEDu;
inline constexpr uint32_t kGlowJitterSeed = 0x6EFA360Cu;

// The offset of an effect at `angle` degrees and `distance` pixels: (round(−cos a × d),
// round(sin a × d)), saturating, NaN giving 0.
std::pair<int32_t, int32_t> effect_offset(float angle, float distance);

// How far the effects of `style` widen the working rectangle (drop shadows, outer glow,
// strokes, bevel), capped at kMaxEffectMargin.
int32_t effect_working_margin(const LayerStyle& style);

}  // namespace orvane
