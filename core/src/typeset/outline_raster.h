#pragma once
// The glyph outline rasteriser: lines and quadratic and cubic curves accumulated as signed
// area per pixel; a pixel's coverage is the running sum's magnitude in row-major order,
// capped at 1. Curves are cut into a fixed number of lines by their size alone, so the
// coverage is the same on every machine.
#include <cstdint>
#include <functional>
#include <vector>

#include "typeset/face_lookup.h"

namespace orvane {

class CoverageRaster {
public:
    CoverageRaster(uint32_t width, uint32_t height);
    void line(float x0, float y0, float x1, float y1);
    void quad(float x0, float y0, float x1, float y1, float x2, float y2);
    void cubic(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3);
    // width × height coverages in [0, 1], rows top to bottom.
    std::vector<float> coverage() const;

private:
    uint32_t w_, h_;
    std::vector<float> area_;
};

// The curves of every contour of the outline in order, each point mapped by `map`: the
// implied on-curve points between conic controls made explicit, every contour closed
// back to its first on-curve point.
struct OutlineSink {
    std::function<void(float, float, float, float)> line;
    std::function<void(float, float, float, float, float, float)> quad;
    std::function<void(float, float, float, float, float, float, float, float)> cubic;
};
void walk_outline(const GlyphOutline& outline, const std::function<void(float, float, float&, float&)>& map,
                  const OutlineSink& sink);

// Hands every contour of the outline to the raster, each point mapped by `map` (font
// units, y up → grid, y down).
void draw_outline(CoverageRaster& raster, const GlyphOutline& outline,
                  const std::function<void(float, float, float&, float&)>& map);

}  // namespace orvane
