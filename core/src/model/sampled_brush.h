#pragma once
// A sampled brush tip: a grey image of coverage values that the painting tools stamp as
// their brush shape, and its bilinear reading in units of the tip's longer side.
#include <cstdint>
#include <string>
#include <vector>

namespace orvane {

// One float per tip pixel, row by row, 0 … 1 (1 full paint). Immutable once made; shared
// by reference count between the library, the brush in use and running strokes.
struct SampledBrush {
    std::string name;
    std::vector<float> tip;
    uint32_t width = 0;
    uint32_t height = 0;
    friend bool operator==(const SampledBrush&, const SampledBrush&) = default;
};

// The tip's coverage at (u, v), measured in units of max(width, height) from the tip's
// centre: bilinear between the four pixels around the point, a pixel outside the tip
// (or missing from a short `tip` list) counting 0; 0 beyond the tip's half-pixel border.
float sample_brush_tip(const SampledBrush& brush, float u, float v);

}  // namespace orvane
