#pragma once
// The filters that blur a copy of a layer and compare it with the layer: Box Blur,
// High Pass, Unsharp Mask and Smart Sharpen. Each reads the tile bounds grown by its
// reach into one premultiplied buffer (refusing areas too large for one), works per
// pixel, and merges the result with `tiles` through `selection` (null: everything).
// A map without tiles gives an empty map.
#include <optional>
#include <utility>

#include "base/rect.h"
#include "base/result.h"
#include "pixels/tile_map.h"

namespace orvane {

// One box of radius max(1, round(radius)), pixels beyond the buffer counting as
// transparent (no edge fill), margin ceil(radius) + 1.
Result<TileMap> box_blur_tiles(const TileMap& tiles, float radius, const MaskTiles* selection);

// clamp(colour − blurred colour + 0.5, 0, 1) in every visible pixel; alpha kept. With a
// clamp rectangle (the canvas) the blur sees its edge pixels repeated beyond it.
Result<TileMap> high_pass_tiles(const TileMap& tiles, float radius, const MaskTiles* selection,
                                const std::optional<Rect>& clamp);

// The sharpening step of one 8-bit channel value v (unrounded) against its blurred,
// rounded value u: the difference less the threshold (kept by sign), times the amount in
// 16.16 fixed point (q = floor(amount · 65536)), floored to whole levels.
double unsharp_mask_step(double v, double u, double q, float threshold);

// Unsharp Mask: amount as a fraction (1 = 100 %), threshold in 8-bit levels.
Result<TileMap> unsharp_mask_tiles(const TileMap& tiles, float radius, float amount, float threshold,
                                   const MaskTiles* selection, const std::optional<Rect>& clamp);

// Smart Sharpen's two strengths (k1, k2) for an amount fraction f ≥ 0, interpolated in
// its strength table (the last segment extended past 3).
std::pair<double, double> smart_sharpen_strengths(double f);

// Smart Sharpen: amount in per cent; its two blurs never see an edge fill.
Result<TileMap> smart_sharpen_tiles(const TileMap& tiles, float radius, float amount_percent,
                                    const MaskTiles* selection);

}  // namespace orvane
