/*
 * Holds three independent filters that share one pattern: read a buffer, fill a separate output
 * from it, and blend that back through the selection. Keeping input and output apart matters
 * because each filter reads pixels other than the one it writes. Colours in the buffers are
 * multiplied by alpha, which is why inverting and level tests take alpha into account. Diffuse and
 * Trace Contour run in parallel chunks and check for a stop before writing back, while Tiles runs
 * in order on one thread.
 */
#include "filters/first_engine/stylize_cells.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/parallel.h"
#include "filters/filter_region.h"
#include "filters/first_engine/engine_frame.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "pixels/blur/buffer_sampling.h"
#include "pixels/luma_plane.h"
#include "pixels/tile_blend.h"

namespace orvane {
namespace {

// Casting NaN or a value beyond the integer range is undefined, so these become 0; 2.9 becomes 2.
int32_t truncated(float v) { return v == v && std::abs(v) < 1e9f ? int32_t(v) : 0; }

// Offsets as x, y; Diffuse picks a row by hash, so reordering them changes its pattern.
constexpr int32_t kNeighbours[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};

}  // namespace

ApplyOpResult tiles_filter_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                                 const OpContext& context) {
    const Rect& c = context.rect;
    Result<std::vector<float>> read = read_tiles_to_buffer(tiles, c);
    if (!read.ok()) return read.error();
    const std::vector<float>& b = *read;
    std::vector<float> o(b.size());
    const int32_t fill = truncated(param_or_zero(params, "fill"));
    // The whole output is filled first, and what the tiles leave uncovered shows this fill.
    for (size_t p = 0; p < o.size(); p += 4) {
        if (fill == 0 || fill == 1) {
            const Rgb& colour = fill == 0 ? context.background : context.foreground;
            o[p] = colour.r;
            o[p + 1] = colour.g;
            o[p + 2] = colour.b;
            o[p + 3] = 1.f;
        } else if (fill == 2) {
            // Inverting a premultiplied colour means a − c: 0.2 at alpha 0.5 is 0.4 straight and
            // becomes 0.3, which is 0.6 straight.
            const float a = b[p + 3];
            if (a > 0.f)
                for (size_t ch = 0; ch < 3; ++ch) o[p + ch] = a - b[p + ch];
            o[p + 3] = a > 0.f ? a : 0.f;
        } else {
            // Other fill values keep the original picture behind the tiles.
            for (size_t ch = 0; ch < 4; ++ch) o[p + ch] = b[p + ch];
        }
    }
    const float count = std::max(1.f, param_or_zero(params, "count"));
    // The count applies to the shorter side: 200 × 100 with count 10 gives tiles of 10 pixels in
    // 20 columns and 10 rows, and an offset of 20 % allows a shift of 2 pixels.
    const float size = std::max(2.f, float(std::min(c.width, c.height)) / count);
    const int32_t columns = int32_t(std::ceil(float(c.width) / size)), rows = int32_t(std::ceil(float(c.height) / size));
    const float max_offset = param_or_zero(params, "offset") / 100.f * size;
    // Later tiles overwrite earlier ones, so the tiles go in order on this thread.
    for (int32_t ty = 0; ty < rows; ++ty)
        for (int32_t tx = 0; tx < columns; ++tx) {
            // The 2 pixels taken off the far side form the gap, so a tile of size 10 copies 8
            // rows. At size 2 the range is empty and the fill alone remains.
            const int32_t top = int32_t(float(ty) * size), bottom = std::min(c.height, int32_t(float(ty + 1) * size) - 2);
            const int32_t left = int32_t(float(tx) * size), right = std::min(c.width, int32_t(float(tx + 1) * size) - 2);
            // Separate constants for the two directions keep a tile's dx and dy from being the
            // same number.
            const int32_t dx = int32_t(std::round(coord_hash_unit(tx, ty, 0xBA25B255u) * max_offset));
            const int32_t dy = int32_t(std::round(coord_hash_unit(tx, ty, 0x85406574u) * max_offset));
            for (int32_t y = top; y < bottom; ++y) {
                // Pixels shifted outside the rectangle are dropped, not wrapped.
                if (y + dy < 0 || y + dy >= c.height) continue;
                for (int32_t x = left; x < right; ++x) {
                    if (x + dx < 0 || x + dx >= c.width) continue;
                    const size_t from = (size_t(y) * size_t(c.width) + size_t(x)) * 4;
                    const size_t to = (size_t(y + dy) * size_t(c.width) + size_t(x + dx)) * 4;
                    std::copy(&b[from], &b[from] + 4, &o[to]);
                }
            }
        }
    // No replace step: without a selection only the context rectangle is kept.
    return blend_tiles_through_mask(tiles, TileMap::from_dense_rect(c, o), selection);
}

