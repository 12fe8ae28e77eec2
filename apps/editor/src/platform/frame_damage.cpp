/*
 * Compares a frame's draw data with the previously measured frame by hashing, without reading any
 * pixels back. measure() walks the triangles once, folds each into the fine or coarse tiles it
 * reaches, then marks the tiles whose sums differ from the stored ones. The new sums replace the
 * stored ones before the result is known, so a caller that gets no rectangles has to draw that
 * frame whole for the next comparison to hold. rectangles() and merge() turn the marks into pixel
 * rectangles, reading the grid and framebuffer sizes that measure() has just stored.
 */
#include "platform/frame_damage.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace orvane::platform {
namespace {

constexpr uint64_t kSeed = 0xCBF29CE484222325ull;

// Depends on order: mixing a then b differs from b then a. Each step can be undone for a given v,
// so two sums that differ stay different while the same values follow. The multiplication carries
// only upwards, so the shift brings high bits back down.
uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v;
    h *= 0x100000001B3ull;
    return h ^ (h >> 29);
}

// Takes the value four bytes at a time, a short last word padded with zeros: six bytes give one
// full word and one half filled. It compares bytes, not numbers, so 0.0f and -0.0f count as
// different.
template <class T>
uint64_t mix_bytes(uint64_t h, const T& value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (size_t i = 0; i < sizeof(T); i += 4) {
        uint32_t word = 0;
        std::memcpy(&word, bytes + i, std::min<size_t>(4, sizeof(T) - i));
        h = mix(h, word);
    }
    return h;
}

// A span of framebuffer pixels [lo, hi) covering the real interval [a, b), within 0 … n.
std::pair<int, int> pixel_span(float a, float b, int n) {
    // Rounds outwards so that a partly covered pixel counts: 2.3 to 5.1 gives [2, 6). Clamping
    // comes before the conversion, since a double beyond int's range has no defined int value. An
    // interval wholly past n becomes the empty [n, n).
    const double lo = std::floor(double(a)), hi = std::ceil(double(b));
    return {int(std::clamp(lo, 0.0, double(n))), int(std::clamp(hi, 0.0, double(n)))};
}

}  // namespace

