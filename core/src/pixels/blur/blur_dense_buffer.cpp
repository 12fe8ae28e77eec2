/*
 * Copies rectangles of a sparse tile map into dense premultiplied buffers, and fills the
 * transparent surroundings of a clamp rectangle before a blur. The whole-buffer readers first ask
 * dense_buffer_floats for the size, then let each pool task write its own tile's part of the
 * buffer, so the tasks need no lock. The row functions do the same work one line at a time for
 * callers that never hold the whole rectangle. Both forms share premultiply_tile_row and
 * fill_row_outside_clamp, which keeps their floats identical.
 */
#include "pixels/blur/blur_dense_buffer.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "base/parallel.h"
#include "pixels/tile_region_ops.h"

namespace orvane {

std::optional<size_t> dense_buffer_floats(const Rect& r, size_t channels) {
    if (r.empty()) return size_t(0);
    const size_t pixels = size_t(r.width) * size_t(r.height);  // < 2^62, cannot overflow
    // Dividing the limit instead of multiplying the pixels keeps the test itself from overflowing.
    // With 4 channels the limit is 2^30 pixels: 32768 × 32768 just passes and one more row is
    // refused. `channels` must not be 0.
    if (pixels > kMaxDenseBufferFloats / channels) return std::nullopt;
    return pixels * channels;
}

// The sums run in 64 bits so that they can be tested before narrowing. A rectangle at (0, 0) of
// 100 × 50 grown by 7 becomes (-7, -7) of 114 × 64.
std::optional<Rect> grow_rect_checked(const Rect& r, int64_t margin) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    const int64_t x = int64_t(r.x) - margin, y = int64_t(r.y) - margin;
    const int64_t w = int64_t(r.width) + 2 * margin, h = int64_t(r.height) + 2 * margin;
    // The right and bottom edges are exclusive, so they may reach hi + 1: the last pixel then
    // still has a 32-bit coordinate.
    if (x < lo || y < lo || w > hi || h > hi || x + w > hi + 1 || y + h > hi + 1) return std::nullopt;
    return Rect{int32_t(x), int32_t(y), int32_t(w), int32_t(h)};
}

namespace {

// The pixels [o.x, o.x + o.width) of a tile's row, premultiplied, to `dst`.
void premultiply_tile_row(const float* t, const Rect& o, int32_t y, float* dst) {
    // `o` must lie within this one tile's columns: the offset is taken once for o.x and the loop
    // then runs straight on along the tile's row.
    const float* src = t + (size_t(in_tile(y)) * kTileSize + size_t(in_tile(o.x))) * 4;
    for (int32_t i = 0; i < o.width; ++i) {
        const float a = src[i * 4 + 3];
        dst[i * 4 + 0] = src[i * 4 + 0] * a;
        dst[i * 4 + 1] = src[i * 4 + 1] * a;
        dst[i * 4 + 2] = src[i * 4 + 2] * a;
        dst[i * 4 + 3] = a;
    }
}

// The tile's overlap with `r`, premultiplied, into the buffer of `r` at `buf`.
void premultiply_tile_overlap(const float* floats, TileCoord c, const Rect& r, float* buf) {
    const size_t stride = size_t(r.width) * 4;
    // Only the part shared with `r` is copied, so a tile cut by the rectangle's border never
    // writes outside its own place in the buffer.
    const Rect o = tile_overlap(c, r);
    for (int32_t y = o.y; y < o.y + o.height; ++y)
        premultiply_tile_row(floats, o, y, buf + size_t(int64_t(y) - r.y) * stride + size_t(int64_t(o.x) - r.x) * 4);
}

}  // namespace

Result<UnsetFloats> read_tiles_to_unset_buffer(const TileMap& map, const Rect& r) {
    const auto floats = dense_buffer_floats(r, 4);
    if (!floats) return CoreError::message("the area is too large to process");
    UnsetFloats buf;
    if (*floats == 0) return buf;
    // The floats are undefined from here until a task writes them, so both branches below must
    // cover their whole overlap; a skipped square would leave garbage for the blur.
    buf.resize(*floats);
    const size_t stride = size_t(r.width) * 4;
    const std::vector<TileCoord> coords = tile_coords_of_rect(r);
    const bool finished = stoppable_for_index(coords.size(), [&](size_t i) {
        const TileCoord c = coords[i];
        if (const float* t = map.tile(c.tx, c.ty)) {
            premultiply_tile_overlap(t, c, r, buf.data());
            return;
        }
        const Rect o = tile_overlap(c, r);
        for (int32_t y = o.y; y < o.y + o.height; ++y)
            std::fill_n(buf.data() + size_t(int64_t(y) - r.y) * stride + size_t(int64_t(o.x) - r.x) * 4,
                        size_t(o.width) * 4, 0.f);
    });
    // A stopped read may leave squares unwritten, so the buffer is dropped rather than returned.
    if (!finished) return CoreError::stopped();
    return buf;
}

