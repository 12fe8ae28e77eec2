/*
 * Paints a picture as flat patches. apply_cutout turns the colour planes into brightness levels,
 * floods them into labelled regions, merges the small ones through a union-find table, then
 * averages the colours of each merged region, smooths the result and writes it back. Labels index
 * the area, value, neighbour and parent tables alike, and a label stands for its merged region
 * only after find_root. The passes run in this order because each reads the finished tables of
 * those before. A raised stop flag can leave tables half filled, so it is checked between passes
 * and an empty result returned.
 */
#include "gallery/artistic/cutout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <queue>

#include "base/parallel.h"
#include "gallery/gallery_channel_planes.h"

namespace orvane {
namespace {

using NeighbourCounts = std::map<int32_t, uint32_t>;

// Finds the root by path halving: each visited label is relinked to its grandparent, so later
// lookups get shorter. With 5 → 3 → 2 and 2 its own parent, a lookup of 5 relinks 5 to 2 and
// returns 2. Since it writes to parent, it must not run on the pool.
int32_t find_root(std::vector<int32_t>& parent, int32_t a) {
    while (parent[size_t(a)] != a) {
        parent[size_t(a)] = parent[size_t(parent[size_t(a)])];
        a = parent[size_t(a)];
    }
    return a;
}

// How many pixels or merges the serial passes take between looks at the stop flag.
constexpr size_t kStopLookEvery = size_t(1) << 14;

// Whether a serial pass over the rows goes on to row y: it looks at the stop flag every
// 8 rows, and the caller checks stop_raised() after the pass.
bool row_may_start(int32_t y) { return y % 8 != 0 || !stop_raised(); }

// Brighter-line rule of the flood: the diagonal step is refused when both orthogonal
// pixels between hold the same, brighter value. Under a raised stop flag it ends early,
// pixels left unlabelled (−1).
std::vector<int32_t> label_regions(const std::vector<uint8_t>& v, int32_t w, int32_t h, int32_t& count) {
    std::vector<int32_t> labels(v.size(), -1);
    std::vector<size_t> stack;
    count = 0;
    const CancelCheck stop;
    size_t pops = 0;
    for (size_t start = 0; start < v.size(); ++start) {
        if (start % kStopLookEvery == 0 && stop()) return labels;
        if (labels[start] >= 0) continue;
        const int32_t label = count++;
        const uint8_t value = v[start];
        labels[start] = label;
        stack.push_back(start);
        while (!stack.empty()) {
            // One region can cover most of the picture.
            if (++pops % kStopLookEvery == 0 && stop()) return labels;
            const size_t p = stack.back();
            stack.pop_back();
            const int32_t x = int32_t(p % size_t(w)), y = int32_t(p / size_t(w));
            const auto at = [&](int32_t xx, int32_t yy) { return size_t(yy) * size_t(w) + size_t(xx); };
            const auto visit = [&](size_t q) {
                // A pixel is labelled when it is pushed, not when it is popped, so it can enter
                // the stack only once.
                if (labels[q] < 0 && v[q] == value) {
                    labels[q] = label;
                    stack.push_back(q);
                }
            };
            if (x > 0) visit(at(x - 1, y));
            if (x + 1 < w) visit(at(x + 1, y));
            if (y > 0) visit(at(x, y - 1));
            if (y + 1 < h) visit(at(x, y + 1));
            for (const auto [dx, dy] : {std::array<int32_t, 2>{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}) {
                const int32_t nx = x + dx, ny = y + dy;
                if (nx < 0 || nx >= w || ny < 0 || ny >= h) continue;
                // Both directions of a diagonal step test the same two pixels, so a region does
                // not depend on where its flood began. Where 5s and 2s cross in a 2 × 2 square,
                // the 5s join and the 2s stay apart; 2s between a 5 and a 6 may still join.
                const uint8_t a = v[at(nx, y)], b = v[at(x, ny)];
                if (a == b && value < a) continue;
                visit(at(nx, ny));
            }
        }
    }
    return labels;
}

// Ends early, merges left undone, under a raised stop flag.
void merge_small_regions(std::vector<double>& area, std::vector<int32_t>& parent, std::vector<NeighbourCounts>& maps,
                         double threshold) {
    using Entry = std::pair<uint64_t, int32_t>;
    // std::greater makes this a min-heap: the smallest area comes first, and among equal areas the
    // lowest label.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> heap;
    for (size_t l = 0; l < area.size(); ++l) heap.push({uint64_t(area[l]), int32_t(l)});
    const CancelCheck stop;
    for (size_t step = 0; !heap.empty(); ++step) {
        if (step % kStopLookEvery == 0 && stop()) return;
        const auto [e, a] = heap.top();
        heap.pop();
        // Entries are not removed from the heap when a region grows or is merged away, so a popped
        // one is checked against the current tables: large or merged regions are dropped here, and
        // one whose area changed is queued again below.
        if (area[size_t(a)] > threshold || parent[size_t(a)] != a) continue;
        if (e != uint64_t(area[size_t(a)])) {
            heap.push({uint64_t(area[size_t(a)]), a});
            continue;
        }
        NeighbourCounts taken;
        taken.swap(maps[size_t(a)]);
        NeighbourCounts roots;
        // The neighbour labels date from when the counts were made and may have been merged since.
        // They are resolved to their roots and their counts summed, and a label that now leads
        // back to a itself is dropped.
        for (const auto& [label, count] : taken) {
            const int32_t r = find_root(parent, label);
            if (r != a) roots[r] += count;
        }
        // No neighbour is left to merge into, so the region stays even though it is small.
        if (roots.empty()) continue;
        // The neighbour with the highest summed count wins, and a tie goes to the higher label:
        // counts {3: 5, 7: 5, 9: 2} choose 7.
        int32_t target = -1;
        uint32_t best = 0;
        for (const auto& [r, count] : roots)
            if (target < 0 || count > best || (count == best && r > target)) target = r, best = count;
        parent[size_t(a)] = target;
        area[size_t(target)] += area[size_t(a)];
        for (const auto& [r, count] : roots) {
            if (r == target) continue;
            maps[size_t(target)][r] += count;
            maps[size_t(r)][target] += count;
        }
        maps[size_t(target)].erase(a);
        // The grown target may still be at or below the threshold, so it queues again with its new
        // area.
        heap.push({uint64_t(area[size_t(target)]), target});
    }
}

// (4v + previous + next) / 6 along rows (stride 1) or columns (stride w), edges repeating;
// rows on the pool, stopping with a preview.
std::vector<float> smooth_141(const std::vector<float>& plane, int32_t w, int32_t h, bool columns) {
    std::vector<float> out(plane.size());
    stoppable_row_chunks(h, 16, [&](int32_t y0, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const size_t i = size_t(y) * size_t(w) + size_t(x);
                const int32_t pos = columns ? y : x, end = columns ? h : w;
                const size_t step = columns ? size_t(w) : 1;
                const float before = pos > 0 ? plane[i - step] : plane[i];
                const float after = pos + 1 < end ? plane[i + step] : plane[i];
                out[i] = (4.f * plane[i] + before + after) / 6.f;
            }
    });
    return out;
}

}  // namespace

// At least one level is assumed, so the division is never by zero; 3 levels give a step of 85.
uint32_t cutout_level_step(uint32_t levels) { return uint32_t(std::round(256.0 / double(std::max(levels, 1u)))); }

// Rounding the step down can leave one level too many at the top, hence the cap: with 3 levels a
// sum of 765 gives 255 / 85 = 3 and is held at 2, while a sum of 300 gives 100 / 85 = 1.
uint32_t cutout_level(uint32_t colour_sum, uint32_t levels) {
    return std::min((colour_sum + 2) / 3 / cutout_level_step(levels), levels - 1);
}

// Simplicity 5 gives 16.5² = 272.25, and from 8 on it stays at 128.5² = 16512.25. Areas are whole
// pixel counts, so one never equals the threshold.
double cutout_merge_threshold(int32_t simplicity) {
    if (simplicity < 4) return 30.25;
    const double side = std::ldexp(1.0, std::min(simplicity, 8) - 1) + 0.5;
    return side * side;
}

GalleryPixels apply_cutout(const GalleryBuffer& buffer, uint32_t levels, int32_t simplicity) {
    const int32_t w = buffer.rect.width, h = buffer.rect.height;
    if (w <= 0 || h <= 0) return {buffer.pixels.begin(), buffer.pixels.end()};
    const size_t n = buffer.pixel_count();
    const std::array<std::vector<float>, 3> colour = {channel_plane_rounded(buffer.pixels, 0),
                                                      channel_plane_rounded(buffer.pixels, 1),
                                                      channel_plane_rounded(buffer.pixels, 2)};
    std::vector<uint8_t> level(n), bridged(n, 0);
    if (stop_raised()) return {};
    stoppable_row_chunks(h, 16, [&](int32_t y0, int32_t y1) {
        for (size_t i = size_t(y0) * size_t(w); i < size_t(y1) * size_t(w); ++i) {
            const float sum = colour[0][i] + colour[1][i] + colour[2][i];
            level[i] = uint8_t(cutout_level(sum > 0.f ? uint32_t(sum) : 0u, levels));
        }
    });
    if (stop_raised()) return {};
    const auto at = [&](int32_t x, int32_t y) { return size_t(y) * size_t(w) + size_t(x); };
    stoppable_row_chunks(h - 1, 16, [&](int32_t y0, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = 0; x < w; ++x) {
                // Where the pixel below has an equal pixel directly to its left or right, this
                // pixel takes the darker of its own level and that one: own 3 above a pair of 1s
                // becomes 1, own 1 above a pair of 3s stays 1. A pixel can therefore only get
                // darker. The last row has nothing below it and keeps 0 in bridged.
                const uint8_t below = level[at(x, y + 1)], own = level[at(x, y)];
                if (x > 0 && level[at(x - 1, y + 1)] == below) bridged[at(x, y)] = std::min(below, own);
                else if (x + 1 < w && level[at(x + 1, y + 1)] == below) bridged[at(x, y)] = std::min(below, own);
                else bridged[at(x, y)] = own;
            }
    });
    std::vector<uint8_t> v = bridged;
    // The last row gets a value of its own in v, so it floods as one separate region as long as
    // the levels stay below 255. bridged is left as it was, because later steps still compare it.
    std::fill(v.end() - w, v.end(), uint8_t(255));
    if (stop_raised()) return {};