std::optional<std::vector<PixelRect>> FrameDamage::measure(const ImDrawData& data, int fb_w, int fb_h,
                                                           const std::array<float, 4>& clear) {
    const int tile = std::max(1, limits_.tile), per = std::max(1, limits_.coarse);
    // Rounded up, so a width of 10 with tiles of 4 has three columns, the last only two pixels
    // wide.
    const int cols = (fb_w + tile - 1) / tile, rows = (fb_h + tile - 1) / tile;
    const int coarse_cols = (cols + per - 1) / per, coarse_rows = (rows + per - 1) / per;
    // What affects the whole picture goes into one key; a difference here rules out comparing tile
    // by tile.
    uint64_t key = mix_bytes(mix_bytes(kSeed, clear), data.DisplayPos);
    key = mix_bytes(mix_bytes(key, data.DisplaySize), data.FramebufferScale);
    // The sums are made in buffers kept from frame to frame: a new one each frame would be
    // fresh pages for the kernel to clear, every frame.
    std::vector<uint64_t>& tiles = next_tiles_;
    std::vector<uint64_t>& coarse = next_coarse_;
    tiles.assign(size_t(std::max(cols, 0)) * size_t(std::max(rows, 0)), kSeed);
    coarse.assign(size_t(std::max(coarse_cols, 0)) * size_t(std::max(coarse_rows, 0)), kSeed);
    // How many coarse triangles each coarse tile has summed so far: a small triangle's
    // sum holds it, so that its place among them in drawing order counts too.
    std::vector<uint32_t>& coarse_count = coarse_count_;
    coarse_count.assign(coarse.size(), 0);
    bool whole = fb_w <= 0 || fb_h <= 0;

    const ImVec2 off = data.DisplayPos, scale = data.FramebufferScale;
    for (int n = 0; n < data.CmdListsCount && !whole; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback) {  // draws what its own state says
                whole = true;
                break;
            }
            const float cx0 = (cmd.ClipRect.x - off.x) * scale.x, cy0 = (cmd.ClipRect.y - off.y) * scale.y;
            const float cx1 = (cmd.ClipRect.z - off.x) * scale.x, cy1 = (cmd.ClipRect.w - off.y) * scale.y;
            if (cx1 <= cx0 || cy1 <= cy0) continue;  // the renderer skips it too
            uint64_t cmd_key = mix_bytes(mix_bytes(kSeed, cmd.ClipRect), cmd.TextureId);
            for (unsigned int e = 0; e + 2 < cmd.ElemCount; e += 3) {
                const ImDrawVert* v[3];
                // The bounds start inside out at the clip's edges, so the first corner already
                // moves them; they are cut to the clip below.
                float x0 = cx1, y0 = cy1, x1 = cx0, y1 = cy0;
                for (int k = 0; k < 3; ++k) {
                    const ImDrawIdx idx = list.IdxBuffer[int(cmd.IdxOffset + e) + k];
                    v[k] = &list.VtxBuffer[int(cmd.VtxOffset + idx)];
                    const float px = (v[k]->pos.x - off.x) * scale.x, py = (v[k]->pos.y - off.y) * scale.y;
                    x0 = std::min(x0, px), x1 = std::max(x1, px);
                    y0 = std::min(y0, py), y1 = std::max(y1, py);
                }
                const auto [sx0, sx1] = pixel_span(std::max(x0, cx0), std::min(x1, cx1), fb_w);
                const auto [sy0, sy1] = pixel_span(std::max(y0, cy0), std::min(y1, cy1), fb_h);
                // A triangle that reaches no pixel enters no sum, so movement out of sight causes
                // no repaint.
                if (sx1 <= sx0 || sy1 <= sy0) continue;
                uint64_t tri = cmd_key;
                for (const ImDrawVert* p : v) tri = mix_bytes(mix_bytes(mix_bytes(tri, p->pos), p->uv), p->col);
                // The span's end is exclusive, hence the -1: pixels [3, 8) with tiles of 4 reach
                // tiles 0 and 1, not 2.
                const int tx0 = sx0 / tile, tx1 = (sx1 - 1) / tile, ty0 = sy0 / tile, ty1 = (sy1 - 1) / tile;
                // With the default limits a triangle over 4 × 4 tiles is still summed finely, one
                // over 5 × 4 goes to the coarse tiles.
                if (per > 1 && int64_t(tx1 - tx0 + 1) * int64_t(ty1 - ty0 + 1) > limits_.most_tiles) {
                    for (int cy = ty0 / per; cy <= ty1 / per; ++cy)
                        for (int cx = tx0 / per; cx <= tx1 / per; ++cx) {
                            const size_t c = size_t(cy) * size_t(coarse_cols) + size_t(cx);
                            coarse[c] = mix(coarse[c], tri);
                            ++coarse_count[c];
                        }
                    continue;
                }
                for (int ty = ty0; ty <= ty1; ++ty)
                    for (int tx = tx0; tx <= tx1; ++tx) {
                        const size_t c = size_t(ty / per) * size_t(coarse_cols) + size_t(tx / per);
                        uint64_t& t = tiles[size_t(ty) * size_t(cols) + size_t(tx)];
                        // Large A then small B mixes a count of 1 into B's tiles, B then A a count
                        // of 0. The coarse sum is the same both times, so only this count reveals
                        // the swap.
                        t = mix(t, mix(tri, coarse_count[c]));
                    }
            }
        }
    }

    // Equal framebuffer sizes also mean equal grids, so the old and new sums can be compared index
    // by index. The stored sums are empty before the first measure and after forget().
    const bool comparable = !whole && !tiles_.empty() && fb_w == fb_w_ && fb_h == fb_h_ && key == frame_key_;
    std::vector<uint8_t>& changed = changed_;
    changed.clear();
    if (comparable) {
        changed.resize(tiles.size());
        for (int ty = 0; ty < rows; ++ty)
            for (int tx = 0; tx < cols; ++tx) {
                const size_t i = size_t(ty) * size_t(cols) + size_t(tx);
                const size_t c = size_t(ty / per) * size_t(coarse_cols) + size_t(tx / per);
                // A moved coarse sum marks every fine tile in its group, 16 of them when a coarse
                // tile is 4 per side.
                changed[i] = tiles[i] != tiles_[i] || coarse[c] != coarse_[c];
            }
    }
    // Stored before rectangles() is called, which works from these members and not from the
    // locals.
    fb_w_ = fb_w, fb_h_ = fb_h, cols_ = cols, rows_ = rows, frame_key_ = key;
    coarse_cols_ = coarse_cols, coarse_rows_ = coarse_rows;
    if (whole) {
        forget();
    } else {
        // The comparison has to be finished by now: after the swap `tiles` holds the old sums,
        // which the next measure overwrites.
        tiles_.swap(tiles);
        coarse_.swap(coarse);
    }
    if (!comparable) return std::nullopt;

    std::vector<PixelRect> rects = rectangles(changed);
    double area = 0;
    for (const PixelRect& r : rects) area += double(r.w) * double(r.h);
    if (area > limits_.most_share * double(fb_w) * double(fb_h)) return std::nullopt;
    return rects;
}

