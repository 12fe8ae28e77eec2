/*
 * Each filter here reads a rectangle of the layer into a dense buffer of four floats per pixel,
 * computes new pixels and hands them back through the selection. Colour is stored multiplied by
 * alpha: emboss divides alpha out before comparing pixels and multiplies it back, while offset and
 * mosaic work on the stored values directly. Emboss needs neighbours and so reads a padded area,
 * offset works on exactly the context rectangle, and mosaic overwrites its buffer in place.
 */
#include "filters/stylize_ops.h"

#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "base/parallel.h"
#include "filters/filter_region.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "pixels/blur/blur_filters.h"
#include "pixels/blur/blur_passes.h"
#include "pixels/tile_blend.h"
#include "pixels/tile_pair_walk.h"

namespace orvane {

namespace {

// The colour with alpha divided out; a fully transparent pixel counts as black, which avoids a
// division by zero.
inline float straight(const float* p, int c) { return p[3] > 0.f ? p[c] / p[3] : 0.f; }

}  // namespace

std::vector<EmbossTap> emboss_taps(int32_t amount, double ox, double oy) {
    std::vector<EmbossTap> taps;
    const double fx = std::floor(ox), fy = std::floor(oy);
    for (int32_t j = 0; j < 2; ++j)
        for (int32_t i = 0; i < 2; ++i) {
            const double px = fx + i, py = fy + j;
            const double distance = std::hypot(px - ox, py - oy);
            // A pixel at distance 1 or more gets no weight, so a whole-number offset leaves one
            // tap of the full amount. Amount 100 at (1.5, 0) gives 50 each to x 1 and x 2. The
            // weights need not add up to the amount: at (0.5, 0.5) four taps of 29 make 116.
            const int32_t w = to_i32(std::floor((1.0 - distance) * amount));
            if (w > 0) taps.push_back({to_i32(px), to_i32(py), w});
        }
    return taps;
}

ApplyOpResult emboss_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                           const OpContext& context) {
    const float height = param_or_zero(params, "height");
    const int32_t amount = std::max(round_to_i32(param_or_zero(params, "amount")), 1);
    const double angle = double(param_or_zero(params, "angle")) * (3.14159265358979323846 / 180.0);
    // Each side lies half the height away from the pixel, in opposite directions; the sine is
    // negated because rows are counted downwards.
    const double ox = std::cos(angle) * height / 2, oy = -std::sin(angle) * height / 2;
    const std::vector<EmbossTap> ahead = emboss_taps(amount, ox, oy), behind = emboss_taps(amount, -ox, -oy);

    // Taps reach about half the height plus one pixel, so this margin covers them. The clamp comes
    // before the cast because an infinite height has no integer value.
    const int64_t pad = int64_t(std::ceil(std::clamp(double(height), -1e9, 1e9))) + 1;
    const std::optional<Rect> rect = grow_rect_checked(filter_content_rect(tiles, context.rect), std::max<int64_t>(pad, 0));
    if (!rect) return CoreError::message("the area is too large to process");
    if (rect->empty()) return tiles;
    Result<std::vector<float>> buffer = read_tiles_to_buffer(tiles, *rect);
    if (!buffer.ok()) return buffer.error();
    std::vector<float>& src = buffer.value();
    pad_buffer_edges_clamped(src, *rect, context.rect);
    const bool eight_bit = is_on_8bit_grid(src);
    // Finds the smallest power of two b with 100 × b at least the amount, then a 16-bit
    // fixed-point factor for dividing by 100. Amount 100 gives b 1 and factor 655; amount 250
    // gives b 4 and factor 163 × 4 = 652, as the inner division drops its remainder.
    int64_t b = 1;
    while (100 * b < amount) b *= 2;
    const int64_t factor = (65536 / (100 * b)) * b;

    const int32_t w = rect->width, h = rect->height;
    std::vector<float> out(src.size(), 0.f);
    stoppable_row_chunks(h, 16, [&](int32_t y0, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const float* p = src.data() + (size_t(y) * size_t(w) + size_t(x)) * 4;
                float* d = out.data() + (size_t(y) * size_t(w) + size_t(x)) * 4;
                const float a = p[3] > 0.f ? p[3] : 0.f;
                for (int c = 0; c < 3; ++c) {
                    auto side = [&](const std::vector<EmbossTap>& taps) {
                        double sum = 0;
                        for (const EmbossTap& t : taps) {
                            // Taps beyond the buffer read its nearest border pixel.
                            const int32_t sx = std::clamp(x + t.dx, 0, w - 1), sy = std::clamp(y + t.dy, 0, h - 1);
                            const float v = straight(src.data() + (size_t(sy) * size_t(w) + size_t(sx)) * 4, c);
                            // On the 8-bit grid values are summed as whole levels, so the sum is
                            // an exact integer and the fixed-point step below loses nothing to
                            // truncation.
                            sum += double(t.weight) * (eight_bit ? std::round(255.0 * v) : double(v));
                        }
                        return sum;
                    };
                    const double diff = side(ahead) - side(behind);
                    float v;
                    if (eight_bit) {
                        // Adding 50 turns the division by 100 into rounding. Ten levels of
                        // difference at amount 100 give diff 1000, then 1050 × 655 >> 16 = 10 and
                        // level 138; equal sides give 0 and level 128.
                        const int64_t g = ((int64_t(std::trunc(diff)) + 50) * factor) >> 16;
                        v = float(std::clamp<int64_t>(g + 128, 0, 255)) / 255.f;
                    } else {
                        // The same division by 100 for colours in 0 to 1, with equal sides landing
                        // on 0.5.
                        v = std::clamp(float(diff / 100.0 + 0.5), 0.f, 1.f);
                    }
                    d[c] = v * a;
                }
                // Alpha is the pixel's own, so embossing changes colour but not coverage.
                d[3] = a;
            }
    });
    if (stop_raised()) return CoreError::stopped();
    // The padding outside the context rectangle served as input only and is cut off here.
    return merge_filtered_rect(tiles, *rect, out, Rect::intersection(*rect, context.rect), selection);
}

