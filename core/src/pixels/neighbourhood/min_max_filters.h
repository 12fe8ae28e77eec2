#pragma once
// Running minimum and maximum over square and round windows of one plane, and the
// Minimum/Maximum of a whole premultiplied RGBA buffer. Windows are clipped to the plane:
// positions outside never win. The plane and buffer passes are stoppable loops: under a
// raised stop flag rows not begun are left undone, so the caller checks stop_raised().
#include <cstdint>
#include <span>
#include <vector>

namespace orvane {

enum class MinMax : uint8_t { Maximum, Minimum };

// out[x] = max (or min) of row[x − h … x + h], the window clipped to the row; n values.
// A NaN never replaces a value already found.
void min_max_filter_rows(const float* row, size_t n, int32_t h, MinMax op, float* out);

// The square window (2r + 1)² of every value: rows, then columns through a transpose.
// A constant plane comes back as a copy.
std::vector<float> min_max_filter_plane(std::span<const float> plane, int32_t width, int32_t height, int32_t r,
                                        MinMax op);

// The disc of radius r + 0.5 as rows of wholly covered pixels and partly covered ones.
struct RoundKernel {
    struct Edge {
        int32_t dx = 0;
        int32_t dy = 0;
        float coverage = 0.f;  // strictly between 0 and 1
    };
    int32_t r = 1;
    // One half-width per row dy = −(r + 1) … r + 1 (index dy + r + 1); −1 when the row has
    // no wholly covered pixel.
    std::vector<int32_t> extents;
    std::vector<Edge> edges;
};

// The kernel of radius r (values below 1 count as 1): pixel centres at distance B from the
// centre are inside when B ≤ r + 0.5 − √½, outside when B ≥ r + 0.5 + √½, and otherwise
// covered by the share of their 16 × 16 sample points inside the disc.
RoundKernel round_kernel(int32_t r);

// Output row y of the round window over a W × H plane, written into out (W values).
void round_min_max_row(std::span<const float> plane, int32_t width, int32_t height, const RoundKernel& kernel,
                       MinMax op, int32_t y, float* out);

// Minimum or Maximum of a premultiplied RGBA buffer with the round kernel, per straight
// channel plane (constant planes copied); the radius counts as at least 1.
std::vector<float> round_min_max_planes(std::span<const float> premultiplied, int32_t width, int32_t height,
                                        int32_t r, MinMax op);

}  // namespace orvane