    int32_t count = 0;
    const std::vector<int32_t> labels = label_regions(v, w, h, count);
    // Unlabelled pixels must not index the regions' tables below.
    if (stop_raised()) return {};
    std::vector<double> area(static_cast<size_t>(count), 0.0);
    std::vector<uint8_t> label_value(static_cast<size_t>(count), 0);
    std::vector<NeighbourCounts> maps(static_cast<size_t>(count));
    for (int32_t y = 0; y < h && row_may_start(y); ++y)
        for (int32_t x = 0; x < w; ++x) {
            const int32_t l = labels[at(x, y)];
            area[size_t(l)] += 1.0;
            label_value[size_t(l)] = v[at(x, y)];
            // Looking only right and down meets each shared pixel side once, and it is then
            // counted in both regions' maps. The index n, one past the last pixel, marks a
            // neighbour outside the picture.
            for (const size_t q : {x + 1 < w ? at(x + 1, y) : n, y + 1 < h ? at(x, y + 1) : n}) {
                if (q == n || labels[q] == l) continue;
                ++maps[size_t(l)][labels[q]];
                ++maps[size_t(labels[q])][l];
            }
        }
    std::vector<int32_t> parent(static_cast<size_t>(count));
    for (int32_t l = 0; l < count; ++l) parent[size_t(l)] = l;
    if (stop_raised()) return {};
    if (count > 1) merge_small_regions(area, parent, maps, cutout_merge_threshold(simplicity));
    if (stop_raised()) return {};
    if (h >= 2) {
        // Regions of value 0 that reach the row above the last are joined to the last row's
        // region. Only roots are relinked, and never bottom to itself, so the parent table gets no
        // cycle. label_value holds the root's own flood value, not those of regions merged into
        // it.
        const int32_t bottom = find_root(parent, labels[at(0, h - 1)]);
        for (int32_t x = 0; x < w; ++x) {
            if (bridged[at(x, h - 2)] != 0) continue;
            const int32_t r = find_root(parent, labels[at(x, h - 2)]);
            if (r != bottom && label_value[size_t(r)] == 0) parent[size_t(r)] = bottom;
        }
    }
    // Roots no longer change, so each label's root is found once and the pixels read it on the pool.
    std::vector<int32_t> root(static_cast<size_t>(count));
    for (int32_t l = 0; l < count; ++l) root[size_t(l)] = find_root(parent, l);
    std::vector<int32_t> region(n);
    stoppable_row_chunks(h, 16, [&](int32_t y0, int32_t y1) {
        for (size_t i = size_t(y0) * size_t(w); i < size_t(y1) * size_t(w); ++i) region[i] = root[size_t(labels[i])];
    });
    if (stop_raised()) return {};
    // The sizes must be complete before the colour sums, which compare the regions on both sides
    // of a border.
    std::vector<uint64_t> pixels(static_cast<size_t>(count), 0);
    for (int32_t y = 0; y < h && row_may_start(y); ++y)
        for (size_t i = size_t(y) * size_t(w); i < size_t(y + 1) * size_t(w); ++i) ++pixels[size_t(region[i])];
    if (stop_raised()) return {};

