#pragma once
// Narrowing and widening a dense picture by seams of least energy (content-aware
// scaling): one seam at a time on the calling thread, the energy found again after each.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pixels/pixel.h"

namespace orvane {

// A dense row-major picture of straight-alpha pixels; pixel (x, y) is y × width + x.
struct RgbaImage {
    std::vector<Rgba> pixels;
    uint32_t width = 0;
    uint32_t height = 0;
};

// |f(x − 1, y) − f(x + 1, y)| + |f(x, y − 1) − f(x, y + 1)| with f = a·0.3 + a·luma and
// the coordinates clamped to the picture.
std::vector<float> seam_energy_map(const RgbaImage& image);

// The column of each row (top first) of the path of least cumulative energy: neighbours
// differ by at most one column, ties keep the centre, then the left.
std::vector<uint32_t> find_min_seam(const std::vector<float>& energy, uint32_t width, uint32_t height);

// The picture brought to `target` columns: narrower by removing seams one by one; wider
// by duplicating (as averages with the right neighbour) up to width − 1 least seams in
// one pass.
RgbaImage remove_seams(RgbaImage image, uint32_t target);

// Rows and columns exchanged: (x, y) goes to (y, x).
RgbaImage transpose_rgba(const RgbaImage& image);

}  // namespace orvane