// The changed tiles joined; when that takes more passes than allowed, the coarse tiles
// holding them, and when those do too, their bounding box.
std::vector<PixelRect> FrameDamage::rectangles(const std::vector<uint8_t>& changed) const {
    const int tile = std::max(1, limits_.tile), per = std::max(1, limits_.coarse);
    std::vector<PixelRect> rects = merge(changed, cols_, rows_, tile, per > 1 ? per : 0);
    // An unchanged frame leaves here with an empty list, so front() below has a rectangle to read.
    if (int(rects.size()) <= limits_.most_rects) return rects;
    if (per > 1) {
        std::vector<uint8_t> coarse_changed(size_t(coarse_cols_) * size_t(coarse_rows_), 0);
        for (int ty = 0; ty < rows_; ++ty)
            for (int tx = 0; tx < cols_; ++tx)
                if (changed[size_t(ty) * size_t(cols_) + size_t(tx)])
                    coarse_changed[size_t(ty / per) * size_t(coarse_cols_) + size_t(tx / per)] = 1;
        rects = merge(coarse_changed, coarse_cols_, coarse_rows_, tile * per, 0);
        if (int(rects.size()) <= limits_.most_rects) return rects;
    }
    PixelRect box = rects.front();
    for (const PixelRect& r : rects) {
        // The far edges are taken before box.x and box.y move, since they are derived from them.
        const int x1 = std::max(box.x + box.w, r.x + r.w), y1 = std::max(box.y + box.h, r.y + r.h);
        box.x = std::min(box.x, r.x), box.y = std::min(box.y, r.y);
        box.w = x1 - box.x, box.h = y1 - box.y;
    }
    return {box};
}

// Runs of changed cells along each row (gaps of up to `gap` cells bridged), then runs of
// equal extent in successive rows joined (again across up to `gap` unchanged rows).
std::vector<PixelRect> FrameDamage::merge(const std::vector<uint8_t>& changed, int cols, int rows, int cell,
                                          int gap) const {
    struct Run {
        int x0, x1, y0, y1;  // in cells, half-open
    };
    std::vector<Run> open, done;
    for (int y = 0; y < rows; ++y) {
        const uint8_t* row_cells = changed.data() + size_t(y) * size_t(cols);
        std::vector<Run> row;
        for (int x = 0; x < cols;) {
            if (!row_cells[x]) {
                ++x;
                continue;
            }
            int end = x + 1;
            for (;;) {
                while (end < cols && row_cells[end]) ++end;
                int next = end;
                while (next < cols && next - end < gap && !row_cells[next]) ++next;
                // With a gap of 4, cells 5 to 8 unchanged and 9 changed are bridged; one more
                // unchanged cell ends the run. A gap of 0 bridges nothing.
                if (next < cols && next > end && row_cells[next]) end = next;
                else break;
            }
            row.push_back({x, end, y, y + 1});
            x = end;
        }
        std::vector<Run> next;
        for (Run r : row) {
            auto same = std::find_if(open.begin(), open.end(), [&](const Run& o) { return o.x0 == r.x0 && o.x1 == r.x1; });
            if (same != open.end()) {
                // Taking over the earlier top makes the run cover any unchanged rows in between.
                r.y0 = same->y0;
                open.erase(same);
            }
            next.push_back(r);
        }
        // A run stays open across a few rows where nothing else changes beneath it (so
        // that rectangles never overlap); past them it is done.
        for (const Run& o : open) {
            // Runs that only touch at an edge do not cross. With a gap of 4, a run whose last row
            // is 4 stays open through rows 5 to 7 and can still be continued at row 8.
            const bool crossed = std::any_of(row.begin(), row.end(), [&](const Run& r) { return r.x0 < o.x1 && o.x0 < r.x1; });
            (!crossed && y + 1 - o.y1 < gap ? next : done).push_back(o);
        }
        open = std::move(next);
    }
    done.insert(done.end(), open.begin(), open.end());
    // Runs were finished in order of closing, so they are put back in order from top to bottom,
    // then left to right.
    std::sort(done.begin(), done.end(), [](const Run& a, const Run& b) { return a.y0 != b.y0 ? a.y0 < b.y0 : a.x0 < b.x0; });
    std::vector<PixelRect> out;
    for (const Run& r : done) {
        const int x = r.x0 * cell, y = r.y0 * cell;
        // The last cell may reach past the framebuffer: in a width of 10, the cell at 8 to 12 is
        // cut to two pixels.
        out.push_back({x, y, std::min(r.x1 * cell, fb_w_) - x, std::min(r.y1 * cell, fb_h_) - y});
    }
    return out;
}

}  // namespace orvane::platform