ApplyOpResult offset_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                           const OpContext& context) {
    const Rect& r = context.rect;
    // An empty rectangle still goes through the mask blend with an empty replacement, in line with
    // the normal path, whose replacement holds nothing outside the rectangle.
    if (r.empty()) return blend_tiles_through_mask(tiles, TileMap{}, selection);
    // Kept in 64 bits so that subtracting an extreme shift from a coordinate cannot overflow.
    const int64_t dx = to_i32(std::trunc(param_or_zero(params, "dx")));
    const int64_t dy = to_i32(std::trunc(param_or_zero(params, "dy")));
    const int32_t mode = edge_mode_param(params);
    Result<std::vector<float>> buffer = read_tiles_to_buffer(tiles, r);
    if (!buffer.ok()) return buffer.error();
    const std::vector<float>& src = buffer.value();
    std::vector<float> out(src.size(), 0.f);
    const int64_t w = r.width, h = r.height;
    stoppable_row_chunks(r.height, 16, [&](int32_t y0, int32_t y1) {
        for (int64_t y = y0; y < y1; ++y)
            for (int64_t x = 0; x < w; ++x) {
                // Works backwards from each output pixel to its source: with dx 3, output 5 reads
                // 2. Output 1 would read -2, which in a width of 10 wraps to 8 in mode 2 and
                // sticks to 0 in mode 1; otherwise the pixel stays transparent.
                int64_t sx = x - dx, sy = y - dy;
                if (mode == 2) {
                    sx = floor_mod(sx, w);
                    sy = floor_mod(sy, h);
                } else if (mode == 1) {
                    sx = std::clamp<int64_t>(sx, 0, w - 1);
                    sy = std::clamp<int64_t>(sy, 0, h - 1);
                } else if (sx < 0 || sy < 0 || sx >= w || sy >= h) {
                    continue;
                }
                std::copy_n(src.data() + size_t(sy * w + sx) * 4, 4, out.data() + size_t(y * w + x) * 4);
            }
    });
    if (stop_raised()) return CoreError::stopped();
    return blend_tiles_through_mask(tiles, TileMap::from_dense_rect(r, out), selection);
}

ApplyOpResult mosaic_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                           const OpContext& context) {
    // The size is at least 2 and fractions are dropped, so 7.9 gives 7.
    const int32_t cell = to_i32(std::trunc(std::max(param_or_zero(params, "cell"), 2.f)));
    const Rect rect = filter_content_rect(tiles, context.rect);
    if (rect.empty()) return tiles;
    Result<std::vector<float>> buffer = read_tiles_to_buffer(tiles, rect);
    if (!buffer.ok()) return buffer.error();
    std::vector<float>& buf = buffer.value();
    // Cell edges at multiples of the cell size in document coordinates.
    const int64_t first_x = int64_t(rect.x) - floor_mod(rect.x, cell), first_y = int64_t(rect.y) - floor_mod(rect.y, cell);
    // Rounds up to count a partly covered last cell. With cell 5 and a rectangle from 13 to 27,
    // the grid starts at 10 and (27 - 10 + 4) / 5 gives 4 columns.
    const int64_t columns = (rect.right() - first_x + cell - 1) / cell;
    const int64_t cell_rows = (rect.bottom() - first_y + cell - 1) / cell;
    const size_t w = size_t(rect.width);
    // Each task owns a separate band of pixel rows, which is what lets the tasks write into the
    // shared buffer in parallel.
    parallel_for_index(size_t(cell_rows), [&](size_t row) {
        const int64_t cy0 = std::max<int64_t>(first_y + int64_t(row) * cell, rect.y);
        const int64_t cy1 = std::min<int64_t>(first_y + int64_t(row + 1) * cell, rect.bottom());
        for (int64_t col = 0; col < columns; ++col) {
            const int64_t cx0 = std::max<int64_t>(first_x + col * cell, rect.x);
            const int64_t cx1 = std::min<int64_t>(first_x + (col + 1) * cell, rect.right());
            double sum[4] = {0, 0, 0, 0};
            for (int64_t y = cy0; y < cy1; ++y)
                for (int64_t x = cx0; x < cx1; ++x) {
                    const float* p = buf.data() + (size_t(y - rect.y) * w + size_t(x - rect.x)) * 4;
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
                }
            // Cells cut by the rectangle divide by their clipped area, which is never 0 because
            // each counted cell overlaps the rectangle.
            const double n = double((cy1 - cy0) * (cx1 - cx0));
            // The sum is complete before the cell is overwritten. Averaging colour already
            // multiplied by alpha keeps transparent pixels from tinting the mean.
            const float mean[4] = {float(sum[0] / n), float(sum[1] / n), float(sum[2] / n), float(sum[3] / n)};
            for (int64_t y = cy0; y < cy1; ++y)
                for (int64_t x = cx0; x < cx1; ++x)
                    std::copy_n(mean, 4, buf.data() + (size_t(y - rect.y) * w + size_t(x - rect.x)) * 4);
        }
    });
    return merge_filtered_rect(tiles, rect, buf, selection);
}

}  // namespace orvane
