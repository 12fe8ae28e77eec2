/*
 * Turns RGBA pixels into a palette and one index per pixel, in passes over the same buffer. The
 * first pass notes transparency and collects distinct opaque colours; if they fit, they become the
 * palette in first-seen order and each index is looked up. Otherwise pixels are tallied into
 * 15-bit bins, median_cut reduces the bins to palette colours, and nearest assigns one entry to
 * each bin. The transparent entry is appended last, so colour indices given out earlier stay
 * valid.
 */
#include "io/flat/gif_quantize.h"

#include <algorithm>
#include <unordered_map>

namespace orvane {

namespace {

// The passes must share this one cut: exact.at() in the lookup pass throws for a colour the first
// pass skipped.
constexpr uint8_t kAlphaCut = 128;

// The sums keep the full 8-bit values, so a palette colour is a true pixel average and not a
// multiple of 8.
struct Bin {
    uint32_t key = 0;     // 15-bit colour
    uint64_t count = 0;
    uint64_t sum[3] = {0, 0, 0};
};

struct Box {
    size_t begin = 0, end = 0;  // range of bins
};

uint32_t bin_key(const uint8_t* p) { return uint32_t(p[0] >> 3) << 10 | uint32_t(p[1] >> 3) << 5 | (p[2] >> 3); }
// Channel 0 sits in the top five bits. Pixel (200, 100, 50) gives 25, 12, 6 and key 25990; for c =
// 1, 25990 >> 5 is 812, and its low five bits are 12 again.
int bin_channel(uint32_t key, int c) { return int(key >> (10 - 5 * c)) & 31; }

// The channel with the widest range in the box and that range.
std::pair<int, int> widest_channel(const std::vector<Bin>& bins, const Box& b) {
    int lo[3] = {31, 31, 31}, hi[3] = {0, 0, 0};
    for (size_t i = b.begin; i < b.end; ++i)
        for (int c = 0; c < 3; ++c) {
            lo[c] = std::min(lo[c], bin_channel(bins[i].key, c));
            hi[c] = std::max(hi[c], bin_channel(bins[i].key, c));
        }
    int best = 0;
    // The strict comparison lets the earlier channel win a tie, which keeps the result
    // reproducible.
    for (int c = 1; c < 3; ++c)
        if (hi[c] - lo[c] > hi[best] - lo[best]) best = c;
    return {best, hi[best] - lo[best]};
}

// Boxes are adjacent ranges of the one bins vector, so splitting a box means sorting its range and
// choosing a cut; other boxes are not disturbed. Takes bins by value because it reorders them. May
// return fewer than max_colors when each box is down to one bin.
std::vector<std::array<uint8_t, 3>> median_cut(std::vector<Bin> bins, size_t max_colors) {
    std::vector<Box> boxes{Box{0, bins.size()}};
    while (boxes.size() < max_colors) {
        // Split the box with the most pixels among those that can be split.
        size_t pick = boxes.size();
        uint64_t pick_count = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].end - boxes[i].begin < 2) continue;
            uint64_t n = 0;
            for (size_t j = boxes[i].begin; j < boxes[i].end; ++j) n += bins[j].count;
            if (n > pick_count) pick = i, pick_count = n;
        }
        if (pick == boxes.size()) break;
        Box box = boxes[pick];
        const int c = widest_channel(bins, box).first;
        std::sort(bins.begin() + ptrdiff_t(box.begin), bins.begin() + ptrdiff_t(box.end),
                  [c](const Bin& a, const Bin& b) {
                      const int ka = bin_channel(a.key, c), kb = bin_channel(b.key, c);
                      // Keys are unique among the bins, so this tie-break gives a total order and
                      // the unstable std::sort has just one possible outcome.
                      return ka != kb ? ka < kb : a.key < b.key;
                  });
        uint64_t half = 0;
        size_t cut = box.begin + 1;
        // Stopping at j + 1 < box.end leaves at least one bin on the right. Counts 5, 1, 4 cut
        // after the first bin, as 5 * 2 >= 10; counts 1, 1, 8 never reach half before the last
        // bin, so the cut falls in front of it.
        for (size_t j = box.begin; j + 1 < box.end; ++j) {
            half += bins[j].count;
            cut = j + 1;
            if (half * 2 >= pick_count) break;
        }
        boxes[pick] = Box{box.begin, cut};
        boxes.push_back(Box{cut, box.end});
    }
    std::vector<std::array<uint8_t, 3>> colors;
    for (const Box& b : boxes) {
        uint64_t n = 0, s[3] = {0, 0, 0};
        for (size_t j = b.begin; j < b.end; ++j) {
            n += bins[j].count;
            for (int c = 0; c < 3; ++c) s[c] += bins[j].sum[c];
        }
        if (n == 0) continue;
        // Adding n / 2 rounds to nearest: a sum of 10 over 4 pixels gives (10 + 2) / 4 = 3.
        colors.push_back({uint8_t((s[0] + n / 2) / n), uint8_t((s[1] + n / 2) / n), uint8_t((s[2] + n / 2) / n)});
    }
    return colors;
}

