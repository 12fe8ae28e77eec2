/*
 * Finds the main object of a flattened image by how far its colours lie from those at the image
 * border. select_subject_mask shrinks the image to a grid of cells, scores and thresholds them,
 * keeps one connected group, settles its holes and scales the result back to pixels. Each stage
 * reads the grids left by earlier ones, which all share the same row-major cell index.
 * select_subject runs it on the whole canvas and combine_subject_selection on a box; both set the
 * session's selection only after every step has succeeded.
 */
#include "selection/select_subject.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <tuple>
#include <utility>

#include "composite/compositor.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "selection/mask_reads.h"

namespace orvane {
namespace {

using Rgb3 = std::array<float, 3>;

// Left squared because nearest only compares distances; the root is taken once, when a cell is
// scored.
float dist2(const Rgb3& a, const Rgb3& b) {
    const float dr = a[0] - b[0], dg = a[1] - b[1], db = a[2] - b[2];
    return dr * dr + dg * dg + db * db;
}

// One edge-normalised box pass along lines of length n stepping by `step`.
void box_mean_pass(const std::vector<float>& in, std::vector<float>& out, size_t lines, size_t n, size_t line_step,
                   size_t step, int64_t r) {
    // The two steps let the same loop serve rows (line_step = width, step = 1) and columns
    // (line_step = 1, step = width).
    for (size_t l = 0; l < lines; ++l) {
        const float* src = in.data() + l * line_step;
        float* dst = out.data() + l * line_step;
        // Signed, so that i - r below can go negative instead of wrapping round.
        const int64_t len = int64_t(n);
        double sum = 0.0;
        int64_t count = 0;
        // The window for element 0 holds only elements 0 … r. With n = 5 and r = 1 the first mean
        // is over 2 elements, the next over 3.
        for (int64_t i = 0; i < std::min(len, r + 1); ++i, ++count) sum += src[size_t(i) * step];
        for (int64_t i = 0; i < len; ++i) {
            dst[size_t(i) * step] = float(sum / double(count));
            // The window slides after the mean is written: one element enters, one leaves, and
            // count follows, so the cost per element does not grow with the radius.
            if (i + r + 1 < len) sum += src[size_t(i + r + 1) * step], ++count;
            if (i - r >= 0) sum -= src[size_t(i - r) * step], --count;
        }
    }
}

// Labels the 4-connected groups of cells for which `member(i)` holds, from 1 in scan
// order; returns the labels and each group's size (index = label).
template <class Member>
std::pair<std::vector<uint32_t>, std::vector<size_t>> label_groups(int32_t gw, int32_t gh, Member&& member) {
    const size_t n = size_t(gw) * size_t(gh);
    std::vector<uint32_t> label(n, 0);
    // Entry 0 stands for cells in no group and stays 0, which lets a label index this vector
    // directly.
    std::vector<size_t> sizes{0};
    std::vector<size_t> stack;
    for (size_t start = 0; start < n; ++start) {
        if (label[start] != 0 || !member(start)) continue;
        const uint32_t id = uint32_t(sizes.size());
        sizes.push_back(0);
        // Labelled before it is pushed, here and for neighbours, so no cell is stacked or counted
        // twice.
        label[start] = id;
        stack.push_back(start);
        while (!stack.empty()) {
            const size_t i = stack.back();
            stack.pop_back();
            ++sizes[id];
            const int32_t x = int32_t(i % size_t(gw)), y = int32_t(i / size_t(gw));
            const std::array<std::pair<int32_t, int32_t>, 4> nb{{{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}}};
            for (auto [nx, ny] : nb) {
                if (nx < 0 || ny < 0 || nx >= gw || ny >= gh) continue;
                const size_t j = size_t(ny) * size_t(gw) + size_t(nx);
                if (label[j] == 0 && member(j)) {
                    label[j] = id;
                    stack.push_back(j);
                }
            }
        }
    }
    return {std::move(label), std::move(sizes)};
}

}  // namespace

// The grid must hold width × height values in row order. Each round goes from a to b by rows and
// back by columns, so the result always ends in a.
std::vector<float> box_blur_twice(std::span<const float> grid, int32_t width, int32_t height, int32_t radius) {
    std::vector<float> a(grid.begin(), grid.end());
    if (radius <= 0 || width <= 0 || height <= 0) return a;
    std::vector<float> b(a.size());
    const size_t w = size_t(width), h = size_t(height);
    for (int round = 0; round < 2; ++round) {
        box_mean_pass(a, b, h, w, w, 1, radius);
        box_mean_pass(b, a, w, h, 1, w, radius);
    }
    return a;
}

std::optional<MaskTiles> mask_from_values(std::span<const float> grid, int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return std::nullopt;
    std::vector<float> kept(grid.begin(), grid.end());
    // NaN fails the comparison and becomes 0, like negative values.
    for (float& v : kept) v = v > 0.f ? std::min(v, 1.f) : 0.f;
    MaskTiles out = mask_from_buffer(Rect{0, 0, width, height}, kept);
    if (out.empty()) return std::nullopt;
    return out;
}

Result<MaskTiles> select_subject_mask(const DenseBuffer& image) {
    const int32_t w = image.rect.width, h = image.rect.height;
    if (w <= 7 || h <= 7) return CoreError::message("image too small");
    // Side of a cell in pixels: 1024 × 512 gives 4 and a 256 × 128 grid. Up to 256 pixels it is 1,
    // one cell per pixel.
    const float g = std::max(float(std::max(w, h)) * (1.f / 256.f), 1.f);
    const int32_t gw = int32_t(std::ceil(float(w) / g)), gh = int32_t(std::ceil(float(h) / g));
    const size_t n = size_t(gw) * size_t(gh);

    // Cell colours over white.
    std::vector<Rgb3> cell(n);
    for (int32_t t = 0; t < gh; ++t)
        for (int32_t j = 0; j < gw; ++j) {
            // One pixel at the cell's centre stands for the cell. The clamp matters where the last
            // cell is partial: with height 510 and g = 4, the centre of row 127 is 510, one past
            // the last row.
            const int32_t sx = int32_t(std::min((float(j) + 0.5f) * g, float(w - 1)));
            const int32_t sy = int32_t(std::min((float(t) + 0.5f) * g, float(h - 1)));
            const Rgba& p = image.pixels[size_t(sy) * size_t(w) + size_t(sx)];
            cell[size_t(t) * size_t(gw) + size_t(j)] = {p.r * p.a + (1.f - p.a), p.g * p.a + (1.f - p.a),
                                                        p.b * p.a + (1.f - p.a)};
        }

    // Background clusters from the border ring.
    const int32_t border = std::max(std::min(gw, gh) / 16, 1);
    // The ring is at least one cell wide, so there is at least one sample and nearest can read
    // centres[0].
    std::vector<Rgb3> samples;
    for (int32_t t = 0; t < gh; ++t)
        for (int32_t j = 0; j < gw; ++j)
            if (j < border || t < border || j >= gw - border || t >= gh - border)
                samples.push_back(cell[size_t(t) * size_t(gw) + size_t(j)]);
    const size_t k = std::min<size_t>(samples.size(), 6);
    std::vector<Rgb3> centres(k);
    // Starting centres are spread evenly along the samples, so the same image gives the same
    // clusters; 600 samples start from indices 0, 100, … 500.
    for (size_t i = 0; i < k; ++i) centres[i] = samples[i * samples.size() / k];
    auto nearest = [&](const Rgb3& c) {
        size_t best = 0;
        float bd = dist2(c, centres[0]);
        for (size_t i = 1; i < k; ++i)
            if (const float d = dist2(c, centres[i]); d < bd) bd = d, best = i;
        return std::pair{best, bd};
    };
    // Eight fixed rounds of k-means: assign each sample to its nearest centre, then move the
    // centres to the mean of their samples.
    for (int round = 0; round < 8; ++round) {
        std::vector<std::array<double, 3>> sum(k, {0, 0, 0});
        std::vector<size_t> count(k, 0);
        for (const Rgb3& s : samples) {
            const size_t c = nearest(s).first;
            for (int ch = 0; ch < 3; ++ch) sum[c][size_t(ch)] += s[size_t(ch)];
            ++count[c];
        }
        // A centre that attracted no sample keeps its colour, which avoids a division by zero.
        for (size_t c = 0; c < k; ++c)
            if (count[c] > 0)
                for (int ch = 0; ch < 3; ++ch) centres[c][size_t(ch)] = float(sum[c][size_t(ch)] / double(count[c]));
    }

    // Centre-weighted distance to the nearest background colour, smoothed.
    std::vector<float> score(n);
    for (size_t i = 0; i < n; ++i) {
        const float x = float(i % size_t(gw)), y = float(i / size_t(gw));
        const float d = std::sqrt(nearest(cell[i]).second);
        const float dx = (x - float(gw) * 0.5f) / (float(gw) * 0.45f), dy = (y - float(gh) * 0.5f) / (float(gh) * 0.45f);
        // The weight is 1 at the grid's centre and falls towards 0.4; midway along a side it is
        // about 0.57, so an off-centre object needs a stronger colour difference.
        score[i] = d * (0.4f + 0.6f * std::exp(-(dx * dx + dy * dy)));
    }
    std::vector<float> smooth = box_blur_twice(score, gw, gh, 1);
    float mx = 0.f;
    for (float v : smooth) mx = std::max(mx, v);
    // Keeps the division below defined when every cell matches the background.
    mx = std::max(mx, 1e-6f);
    std::vector<float> norm(n);
    for (size_t i = 0; i < n; ++i) norm[i] = smooth[i] / mx * 63.f;

    // Otsu's threshold on 64 bins.
    std::array<uint64_t, 64> hist{};
    for (float v : norm) ++hist[size_t(std::clamp(int32_t(v), 0, 63))];
    float total = 0.f;
    for (size_t b = 0; b < 64; ++b) total += float(b) * float(hist[b]);
    // wb and sb are the cell count and bin sum up to bin b; what remains of nf and total belongs
    // to the foreground.
    float wb = 0.f, sb = 0.f, best = 0.f;
    int32_t threshold = 32;
    const float nf = float(n);
    for (size_t b = 0; b < 64; ++b) {
        wb += float(hist[b]);
        sb += float(b) * float(hist[b]);
        // One side would be empty and its mean a division by zero. The equality is reliable
        // because counts of this size are exact in a float.
        if (wb == 0.f || wb == nf) continue;
        const float mb = sb / wb, mf = (total - sb) / (nf - wb);
        const float between = (mb - mf) * (mb - mf) * wb * (nf - wb);
        if (between > best) best = between, threshold = int32_t(b);
    }
    const float thr = float(threshold);

    // The largest foreground region.
    // Named members, not a structured binding: lambdas below capture them.
    auto groups = label_groups(gw, gh, [&](size_t i) { return norm[i] > thr; });
    auto& label = groups.first;
    auto& sizes = groups.second;
    uint32_t subject = 0;
    // Group 0 has size 0, so the first real group replaces it; on a tie the earlier group stays.
    for (uint32_t id = 1; id < sizes.size(); ++id)
        if (sizes[id] > sizes[subject]) subject = id;
    // On a 256 × 128 grid the group needs at least 163 of the 32768 cells.
    if (sizes[subject] < n / 200) return CoreError::message("no subject found");

    // Outside: flooded from the grid's edge through everything but the subject.
    std::vector<uint8_t> outside(n, 0);
    std::deque<size_t> queue;
    for (size_t i = 0; i < n; ++i) {
        const int32_t x = int32_t(i % size_t(gw)), y = int32_t(i / size_t(gw));
        const bool edge = x == 0 || y == 0 || x == gw - 1 || y == gh - 1;
        if (edge && label[i] != subject && !outside[i]) {
            outside[i] = 1;
            queue.push_back(i);
        }
        // Drained for each seed before the scan moves on, so edge cells already reached are not
        // seeded again.
        while (!queue.empty()) {
            const size_t c = queue.front();
            queue.pop_front();
            const int32_t cx = int32_t(c % size_t(gw)), cy = int32_t(c / size_t(gw));
            const std::array<std::pair<int32_t, int32_t>, 4> nb{{{cx - 1, cy}, {cx + 1, cy}, {cx, cy - 1}, {cx, cy + 1}}};
            for (auto [nx, ny] : nb) {
                if (nx < 0 || ny < 0 || nx >= gw || ny >= gh) continue;
                const size_t j = size_t(ny) * size_t(gw) + size_t(nx);
                // Smaller foreground groups do not block the flood; those it reaches end up
                // outside as well.
                if (!outside[j] && label[j] != subject) outside[j] = 1, queue.push_back(j);
            }
        }
    }
    // Holes: large mostly-background enclosed groups go outside, the rest stay subject.
    auto holes = label_groups(gw, gh, [&](size_t i) { return !outside[i] && label[i] != subject; });
    // Counts, for each hole, the cells scoring under half the threshold, which are clearly
    // background.
    std::vector<size_t> low(holes.second.size(), 0);
    for (size_t i = 0; i < n; ++i)
        if (holes.first[i] != 0 && norm[i] < thr * 0.5f) ++low[holes.first[i]];
    std::vector<float> grid(n);
    for (size_t i = 0; i < n; ++i) {
        const uint32_t hole = holes.first[i];
        // A hole of 40 cells is dropped once 10 of them are low; one of 16 cells or fewer stays
        // subject whatever its scores.
        const bool dropped = hole != 0 && holes.second[hole] > 16 && 4 * low[hole] >= holes.second[hole];
        grid[i] = outside[i] || dropped ? 0.f : 1.f;
    }
    grid = box_blur_twice(grid, gw, gh, 1);

    // Upsampled with a shaped edge.
    std::vector<float> values(size_t(w) * size_t(h));
    // Maps a pixel centre to the two nearest cell centres and the weight of the second. With g =
    // 4, pixel 9 gives 1.875: cells 1 and 2, weight 0.875. Pixel 0 gives -0.375, which clamps to
    // cell 0 with weight 0.
    auto axis = [g](int32_t v, int32_t cells) {
        const float f = (float(v) + 0.5f) / g - 0.5f;
        const int32_t a = std::clamp(int32_t(std::floor(f)), 0, cells - 1);
        return std::tuple{a, std::min(a + 1, cells - 1), std::clamp(f - float(a), 0.f, 1.f)};
    };
    for (int32_t r = 0; r < h; ++r) {
        const auto [y0, y1, wy] = axis(r, gh);
        for (int32_t c = 0; c < w; ++c) {
            const auto [x0, x1, wx] = axis(c, gw);
            auto at = [&](int32_t x, int32_t y) { return grid[size_t(y) * size_t(gw) + size_t(x)]; };
            const float top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * wx;
            const float bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * wx;
            const float v = top + (bottom - top) * wy;
            // Bilinear values below 0.35 become 0 and above 0.65 become 1; 0.5 stays 0.5, so the
            // outline keeps its place while its ramp tightens.
            values[size_t(r) * size_t(w) + size_t(c)] = std::clamp((v - 0.35f) / 0.3f, 0.f, 1.f);
        }
    }
    // Placed at the image's own origin, so the subject of a box lands where the box lies in the
    // document.
    return mask_from_buffer(image.rect, values);
}

namespace {

// The composite of a rectangle, refused past the dense-buffer limit.
Result<DenseBuffer> checked_composite(const EditSession& s, const Rect& r) {
    if (!dense_buffer_floats(r, 4)) return CoreError::message("the area is too large to process");
    return composite_visible_layers(s.document, r);
}

}  // namespace

Status select_subject(EditSession& session) {
    auto flat = checked_composite(session, Rect{0, 0, int32_t(session.document.width), int32_t(session.document.height)});
    ORVANE_TRY(flat);
    auto mask = select_subject_mask(*flat);
    ORVANE_TRY(mask);
    return session.set_selection(std::move(*mask));
}

Status combine_subject_selection(EditSession& session, const Rect& rect, SelectionMode mode) {
    const int64_t x0 = std::max<int64_t>(rect.x, 0), x1 = std::min<int64_t>(session.document.width, rect.right());
    const int64_t y0 = std::max<int64_t>(rect.y, 0), y1 = std::min<int64_t>(session.document.height, rect.bottom());
    // Measured after clipping: a box at x = -20 with width 25 leaves 5 columns and is refused.
    // Eight is also the least select_subject_mask accepts.
    if (x1 - x0 < 8 || y1 - y0 < 8) return CoreError::message("drag a larger box around the object");
    // Only the box is flattened, so the background colours are learnt from the box's own rim, not
    // the canvas border.
    auto flat = checked_composite(session, Rect{int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0)});
    ORVANE_TRY(flat);
    auto subject = select_subject_mask(*flat);
    ORVANE_TRY(subject);
    // Without a selection there is nothing to combine with, and the subject is set as it is
    // whatever the mode.
    const bool combine = session.document.selection && mode != SelectionMode::Replace;
    MaskTiles next = combine ? combine_masks(*session.document.selection, *subject, mode) : std::move(*subject);
    return session.set_selection(std::move(next));
}

}  // namespace orvane