    std::vector<std::array<double, 3>> sums(static_cast<size_t>(count), {0.0, 0.0, 0.0});
    std::vector<double> weight(static_cast<size_t>(count), 0.0);
    for (int32_t y = 0; y < h && row_may_start(y); ++y)
        for (int32_t x = 0; x < w; ++x) {
            const size_t i = at(x, y);
            const int32_t a = region[i];
            for (size_t c = 0; c < 3; ++c) sums[size_t(a)][c] += double(colour[c][i]);
            weight[size_t(a)] += 1.0;
            for (const size_t q : {x + 1 < w ? at(x + 1, y) : n, y + 1 < h ? at(x, y + 1) : n}) {
                if (q == n || region[q] == a) continue;
                const int32_t b = region[q];
                const uint64_t na = pixels[size_t(a)], nb = pixels[size_t(b)];
                // A darker region less than half the size of its brighter neighbour takes in the
                // neighbour's border pixels at half weight, once per shared side. One pixel of 10
                // beside one of 100 averages (10 + 50) / 1.5 = 40. The second test does the same
                // with the roles swapped.
                if (2 * na < nb && bridged[i] < bridged[q]) {
                    for (size_t c = 0; c < 3; ++c) sums[size_t(a)][c] += 0.5 * double(colour[c][q]);
                    weight[size_t(a)] += 0.5;
                }
                if (2 * nb < na && bridged[q] < bridged[i]) {
                    for (size_t c = 0; c < 3; ++c) sums[size_t(b)][c] += 0.5 * double(colour[c][i]);
                    weight[size_t(b)] += 0.5;
                }
            }
        }
    if (stop_raised()) return {};
    std::array<std::vector<float>, 3> planes;
    for (size_t c = 0; c < 3; ++c) {
        std::vector<float> mean(n);
        stoppable_row_chunks(h, 16, [&](int32_t y0, int32_t y1) {
            for (size_t i = size_t(y0) * size_t(w); i < size_t(y1) * size_t(w); ++i)
                mean[i] = float(sums[size_t(region[i])][c] / std::max(weight[size_t(region[i])], 1.0));
        });
        planes[c] = smooth_141(smooth_141(mean, w, h, false), w, h, true);
        if (stop_raised()) return {};
    }
    // The copy comes last, so that a flag raised during the passes above never waits for it.
    GalleryPixels out = copy_gallery_pixels(buffer);
    stoppable_row_chunks(h, 16, [&](int32_t y0, int32_t y1) {
        for (size_t i = size_t(y0) * size_t(w); i < size_t(y1) * size_t(w); ++i)
            for (size_t c = 0; c < 3; ++c) out[4 * i + c] = std::floor(planes[c][i] + 0.5f) / 255.f * out[4 * i + 3];
    });
    return out;
}

}  // namespace orvane
