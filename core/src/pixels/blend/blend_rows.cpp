#include "pixels/blend/blend_rows.h"

#include <algorithm>
#include <cstdint>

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

}  // namespace

void blend_rows(std::span<Rgba> dst, std::span<const Rgba> src, BlendMode mode, float factor) {
    for_each_pixel_pair(dst, src, 0, [=](Rgba& d, const Rgba& s, size_t) {
        blend_pixel_over(d, s, mode, factor);
    });
}

void blend_rows_masked(std::span<Rgba> dst, std::span<const Rgba> src, BlendMode mode,
                       float factor) {
    for_each_pixel_pair(dst, src, 0, [=](Rgba& d, const Rgba& s, size_t) {
        blend_pixel_with_coverage(d, s, mode, factor);
    });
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
