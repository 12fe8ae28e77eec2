#pragma once
// The Brush Strokes gallery filters (and Glowing Edges, which shares their edge planes).
// Each takes the padded buffer of its tile and returns new pixels of the same layout:
// straight colours on the 8-bit grid written back times the pixel's alpha, alpha kept,
// except Spatter and Sprayed Strokes, which copy whole input pixels.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "base/rect.h"
#include "gallery/gallery_buffer.h"
#include "pixels/tile_map.h"

namespace orvane {

// Median-smoothed colour whose value moves by the local value range times
// (brightness − 25) / 4; the range window spans width + 1 positions per axis.
std::vector<float> apply_accented_edges(const GalleryBuffer& buffer, uint32_t width, double brightness,
                                        uint32_t smoothness);

// Dark pixels stroked along the rising diagonal, light ones along the falling one, then
// sharpened by `sharpness`.
std::vector<float> apply_angled_strokes(const GalleryBuffer& buffer, double balance, uint32_t length,
                                        int32_t sharpness);

// Every channel ranked along both diagonals, averaged and sharpened, `strength` times.
std::vector<float> apply_crosshatch(const GalleryBuffer& buffer, uint32_t length, int32_t sharpness,
                                    uint32_t strength);

// Strokes mixed by the dark share of the neighbourhood, the value stretched between two
// shares of the work rectangle `work` (document coordinates); pixels outside it are kept.
std::vector<float> apply_dark_strokes(const GalleryBuffer& buffer, const Rect& work, uint32_t balance,
                                      uint32_t black, uint32_t white);

// Value strokes, sharpened, stretched between the dark-th and (100 − light)-th
// percentiles of the buffer inset by `inset`, counting only selected pixels.
std::vector<float> apply_ink_outlines(const GalleryBuffer& buffer, uint32_t inset, const MaskTiles* selection,
                                      uint32_t length, double dark, double light);

// Ink Outlines' stroke map of a value plane: the rising stroke weighted by the neighbours
// of value 106 and more, the falling one by the rest.
std::vector<int32_t> ink_outline_strokes(std::span<const int32_t> value, int32_t width, int32_t height,
                                         uint32_t length);

// Per channel the range of the median-smoothed channel times brightness / 2.
std::vector<float> apply_glowing_edges(const GalleryBuffer& buffer, uint32_t width, float brightness,
                                       uint32_t smoothness);

// Every pixel copied from a hashed, optionally smoothed offset, never from outside the
// target rectangle `target` (document coordinates).
std::vector<float> apply_spatter(const GalleryBuffer& buffer, uint32_t radius, uint32_t smoothness,
                                 const Rect& target);

// Every pixel copied from an offset summed along a two-pixel-wide line in `direction`
// (0 right diagonal, 1 horizontal, 2 left diagonal, 3 vertical).
std::vector<float> apply_sprayed_strokes(const GalleryBuffer& buffer, uint32_t length, double radius,
                                         uint32_t direction, const Rect& target);

// The 2 × (length + 3) points (dx, dy) of a sprayed stroke in its direction.
std::vector<std::array<int64_t, 2>> sprayed_stroke_points(uint32_t length, uint32_t direction);

}  // namespace orvane
