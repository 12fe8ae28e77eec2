/*
 * Reshapes a selection mask as a dense float buffer: each builder copies the mask over the bounds,
 * with a margin where it needs one, filters it and turns the part inside the bounds back into
 * tiles. Growing and shrinking chain line and cross filters, the border comes from distances to
 * the selection edge, and smoothing slides byte histograms over the buffer. The session functions
 * near the end fetch the selection, run a builder over the whole canvas and hand the result to
 * set_modified_selection, where a builder's error returns before the session is touched.
 * stash_and_clear_selection stands apart and writes the session's fields directly.
 */
#include "selection/selection_modifiers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <tbb/task_arena.h>

#include "base/numeric.h"
#include "base/parallel.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "pixels/neighbourhood/min_max_filters.h"
#include "selection/mask_reads.h"

namespace orvane {
namespace {

CoreError too_large() { return CoreError::message("the area is too large to process"); }

// One line of the buffer (a row, a column or a diagonal): `count` samples from `first`,
// `step` floats apart.
struct Line {
    size_t first = 0;
    size_t step = 1;
    size_t count = 0;
};

// Filters every line with the running maximum or minimum of radius r, in place; the lines
// are disjoint, so each task reads and writes only its own.
void filter_lines(std::vector<float>& buf, const std::vector<Line>& lines, int32_t r, MinMax op) {
    parallel_for_index(lines.size(), [&](size_t i) {
        const Line& line = lines[i];
        // Gathers the strided samples into a packed row for the filter and scatters the result
        // back; a column of a 100-wide buffer is read 100 floats apart.
        std::vector<float> in(line.count), out(line.count);
        for (size_t k = 0; k < line.count; ++k) in[k] = buf[line.first + k * line.step];
        min_max_filter_rows(in.data(), line.count, r, op, out.data());
        for (size_t k = 0; k < line.count; ++k) buf[line.first + k * line.step] = out[k];
    });
}

std::vector<Line> row_lines(size_t w, size_t h) {
    std::vector<Line> lines;
    for (size_t y = 0; y < h; ++y) lines.push_back({y * w, 1, w});
    return lines;
}
std::vector<Line> column_lines(size_t w, size_t h) {
    std::vector<Line> lines;
    for (size_t x = 0; x < w; ++x) lines.push_back({x, w, h});
    return lines;
}
// Down-right diagonals start on the top row and the left column; down-left ones on the
// top row and the right column.
std::vector<Line> diagonal_lines(size_t w, size_t h, bool down_right) {
    std::vector<Line> lines;
    // One row down is w floats on, and one column right or left adds or takes 1: with w = 4, index
    // 2 leads down-right to 7, the pixel (3, 1), where that line ends after min(4 - 2, h) samples.
    const size_t step = down_right ? w + 1 : w - 1;
    for (size_t x = 0; x < w; ++x) lines.push_back({x, step, std::min(down_right ? w - x : x + 1, h)});
    // Starts at row 1 because the corner's diagonal came from the top row already; listing it
    // twice would break the disjointness filter_lines needs to run in parallel.
    for (size_t y = 1; y < h; ++y) {
        const size_t x = down_right ? 0 : w - 1;
        lines.push_back({y * w + x, step, std::min(w, h - y)});
    }
    if (w == 1) {  // a one-column buffer: every diagonal is one sample, the step unused
        for (auto& line : lines) line.step = 1;
    }
    return lines;
}

// Each pixel becomes the maximum or minimum of itself and its four neighbours inside.
std::vector<float> cross_pass(const std::vector<float>& buf, size_t w, size_t h, MinMax op) {
    // Written to a second buffer: in place, a value could travel several pixels in one pass and
    // the reach of exactly 1 would be lost.
    std::vector<float> out(buf.size());
    const bool grow = op == MinMax::Maximum;
    parallel_row_chunks(int32_t(h), 64, [&](int32_t y0, int32_t y1) {
        for (size_t y = size_t(y0); y < size_t(y1); ++y) {
            for (size_t x = 0; x < w; ++x) {
                float v = buf[y * w + x];
                auto take = [&](float n) { v = grow ? std::max(v, n) : std::min(v, n); };
                if (x > 0) take(buf[y * w + x - 1]);
                if (x + 1 < w) take(buf[y * w + x + 1]);
                if (y > 0) take(buf[(y - 1) * w + x]);
                if (y + 1 < h) take(buf[(y + 1) * w + x]);
                out[y * w + x] = v;
            }
        }
    });
    return out;
}

// Which selection step a new mask makes: the mask when it holds a tile, else none.
Status set_modified_selection(EditSession& session, Result<MaskTiles> mask) {
    if (!mask.ok()) return std::move(mask).error();
    if (mask->empty()) return session.set_selection(std::nullopt);
    return session.set_selection(std::move(*mask));
}

Rect canvas_of(const EditSession& session) {
    return {0, 0, int32_t(session.document.width), int32_t(session.document.height)};
}

}  // namespace

Result<PaddedMask> read_mask_rect_padded(const MaskTiles& mask, const Rect& bounds, int32_t margin,
                                         bool replicate_edges) {
    const auto rect = grow_rect_checked(bounds, std::max(margin, 0));
    const auto floats = rect ? dense_buffer_floats(*rect, 1) : std::nullopt;
    // The bounds are checked on their own too, because mask_read_rect below reads them densely
    // beside the padded buffer.
    if (!floats || !dense_buffer_floats(bounds, 1)) return too_large();
    PaddedMask padded{std::vector<float>(*floats, 0.f), *rect, std::max(margin, 0)};
    // Empty bounds must leave here, since the clamps below need a last row and column of at least
    // 0.
    if (bounds.empty()) return padded;
    const UnsetFloats inner = mask_read_rect(mask, bounds);
    const size_t pw = size_t(rect->width), bw = size_t(bounds.width);
    const int64_t m = padded.margin;
    parallel_row_chunks(rect->height, 64, [&](int32_t y0, int32_t y1) {
        for (int64_t row = y0; row < y1; ++row) {
            const int64_t sy = row - m;
            const bool row_inside = sy >= 0 && sy < bounds.height;
            // The buffer starts zeroed, so a skipped margin row already reads as unselected.
            if (!row_inside && !replicate_edges) continue;
            const float* src = inner.data() + size_t(std::clamp<int64_t>(sy, 0, bounds.height - 1)) * bw;
            float* out = padded.values.data() + size_t(row) * pw;
            for (int64_t col = 0; col < int64_t(pw); ++col) {
                const int64_t sx = col - m;
                if (sx >= 0 && sx < bounds.width)
                    out[col] = src[sx];
                else if (replicate_edges)
                    out[col] = src[std::clamp<int64_t>(sx, 0, bounds.width - 1)];
            }
        }
    });
    return padded;
}

MaskTiles write_mask_rect(const PaddedMask& padded, const Rect& bounds) {
    const size_t pw = size_t(padded.rect.width);
    // Index of the bounds' top-left pixel inside the padded buffer: bounds 10 wide with margin 2
    // give rows of 14 floats and an offset of 2 * 14 + 2 = 30.
    const size_t offset = size_t(padded.margin) * pw + size_t(padded.margin);
    return mask_from_buffer_window(bounds, padded.values, offset, pw);
}

Result<MaskTiles> grow_or_shrink_mask(const MaskTiles& mask, const Rect& bounds, int32_t radius, bool grow,
                                      bool replicate_edges) {
    const int32_t R = std::max(radius, 1);
    // Keeps 3 * R + 1 below within int32_t.
    if (R > std::numeric_limits<int32_t>::max() / 4) return too_large();
    // The passes together reach R pixels along each axis, so the margin holds every outside sample
    // that can influence a pixel of the bounds.
    auto padded = read_mask_rect_padded(mask, bounds, R + 1, replicate_edges);
    ORVANE_TRY(padded);
    if (bounds.empty()) return MaskTiles{};
    const size_t w = size_t(padded->rect.width), h = size_t(padded->rect.height);
    const MinMax op = grow ? MinMax::Maximum : MinMax::Minimum;
    std::vector<float>& buf = padded->values;

    // An octagon from line passes: a square of the axis radius, two diagonals, then the
    // small cross passes that bring the axis reach to exactly R.
    const int32_t g = grow ? 1 : 0;
    // o is the octagon's reach in x + y, rounded up when growing and down when shrinking. The
    // square adds rs to the axis reach and 2 * rs to x + y; the remaining d = 2R - o adds equally
    // to both. Growing by 10 gives o = 15, rs = 5, d = 5. Growing by 1 gives o = 2 and a plain 3 x
    // 3 square, while shrinking by 1 gives o = 1 and a single cross.
    const int32_t o = (3 * R + g) / 2;
    const int32_t rs = o - R;
    if (rs > 0) {
        filter_lines(buf, row_lines(w, h), rs, op);
        filter_lines(buf, column_lines(w, h), rs, op);
    }
    const int32_t d = 2 * R - o;
    // The two diagonal passes together extend the reach by 2 * rd, but only to offsets whose x + y
    // is even. One or two cross passes therefore always supply the rest of d and fill those gaps:
    // d = 5 splits into 2 * 2 + 1, d = 4 into 2 * 1 + 2.
    const int32_t rd = d % 2 == 1 ? (d - 1) / 2 : (d >= 4 ? d / 2 - 1 : 0);
    if (rd >= 1) {
        filter_lines(buf, diagonal_lines(w, h, true), rd, op);
        filter_lines(buf, diagonal_lines(w, h, false), rd, op);
    }
    const int32_t crosses = d == 0 ? 0 : (d % 2 == 1 ? 1 : 2);
    for (int32_t i = 0; i < crosses; ++i) buf = cross_pass(buf, w, h, op);
    return write_mask_rect(*padded, bounds);
}

Result<MaskTiles> border_mask(const MaskTiles& mask, const Rect& bounds, float width, bool canvas_bounds) {
    const int32_t e = std::max(round_to_i32(width), 1);
    if (e > std::numeric_limits<int32_t>::max() / 4) return too_large();
    const int32_t odd = e % 2;
    const int64_t f = int64_t(e) + odd;
    // 255 / f rounded up, so the ramp has reached 0 after f pixels. Widths 3 and 4 both give f = 4
    // and slope 64, hence the levels 255, 191, 127, 63 and then 0.
    const int64_t slope = (f + 254) / f;
    // Without canvas_bounds there is no margin, so a selection running off the bounds finds no
    // unselected pixel there and gets no band along that side.
    auto padded = read_mask_rect_padded(mask, bounds, canvas_bounds ? e + 1 : 0, false);
    ORVANE_TRY(padded);
    if (bounds.empty()) return MaskTiles{};
    const size_t w = size_t(padded->rect.width), h = size_t(padded->rect.height);
    std::vector<float>& buf = padded->values;

    // City-block distances to the other side, in two sweeps each.
    constexpr int32_t kFar = 1073741823;
    auto distances = [&](bool of_inside) {
        std::vector<int32_t> dist(w * h);
        // Pixels on the measured side start far away and those on the other side at 0. kFar + 1
        // still fits int32_t, and no entry ever rises above kFar.
        for (size_t i = 0; i < dist.size(); ++i) dist[i] = ((buf[i] >= 0.5f) == of_inside) ? kFar : 0;
        // The first sweep carries distances from the left and above, the second from the right and
        // below; for city-block steps these two are exact.
        for (size_t y = 0; y < h; ++y)
            for (size_t x = 0; x < w; ++x) {
                int32_t& v = dist[y * w + x];
                if (x > 0) v = std::min(v, dist[y * w + x - 1] + 1);
                if (y > 0) v = std::min(v, dist[(y - 1) * w + x] + 1);
            }
        for (size_t y = h; y-- > 0;)
            for (size_t x = w; x-- > 0;) {
                int32_t& v = dist[y * w + x];
                if (x + 1 < w) v = std::min(v, dist[y * w + x + 1] + 1);
                if (y + 1 < h) v = std::min(v, dist[(y + 1) * w + x] + 1);
            }
        return dist;
    };
    // Both maps must exist before the loop below, which overwrites the values they are computed
    // from.
    const std::vector<int32_t> din = distances(true);
    const std::vector<int32_t> dout = distances(false);
    for (size_t i = 0; i < buf.size(); ++i) {
        const bool inside = buf[i] >= 0.5f;
        // Pixels touching the edge have distance 1 and so b = 0, full brightness. An odd width
        // starts the outside one step dimmer: width 3 lights 4 pixels inside and 3 outside.
        const int64_t b = inside ? int64_t(din[i]) - 1 : int64_t(dout[i]) - 1 + odd;
        const int64_t product = b * slope;
        // With no pixel on the other side the distance stays kFar, and either branch then ends in
        // 0.
        const int64_t v = product > std::numeric_limits<int32_t>::max() ? 0 : 255 - product;
        buf[i] = v <= 0 ? 0.f : float(v) / 255.f;
    }
    return write_mask_rect(*padded, bounds);
}

Result<MaskTiles> smooth_mask(const MaskTiles& mask, const Rect& bounds, int32_t radius, bool canvas_bounds) {
    const int32_t r = std::max(radius, 1);
    // At r = 16384 the window holds 32769² samples, about 1.07 billion, which the uint32_t counts
    // still hold.
    if (r > 1 << 14) return too_large();
    auto padded = read_mask_rect_padded(mask, bounds, r, !canvas_bounds);
    ORVANE_TRY(padded);
    if (bounds.empty()) return MaskTiles{};
    const size_t pw = size_t(padded->rect.width);
    const size_t bw = size_t(bounds.width), bh = size_t(bounds.height);
    std::vector<uint8_t> bytes(padded->values.size());
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(std::lround(std::clamp(padded->values[i], 0.f, 1.f) * 255.f));

    const size_t span = size_t(2 * r + 1);
    // The median is the first level whose running count exceeds t: a 3 x 3 window has t = 4, so it
    // is the fifth of nine values.
    const uint32_t t = uint32_t(span * span / 2);
    std::vector<float> out(bw * bh);
    const int32_t workers = std::max(1, tbb::this_task_arena::max_concurrency());
    // Every chunk first has to fill its histograms from span rows, so chunks are kept large, about
    // two per worker: 1000 rows on 8 workers make chunks of 63.
    const int32_t chunk = std::max<int32_t>(8, int32_t((int64_t(bh) + 2 * workers - 1) / (2 * workers)));
    parallel_row_chunks(int32_t(bh), chunk, [&](int32_t y0, int32_t y1) {
        // One histogram per padded column over the window's rows, slid down a row at a time.
        std::vector<std::array<uint32_t, 256>> columns(pw);
        for (auto& c : columns) c.fill(0);
        // Output row y has its centre at padded row y + r, so its window is the padded rows y to y
        // + span - 1.
        for (size_t y = size_t(y0); y < size_t(y0) + span; ++y)
            for (size_t x = 0; x < pw; ++x) ++columns[x][bytes[y * pw + x]];
        for (size_t y = size_t(y0); y < size_t(y1); ++y) {
            if (y > size_t(y0)) {
                for (size_t x = 0; x < pw; ++x) {
                    --columns[x][bytes[(y - 1) * pw + x]];
                    ++columns[x][bytes[(y - 1 + span) * pw + x]];
                }
            }
            std::array<uint32_t, 256> window{};
            for (size_t x = 0; x < span; ++x)
                for (size_t k = 0; k < 256; ++k) window[k] += columns[x][k];
            for (size_t x = 0; x < bw; ++x) {
                // Moves the window right by adding the entering column and removing the leaving
                // one. The difference may wrap in uint32_t, yet the sum comes out right.
                if (x > 0)
                    for (size_t k = 0; k < 256; ++k) window[k] += columns[x - 1 + span][k] - columns[x - 1][k];
                uint32_t median = 0;
                // Where 255 or 0 alone fills more than half the window the scan is skipped; for 0
                // the median keeps its initial value.
                if (window[255] > t) {
                    median = 255;
                } else if (window[0] <= t) {
                    uint32_t count = 0;
                    for (median = 0; median < 256; ++median) {
                        count += window[median];
                        if (count > t) break;
                    }
                }
                out[y * bw + x] = float(median) / 255.f;
            }
        }
    });
    return mask_from_buffer(bounds, out);
}

Result<MaskTiles> require_selection(const EditSession& session) {
    if (!session.document.selection) return CoreError::message("nothing selected");
    return *session.document.selection;
}

Status expand_or_contract_selection(EditSession& session, int32_t amount, bool grow, bool canvas_bounds) {
    auto selection = require_selection(session);
    ORVANE_TRY(selection);
    // The flag is inverted: with canvas_bounds the outside counts as unselected and shrinking also
    // eats in from the canvas edge, otherwise a selection touching that edge stays attached to it.
    return set_modified_selection(
        session, grow_or_shrink_mask(*selection, canvas_of(session), std::max(amount, 1), grow, !canvas_bounds));
}

Status border_selection(EditSession& session, float width, bool canvas_bounds) {
    auto selection = require_selection(session);
    ORVANE_TRY(selection);
    return set_modified_selection(session, border_mask(*selection, canvas_of(session), width, canvas_bounds));
}

Status smooth_selection(EditSession& session, int32_t radius, bool canvas_bounds) {
    auto selection = require_selection(session);
    ORVANE_TRY(selection);
    return set_modified_selection(session, smooth_mask(*selection, canvas_of(session), radius, canvas_bounds));
}

void stash_and_clear_selection(EditSession& session) {
    // The copy has to come before the reset. A slot already filled is left alone, so repeated
    // calls keep the earlier selection.
    if (!session.quick_select_start) session.quick_select_start = session.document.selection;
    session.document.selection.reset();
}

}  // namespace orvane
