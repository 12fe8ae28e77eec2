/*
 * Runs four filters through one frame: read_source copies the tile bounds plus a margin into a
 * buffer, the filter works on it, and merge_result turns the outcome into tiles and blends it with
 * the input through the selection. Apart from the box blur, the filters blur copies and leave the
 * source buffer as read, then derive each visible pixel's colour from the difference between the
 * two. The buffers are premultiplied, so colours are divided by alpha before they are compared and
 * multiplied by the source alpha afterwards.
 */
#include "pixels/blur/sharpen_filters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/numeric.h"
#include "base/parallel.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "pixels/blur/blur_passes.h"
#include "pixels/tile_blend.h"
#include "pixels/tile_map_bounds.h"

namespace orvane {
namespace {

// The common frame: the read rectangle and its premultiplied pixels.
struct FilterSource {
    Rect rect;
    std::vector<float> pixels;
};

// None for a map without tiles; the reader's error for an area too large for one buffer.
Result<std::optional<FilterSource>> read_source(const TileMap& tiles, int64_t margin) {
    const auto bounds = tile_map_bounds(tiles);
    if (!bounds) return std::optional<FilterSource>{};
    // Bounds that cannot be grown are an error, unlike a map without tiles, which the callers turn
    // into an empty map.
    const auto rect = grow_rect_checked(*bounds, margin);
    if (!rect) return CoreError::message("the area is too large to process");
    auto read = read_tiles_to_buffer(tiles, *rect);
    ORVANE_TRY(read);
    return std::optional<FilterSource>{FilterSource{*rect, std::move(read).value()}};
}

TileMap merge_result(const TileMap& tiles, const Rect& rect, std::span<const float> out, const MaskTiles* selection) {
    return blend_tiles_through_mask(tiles, TileMap::from_dense_rect(rect, out), selection);
}

// Calls f(pixel float index) for every pixel whose source alpha is above 0, rows on the pool.
template <class F>
void for_visible_pixels(const FilterSource& src, F&& f) {
    const size_t width = size_t(src.rect.width);
    // Rows run concurrently, so f may write only to the pixel it is given. Skipping zero alpha is
    // also what lets the callers divide by the source alpha without a guard.
    parallel_for_index(size_t(src.rect.height), [&](size_t y) {
        for (size_t x = 0; x < width; ++x) {
            const size_t i = (y * width + x) * 4;
            if (src.pixels[i + 3] > 0.f) f(i);
        }
    });
}

// Colour without its alpha: 0.2 stored with alpha 0.4 gives 0.5. The floor on alpha keeps the
// division finite where a blurred buffer is fully transparent.
float straight(const std::vector<float>& buf, size_t i, int c) {
    return buf[i + size_t(c)] / std::max(buf[i + 3], 0.000001f);
}

// Rounds the reach up and adds one spare pixel: 2.3 gives 4.
int64_t ceil_margin(double reach) { return int64_t(to_i32(std::ceil(reach))) + 1; }

}  // namespace

Result<TileMap> box_blur_tiles(const TileMap& tiles, float radius, const MaskTiles* selection) {
    auto source = read_source(tiles, ceil_margin(double(radius)));
    ORVANE_TRY(source);
    if (!*source) return TileMap{};
    FilterSource& src = **source;
    // Blurring in place is enough here, because the blend takes the unblurred pixels from `tiles`.
    box_blur_buffer(src.pixels, src.rect.width, src.rect.height, radius, 1);
    return merge_result(tiles, src.rect, src.pixels, selection);
}

Result<TileMap> high_pass_tiles(const TileMap& tiles, float radius, const MaskTiles* selection,
                                const std::optional<Rect>& clamp) {
    auto source = read_source(tiles, blur_plan_margin(radius));
    ORVANE_TRY(source);
    if (!*source) return TileMap{};
    const FilterSource& src = **source;
    // Only this copy receives the clamp fill. The fill therefore shapes the blur but does not
    // reach the output through src.pixels.
    std::vector<float> blurred = src.pixels;
    (void)fill_outside_clamp_rect(blurred, src.rect, clamp);
    blur_buffer_by_radius(blurred, src.rect.width, src.rect.height, radius);
    // Starting from the source keeps alpha, and the pixels that the loop skips, as they were.
    std::vector<float> out = src.pixels;
    for_visible_pixels(src, [&](size_t i) {
        const float a = src.pixels[i + 3];
        for (int c = 0; c < 3; ++c) {
            const float o = src.pixels[i + size_t(c)] / a;
            // A colour equal to its blur lands on 0.5; 0.8 against a blurred 0.6 gives 0.7.
            out[i + size_t(c)] = clamp01(o - straight(blurred, i, c) + 0.5f) * a;
        }
    });
    return merge_result(tiles, src.rect, out, selection);
}

// Adding 32767 before the division rounds to the nearest level, with an exact half going down.
// With v = 120, u = 100, threshold 5 and q = 65536, d becomes 15 and the step is 15.
double unsharp_mask_step(double v, double u, double q, float threshold) {
    double d = v - u;
    // The threshold is subtracted from the size of the difference, not just used as a gate, so the
    // effect grows from zero: with threshold 5, −8 becomes −3 and −4 becomes 0.
    if (threshold > 0.f) d = std::max(std::fabs(d) - double(threshold), 0.0) * (std::signbit(d) ? -1.0 : 1.0);
    return std::floor((d * q + 32767.0) * (1.0 / 65536.0));
}

Result<TileMap> unsharp_mask_tiles(const TileMap& tiles, float radius, float amount, float threshold,
                                   const MaskTiles* selection, const std::optional<Rect>& clamp) {
    auto source = read_source(tiles, blur_plan_margin(radius));
    ORVANE_TRY(source);
    if (!*source) return TileMap{};
    const FilterSource& src = **source;
    std::vector<float> blurred = src.pixels;
    (void)fill_outside_clamp_rect(blurred, src.rect, clamp);
    blur_buffer_by_radius(blurred, src.rect.width, src.rect.height, radius);
    const double q = std::floor(double(amount) * 65536.0);
    std::vector<float> out = src.pixels;
    for_visible_pixels(src, [&](size_t i) {
        const float a = src.pixels[i + 3];
        for (int c = 0; c < 3; ++c) {
            // Only the blurred value is rounded to a level. The source value keeps its fraction,
            // so a step of 0 leaves finer-than-8-bit colour in place.
            const double u = round_half_away(double(straight(blurred, i, c) * 255.f));
            const double v = double(src.pixels[i + size_t(c)] / a * 255.f);
            const double step = unsharp_mask_step(v, u, q, threshold);
            out[i + size_t(c)] = clamp01(float((v + step) / 255.0)) * a;
        }
    });
    return merge_result(tiles, src.rect, out, selection);
}

std::pair<double, double> smart_sharpen_strengths(double f) {
    struct Row {
        double amount, k1, k2;
    };
    // Rows must stay in strictly ascending order of amount, because the interpolation divides by
    // the gap between neighbours.
    static constexpr std::array<Row, 5> kRows = {
        {{0.0, 0.0, 0.0}, {0.5, 0.42, 0.03}, {1.0, 0.905, -0.008}, {2.0, 2.0, -0.24}, {3.0, 3.1, -0.55}}};
    // Anything above 2 uses the last two rows, also past 3, where t exceeds 1. For f = 1.5 the
    // rows are 1 and 2 with t = 0.5, giving k1 = 1.4525 and k2 = −0.124.
    size_t lower = 3;
    if (f <= 0.5) lower = 0;
    else if (f <= 1.0) lower = 1;
    else if (f <= 2.0) lower = 2;
    const Row& a = kRows[lower];
    const Row& b = kRows[lower + 1];
    const double t = (f - a.amount) / (b.amount - a.amount);
    return {a.k1 + (b.k1 - a.k1) * t, a.k2 + (b.k2 - a.k2) * t};
}

Result<TileMap> smart_sharpen_tiles(const TileMap& tiles, float radius, float amount_percent,
                                    const MaskTiles* selection) {
    const float t = std::max(radius, 0.f);
    // v falls from 1 at radius 0.5 to 0 at radius 1, and w from 1 at radius 1.5 to 0.95 at radius
    // 2. They adjust the sigma smoothly at small and large radii: radius 2 gives sigma1 = 1.9 and
    // sigma2 = 3.8.
    const float v = std::clamp(2.f * (1.f - t), 0.f, 1.f);
    const float w = 1.f - 0.05f * std::clamp(2.f * (t - 1.5f), 0.f, 1.f);
    const float sigma1 = std::sqrt(0.11f * v + t * t * w * w);
    const float sigma2 = 2.f * sigma1;
    const auto [k1, k2] = smart_sharpen_strengths(std::max(double(amount_percent) / 100.0, 0.0));
    // Fades the effect in between radius 0.1 and 0.2. At 0.1 or less both strengths are 0, and
    // colours are only floored to 8-bit levels.
    const float j = std::clamp((t - 0.1f) / 0.1f, 0.f, 1.f);
    const float k = (1.f + 0.19f * v) * j;
    const float m1 = float(double(k) * k1), m2 = float(double(k) * k2);

    // Six times sigma1 is three times sigma2, so the margin covers the wider blur as well. Radius
    // 2 gives a reach of 11.4 and a margin of 13.
    auto source = read_source(tiles, ceil_margin(6.0 * double(sigma1)));
    ORVANE_TRY(source);
    if (!*source) return TileMap{};
    const FilterSource& src = **source;
    std::vector<float> b1 = src.pixels, b2 = src.pixels;
    gaussian_blur_buffer_exact(b1, src.rect.width, src.rect.height, sigma1);
    gaussian_blur_buffer_exact(b2, src.rect.width, src.rect.height, sigma2);
    std::vector<float> out = src.pixels;
    for_visible_pixels(src, [&](size_t i) {
        const float a = src.pixels[i + 3];
        for (int c = 0; c < 3; ++c) {
            const float o = src.pixels[i + size_t(c)] / a;
            // Both differences are taken from the unsharpened colour, so neither feeds the other.
            // From 100 % upwards m2 is not positive, and the wider blur's difference then counts
            // against the narrower one's.
            const float s = clamp01(o + m1 * (o - straight(b1, i, c)) + m2 * (o - straight(b2, i, c)));
            // Floors to a whole level; the 0.001 keeps a value just short of one through float
            // error from losing a level. 127.9995 becomes 128, while 127.6 becomes 127.
            out[i + size_t(c)] = std::floor(s * 255.f + 0.001f) / 255.f * a;
        }
    });
    return merge_result(tiles, src.rect, out, selection);
}

}  // namespace orvane