Result<std::vector<float>> read_tiles_to_buffer(const TileMap& map, const Rect& r) {
    const auto floats = dense_buffer_floats(r, 4);
    if (!floats) return CoreError::message("the area is too large to process");
    std::vector<float> buf(*floats, 0.f);
    if (*floats == 0) return buf;
    // An empty rectangle has already returned above, so there is a range to dereference here.
    const auto range = *tile_range_of_rect(r);
    // Walk the tiles the map holds rather than every tile of the rectangle: a large
    // rectangle over a sparse map costs only its zero fill. Tiles cover their own parts of
    // the buffer, so they are read on the pool.
    std::vector<std::pair<TileCoord, const float*>> held;
    for (const auto& [c, tile] : map.tiles())
        if (range.contains(c)) held.emplace_back(c, tile->floats());
    const bool finished = stoppable_for_index(held.size(), [&](size_t i) {
        premultiply_tile_overlap(held[i].second, held[i].first, r, buf.data());
    });
    if (!finished) return CoreError::stopped();
    return buf;
}

void read_tile_row_premultiplied(const TileMap& map, const Rect& r, int64_t y, float* out) {
    // Zeroing the whole row first lets the loop pass over missing tiles and still leave
    // transparent pixels there.
    std::fill_n(out, size_t(r.width) * 4, 0.f);
    // `y` counts from the top of `r`, while the tiles are addressed by map coordinates.
    const int32_t py = int32_t(int64_t(r.y) + y);
    // A line one pixel high touches a single row of tiles, which is why ty0 alone is used below.
    const Rect line{r.x, py, r.width, 1};
    const auto range = tile_range_of_rect(line);
    if (!range) return;
    for (int32_t tx = range->tx0; tx <= range->tx1; ++tx) {
        const float* t = map.tile(tx, range->ty0);
        if (!t) continue;
        const Rect o = tile_overlap(TileCoord{tx, range->ty0}, line);
        premultiply_tile_row(t, o, py, out + size_t(int64_t(o.x) - r.x) * 4);
    }
}

void fill_row_outside_clamp(float* row, const float* source_row, const Rect& buffer_rect, int64_t py,
                            const Rect& c, std::vector<size_t>& filled) {
    if (!source_row) return;
    // On a row above or below the clamp rectangle every pixel counts as outside, whatever its
    // column.
    const bool row_outside = py < c.y || py >= c.bottom();
    for (int64_t px = buffer_rect.x; px < buffer_rect.right(); ++px) {
        const bool outside = row_outside || px < c.x || px >= c.right();
        if (!outside) continue;
        const size_t i = size_t(px - buffer_rect.x) * 4;
        // A pixel with any alpha keeps its own colour; only fully transparent ones are filled.
        if (row[i + 3] > 0.f) continue;
        // With the clamp covering columns 0 to 99, px = -3 reads column 0 and px = 104 reads
        // column 99. The clamp rectangle must not be empty, or the bounds would cross. When that
        // column is not in the buffer the pixel stays transparent.
        const int64_t sx = std::clamp<int64_t>(px, c.x, c.right() - 1);
        if (sx < buffer_rect.x || sx >= buffer_rect.right()) continue;
        // The pixel read lies inside the clamp rectangle and only pixels outside it are written,
        // so filling in place never reads a filled pixel and the row order does not matter.
        std::copy_n(source_row + size_t(sx - buffer_rect.x) * 4, 4, row + i);
        // The index is listed even if the copied edge pixel was itself transparent.
        filled.push_back(i);
    }
}

std::vector<size_t> fill_outside_clamp_rect(std::span<float> buffer, const Rect& buffer_rect,
                                            const std::optional<Rect>& clamp) {
    std::vector<size_t> filled;
    if (!clamp || clamp->empty() || buffer_rect.empty()) return filled;
    const size_t need = size_t(buffer_rect.width) * size_t(buffer_rect.height) * 4;
    if (buffer.size() < need) return filled;
    const Rect& c = *clamp;
    const size_t stride = size_t(buffer_rect.width) * 4;
    std::vector<size_t> in_row;
    for (int64_t py = buffer_rect.y; py < buffer_rect.bottom(); ++py) {
        // Rows above the clamp rectangle take its first row and rows below take its last; rows
        // inside it take themselves.
        const int64_t sy = std::clamp<int64_t>(py, c.y, c.bottom() - 1);
        const bool source_inside = sy >= buffer_rect.y && sy < buffer_rect.bottom();
        float* row = buffer.data() + size_t(py - buffer_rect.y) * stride;
        in_row.clear();
        fill_row_outside_clamp(row, source_inside ? buffer.data() + size_t(sy - buffer_rect.y) * stride : nullptr,
                               buffer_rect, py, c, in_row);
        // The row function counts from the start of its row, so the row's offset is added to index
        // the whole buffer.
        for (const size_t i : in_row) filled.push_back(size_t(py - buffer_rect.y) * stride + i);
    }
    return filled;
}

}  // namespace orvane
