#include "pixels/blend/blend_rows.h"

#include <algorithm>
#include <cstdint>

#include "pixels/blend/blend_rows_kernel.h"
#include "pixels/blend/dissolve.h"
#include "pixels/blend/pixel_compositing.h"

namespace orvane {

namespace {

// The one walk over a pair of slices; f(dst pixel, src pixel, buffer index).
template <class F>
void for_each_pixel_pair(std::span<Rgba> dst, std::span<const Rgba> src, size_t first_index,
                         F&& f) {
    const size_t n = std::min(dst.size(), src.size());
    for (size_t i = 0; i < n; ++i) f(dst[i], src[i], first_index + i);
}

// Rgba is four floats with nothing between them, so a run of pixels is a run of floats.
// Converted without reading a member: an empty row's pointer may be null.
static_assert(sizeof(Rgba) == 4 * sizeof(float));
float* floats_of(Rgba* p) { return reinterpret_cast<float*>(p); }
const float* floats_of(const Rgba* p) { return reinterpret_cast<const float*>(p); }

}  // namespace

void blend_rows(std::span<Rgba> dst, std::span<const Rgba> src, BlendMode mode, float factor) {
    const size_t n = std::min(dst.size(), src.size());
    blend_row_over_kernel(floats_of(dst.data()), floats_of(src.data()), nullptr, n, mode, factor);
}

void place_rows_onto_clear(std::span<Rgba> dst, std::span<const Rgba> src) {
    const size_t n = std::min(dst.size(), src.size());
    place_row_onto_clear_kernel(floats_of(dst.data()), floats_of(src.data()), n);
}

void blend_rows_covered(std::span<Rgba> dst, std::span<const Rgba> src, std::span<const float> coverage,
                        BlendMode mode, float factor) {
    const size_t n = std::min({dst.size(), src.size(), coverage.size()});
    blend_row_over_kernel(floats_of(dst.data()), floats_of(src.data()), coverage.data(), n, mode, factor);
}

void blend_rows_masked(std::span<Rgba> dst, std::span<const Rgba> src, BlendMode mode,
                       float factor) {
    const size_t n = std::min(dst.size(), src.size());
    blend_row_masked_kernel(floats_of(dst.data()), floats_of(src.data()), n, mode, factor);
}

void dissolve_rows(std::span<Rgba> dst, std::span<const Rgba> src, float factor,
                   size_t first_index) {
    for_each_pixel_pair(dst, src, first_index, [=](Rgba& d, const Rgba& s, size_t index) {
        // x and y are the low 16 bits and the rest of the index, wrapped to 32 bits.
        const auto x = int32_t(uint32_t(index & 0xFFFFu));
        const auto y = int32_t(uint32_t(index >> 16));
        if (s.a * factor > dissolve_threshold(x, y))
            blend_pixel_over(d, Rgba{s.r, s.g, s.b, 1.f}, BlendMode::Normal, 1.f);
    });
}

}  // namespace orvane