uint8_t nearest(const std::vector<std::array<uint8_t, 3>>& colors, const uint8_t* p) {
    uint32_t best = 0, best_d = UINT32_MAX;
    for (uint32_t i = 0; i < colors.size(); ++i) {
        uint32_t d = 0;
        for (int c = 0; c < 3; ++c) {
            const int v = int(colors[i][size_t(c)]) - int(p[c]);
            d += uint32_t(v * v);
        }
        // On equal distance the lowest index stays. The largest distance, 3 * 255 * 255, fits
        // easily in 32 bits.
        if (d < best_d) best = i, best_d = d;
    }
    return uint8_t(best);
}

}  // namespace

// Needs at least width * height * 4 bytes in rgba, which is indexed without a check of its size.
QuantizedImage quantize_rgba_for_gif(std::span<const uint8_t> rgba, uint32_t width, uint32_t height) {
    const size_t n = size_t(width) * height;
    QuantizedImage out;
    out.indices.resize(n);
    bool any_transparent = false;
    std::unordered_map<uint32_t, uint32_t> exact;  // 24-bit colour → first-seen order
    std::vector<uint32_t> exact_colors;
    bool exact_overflow = false;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* p = &rgba[i * 4];
        if (p[3] < kAlphaCut) {
            any_transparent = true;
            continue;
        }
        // Once a 257th colour is seen the map stops growing, but the loop runs on because a later
        // pixel may still be transparent.
        if (exact_overflow) continue;
        const uint32_t rgb = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        if (exact.emplace(rgb, uint32_t(exact_colors.size())).second) {
            exact_colors.push_back(rgb);
            if (exact_colors.size() > 256) exact_overflow = true;
        }
    }
    // 256 opaque colours plus one transparent pixel therefore take the median cut path with 255
    // entries.
    const size_t room = any_transparent ? 255 : 256;
    std::vector<std::array<uint8_t, 3>>& colors = out.palette.colors;
    if (!exact_overflow && exact_colors.size() <= room) {
        for (uint32_t rgb : exact_colors) colors.push_back({uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)});
        for (size_t i = 0; i < n; ++i) {
            const uint8_t* p = &rgba[i * 4];
            if (p[3] < kAlphaCut) continue;
            out.indices[i] = uint8_t(exact.at(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]));
        }
    } else {
        std::vector<Bin> table(32768);
        for (size_t i = 0; i < n; ++i) {
            const uint8_t* p = &rgba[i * 4];
            if (p[3] < kAlphaCut) continue;
            Bin& b = table[bin_key(p)];
            b.count++;
            for (int c = 0; c < 3; ++c) b.sum[c] += p[c];
        }
        std::vector<Bin> bins;
        for (uint32_t k = 0; k < table.size(); ++k)
            if (table[k].count) {
                // The key is filled in only now, from the table position; median_cut sorts by it.
                // Ascending k also fixes the initial bin order.
                table[k].key = k;
                bins.push_back(table[k]);
            }
        colors = median_cut(std::move(bins), room);
        // -1 marks a bin not searched yet, so nearest runs at most once per bin however many
        // pixels there are.
        std::vector<int32_t> cache(32768, -1);
        for (size_t i = 0; i < n; ++i) {
            const uint8_t* p = &rgba[i * 4];
            if (p[3] < kAlphaCut) continue;
            // Exact nearest search per pixel colour, memoised by full colour would be big;
            // the bin's centre decides, which keeps the mapping a pure function of the bin.
            const uint32_t key = bin_key(p);
            if (cache[key] < 0) {
                const uint8_t centre[3] = {uint8_t(bin_channel(key, 0) << 3 | 4), uint8_t(bin_channel(key, 1) << 3 | 4),
                                           uint8_t(bin_channel(key, 2) << 3 | 4)};
                cache[key] = nearest(colors, centre);
            }
            out.indices[i] = uint8_t(cache[key]);
        }
    }
    // Reached with no pixels or no opaque ones; the palette then still has an entry, and a fully
    // transparent image gets transparent index 1.
    if (colors.empty()) colors.push_back({0, 0, 0});
    if (any_transparent) {
        // At most 255 colours precede this entry, so the index fits in a byte.
        out.palette.transparent_index = uint8_t(colors.size());
        colors.push_back({0, 0, 0});
        for (size_t i = 0; i < n; ++i)
            if (rgba[i * 4 + 3] < kAlphaCut) out.indices[i] = *out.palette.transparent_index;
    }
    return out;
}

}  // namespace orvane
