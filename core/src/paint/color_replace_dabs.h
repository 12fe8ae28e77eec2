#pragma once
// The Color Replacement tool and the Background Eraser: both weigh a pixel by how close
// its colour is to a sample colour taken once per dab, optionally only inside the region
// of the dab box connected to the dab centre.
#include <cstdint>
#include <vector>

#include "base/rect.h"
#include "paint/brush_params.h"
#include "pixels/pixel.h"

namespace orvane {

class BrushStroke;

// The per-dab sample colour and, for contiguous strokes, the connected region of the box.
struct ColorSample {
    Rgba color;
    Rect box;
    bool contiguous = false;
    std::vector<uint8_t> region;  // one byte per box pixel, row by row; 1 = connected

    // 1 off the contiguous mode, else whether (i, j) (inside the box) is connected.
    float region_factor(int32_t i, int32_t j) const;
};

// 1 − |c − k| / (√3 max(tolerance, 0.01)) held to 0 … 1 over RGB; 0 when k's alpha is 0
// or less.
float color_similarity(const Rgba& c, const Rgba& k, float tolerance);

// Takes the sample (background swatch, the stroke's first point, or the dab centre, read
// from the stroke-start pixels) and grows the region from the dab centre.
ColorSample prepare_color_sample(const BrushStroke& stroke, float x, float y, const Rect& box);

Rgba color_replacement_pixel(const Rgba& o, float alpha, const std::array<float, 3>& paint, float weight,
                             BlendMode mode);
Rgba background_eraser_pixel(const Rgba& o, float alpha, const std::array<float, 3>& paint, float weight,
                             bool protect_foreground, float tolerance);

}  // namespace orvane