ApplyOpResult diffuse_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                            const OpContext& context) {
    const int32_t mode = truncated(param_or_zero(params, "mode"));
    Result<ContentRead> read = read_content_rect(tiles, context, 1);
    if (!read.ok()) return read.error();
    const Rect& p = read->padded;
    const std::vector<float>& b = read->pixels;
    // Starts as a copy because modes 1 and 2 may leave a pixel unwritten.
    std::vector<float> o = b;
    stoppable_row_chunks(p.height, 8, [&](int32_t y0, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = 0; x < p.width; ++x) {
                float* out = &o[(size_t(y) * size_t(p.width) + size_t(x)) * 4];
                if (mode == 3) {
                    // The products sum to 16, so the centre weighs 4 / 16, a side 2 / 16 and a
                    // corner 1 / 16.
                    constexpr float kBinomial[3] = {1.f, 2.f, 1.f};
                    float sum[4] = {0, 0, 0, 0};
                    for (int32_t dy = -1; dy <= 1; ++dy)
                        for (int32_t dx = -1; dx <= 1; ++dx) {
                            const std::array<float, 4> s = buffer_pixel_at(b, p.width, p.height, x + dx, y + dy);
                            const float w = kBinomial[dx + 1] * kBinomial[dy + 1] / 16.f;
                            for (size_t ch = 0; ch < 4; ++ch) sum[ch] += s[ch] * w;
                        }
                    std::copy(sum, sum + 4, out);
                    continue;
                }
                // Hashing the canvas position and not the buffer position keeps the pattern in
                // place when the padded rectangle starts elsewhere. A hash of 0.6 gives 4.8 and so
                // row 4, the right neighbour; the hash must stay below 1 to index the table.
                const int32_t k = int32_t(coord_hash_unit(p.x + x, p.y + y, 0xCB1AB31Fu) * 8.f);
                const std::array<float, 4> n = buffer_pixel_at(b, p.width, p.height, x + kNeighbours[k][0], y + kNeighbours[k][1]);
                const std::array<float, 4> s = buffer_pixel_at(b, p.width, p.height, x, y);
                if (mode == 1 || mode == 2) {
                    const float ls = luma_of_rgb(s[0], s[1], s[2]), ln = luma_of_rgb(n[0], n[1], n[2]);
                    // With unequal alpha the pixel is taken whole or not at all, by luma, since
                    // mixing channels of the two would pair colours with the wrong alpha. With
                    // equal alpha each channel can take the darker (mode 1) or lighter (mode 2)
                    // value on its own.
                    if (n[3] != s[3]) {
                        if (mode == 1 ? ls > ln : ls < ln) std::copy(n.begin(), n.end(), out);
                    } else {
                        for (size_t ch = 0; ch < 3; ++ch) out[ch] = mode == 1 ? std::min(n[ch], s[ch]) : std::max(n[ch], s[ch]);
                        out[3] = n[3];
                    }
                } else {
                    std::copy(n.begin(), n.end(), out);
                }
            }
    });
    if (stop_raised()) return CoreError::stopped();
    return write_content_back(tiles, *read, o, selection);
}

ApplyOpResult trace_contour_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                                  const OpContext& context) {
    const float level_value = param_or_zero(params, "level");
    // Clamped before the cast so that huge values stay within the integer range; NaN becomes level
    // 0.
    const int32_t level = level_value == level_value ? int32_t(std::round(std::clamp(level_value, -1e6f, 1e6f))) : 0;
    const bool upper = param_or_zero(params, "edge") >= 0.5f;
    Result<ContentRead> read = read_content_rect(tiles, context, 1);
    if (!read.ok()) return read.error();
    const Rect& p = read->padded;
    const std::vector<float>& b = read->pixels;
    Result<std::vector<float>> out = checked_zero_buffer(p, 4);
    if (!out.ok()) return out.error();
    const auto levels_at = [&](int32_t x, int32_t y) {
        const std::array<float, 4> q = buffer_pixel_at(b, p.width, p.height, x, y);
        std::array<int32_t, 3> v{};
        // Levels are compared on straight colour: 0.3 at alpha 0.5 is level 153. Fully transparent
        // pixels count as level 0, so the rim of an opaque area can be a contour.
        if (q[3] > 0.f)
            for (size_t c = 0; c < 3; ++c) v[c] = int32_t(std::round(q[c] / q[3] * 255.f));
        return v;
    };
    stoppable_row_chunks(p.height, 8, [&](int32_t y0, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = 0; x < p.width; ++x) {
                const float a = b[(size_t(y) * size_t(p.width) + size_t(x)) * 4 + 3];
                float* o = &(*out)[(size_t(y) * size_t(p.width) + size_t(x)) * 4];
                // Transparent pixels keep the zeros of the new buffer.
                if (!(a > 0.f)) continue;
                const std::array<int32_t, 3> v = levels_at(x, y);
                const std::array<int32_t, 3> n[4] = {levels_at(x + 1, y), levels_at(x - 1, y), levels_at(x, y + 1),
                                                     levels_at(x, y - 1)};
                for (size_t c = 0; c < 3; ++c) {
                    bool contour = false;
                    for (const auto& m : n)
                        contour = contour || (upper ? (v[c] >= level && m[c] < level) : (v[c] < level && m[c] >= level));
                    // Alpha is full intensity here, so a pixel without a contour is white, and one
                    // crossed in red alone turns cyan.
                    o[c] = contour ? 0.f : a;
                }
                o[3] = a;
            }
    });
    if (stop_raised()) return CoreError::stopped();
    return write_content_back(tiles, *read, *out, selection);
}

}  // namespace orvane
