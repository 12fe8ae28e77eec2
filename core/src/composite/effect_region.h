#pragma once
// The part of an effect render's working rectangle that the layer's effects can change:
// from a little above and left of the layer's content to the working rectangle's right and
// bottom edges. Above and left of the content every plane is exactly zero, so nothing is
// drawn there; to the right and below, the moving-sum blurs carry rounding residue up to
// the edge, which shadows and glows paint faintly, so the part runs on to the edge.
#include <cstdint>
#include <optional>

#include "base/rect.h"
#include "model/layer_style.h"
#include "pixels/tile_map.h"

namespace orvane {

// How far beyond the content any plane of `style` can hold a value that is painted or
// read back (offsets, spread, blur, contour smoothing, bevel depth and soften), with room
// to spare; nullopt when the style's values give no bound.
std::optional<int32_t> effect_content_reach(const LayerStyle& style);

// True when `style` paints nothing where the layer's planes are empty: the bevel's gloss
// and shape contours keep flat ground flat, a texture is not softened across the ground,
// and transparency shapes are on.
bool effects_stay_near_content(const LayerStyle& style, bool transparency_shapes);

// The part of `working` the effects of `style` on `tiles` can change (empty when the layer
// has no content there), or nullopt when the whole rectangle must be worked.
std::optional<Rect> effect_changed_rect(const TileMap& tiles, const LayerStyle& style, bool transparency_shapes,
                                        const Rect& working);

// Whether renders limit their planes to effect_changed_rect (on by default); off gives the
// whole-rectangle reference the limited renders are checked against.
void set_effect_rect_limiting(bool on);
bool effect_rect_limiting();

}  // namespace orvane
