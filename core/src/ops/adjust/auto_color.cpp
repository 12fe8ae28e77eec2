/*
 * Derives per-channel low, high and gamma values that pull an image's darkest and lightest colours
 * towards neutral. auto_color_levels makes one pass over the counted pixels, filling channel
 * histograms, three nested sets of brightness records and a thinned sample list.
 * neutral_dark_point then runs twice, first on inverted copies for the light point and then on the
 * sets themselves, which it may change in place, so the copies have to be made first. The
 * histograms limit how far the two points may be stretched, and the samples give the gammas.
 */
#include "ops/adjust/auto_color.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "ops/adjust/selection_histogram.h"
#include "pixels/tone_lists.h"

namespace orvane {
namespace {

constexpr size_t kBins = 766;
constexpr int kMaxGap = 29;

using Channels = std::array<double, 3>;

double spread(const Channels& c) { return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]}); }

Channels grey(double v) { return {v, v, v}; }

// The first run of non-empty records separated by at most 29 empty ones.
struct Cluster {
    bool found = false;
    double count = 0;
    Channels sum{};
    std::optional<size_t> next;  // the non-empty record after a gap of more than 29
};

Cluster first_cluster(const BrightnessBins& all) {
    Cluster cluster;
    size_t i = 0;
    while (i < kBins && all[i].count == 0) ++i;
    if (i == kBins) return cluster;
    cluster.found = true;
    cluster.count = all[i].count;
    cluster.sum = all[i].sum;
    size_t last = i;
    for (++i; i < kBins; ++i) {
        if (all[i].count == 0) continue;
        // i - last - 1 is the number of empty records in between: from 10 to 40 there are 29 and
        // the cluster goes on, from 10 to 41 there are 30 and it ends without counting record 41.
        if (i - last - 1 > size_t(kMaxGap)) {
            cluster.next = i;
            break;
        }
        cluster.count += all[i].count;
        for (size_t ch = 0; ch < 3; ++ch) cluster.sum[ch] += all[i].sum[ch];
        last = i;
    }
    return cluster;
}

// The first index at which the running count reaches e (765 when it never does), and the
// running count there.
std::pair<size_t, double> reach_index(const BrightnessBins& all, double e) {
    double running = 0;
    for (size_t i = 0; i < kBins; ++i) {
        running += all[i].count;
        if (running >= e) return {i, running};
    }
    return {kBins - 1, running};
}

double mean_level(const Channels& sum, double count) { return (sum[0] + sum[1] + sum[2]) / count / 3.0; }

struct NeutralBand {
    double from, to, at_start, at_end;
};

// The largest channel spread still taken as near-neutral, by mean level, in straight lines that
// meet at the band ends. A level of 77.5 lies halfway through the second band and gives 14 + 8 ·
// 0.5 = 18.
constexpr std::array<NeutralBand, 13> kNeutralLimits{{{72, 74, 8, 14},
                                                      {74, 81, 14, 22},
                                                      {81, 87, 22, 30},
                                                      {87, 98, 30, 35},
                                                      {98, 110, 35, 40},
                                                      {110, 120, 40, 46},
                                                      {120, 125, 46, 58},
                                                      {125, 130, 58, 58},
                                                      {130, 141, 58, 45},
                                                      {141, 149, 45, 43},
                                                      {149, 161, 43, 38},
                                                      {161, 170, 38, 30},
                                                      {170, 175, 30, 0}}};

double neutrality_limit(double j) {
    for (const NeutralBand& band : kNeutralLimits)
        if (j >= band.from && j <= band.to)
            return band.at_start + (band.at_end - band.at_start) * (j - band.from) / (band.to - band.from);
    // Outside 72 to 175 the limit is 0, and since the caller asks for a spread strictly below it,
    // even pure grey is left out there.
    return 0;
}

// The bins of 255 − value, from the brightest down; the counts are whole pixels.
BrightnessBins inverted(const BrightnessBins& bins) {
    std::vector<BrightnessSums> records(kBins);
    for (size_t i = 0; i < kBins; ++i) records[i] = {uint64_t(bins[i].count), bins[i].sum};
    const std::vector<std::array<double, 4>> complemented = complement_accumulators(records);
    BrightnessBins out;
    for (size_t i = 0; i < kBins; ++i) out[i] = {complemented[i][0], {complemented[i][1], complemented[i][2], complemented[i][3]}};
    return out;
}

using ChannelHistograms = std::array<std::array<double, 256>, 3>;

// The share of channel ch's counts in bins strictly below (or above) the level t.
double share_below(const std::array<double, 256>& h, double t, double total) {
    double n = 0;
    for (size_t i = 0; i < 256 && double(i) < t; ++i) n += h[i];
    return n / total;
}
double share_above(const std::array<double, 256>& h, double t, double total) {
    double n = 0;
    for (size_t i = 256; i-- > 0 && double(i) > t;) n += h[i];
    return n / total;
}

}  // namespace

bool AutoColorLevels::identity() const {
    for (size_t c = 0; c < 3; ++c)
        if (low[c] != 0.f || high[c] != 255.f || gamma[c] != 1.f) return false;
    return true;
}

NeutralPoint neutral_dark_point(BrightnessBins& all, BrightnessBins& c70, BrightnessBins& c8, double total) {
    NeutralPoint result;
    // 1. A small cluster at the dark end, far from the rest, is an outlier.
    if (const Cluster outlier = first_cluster(all); outlier.next) {
        // Of 1,000,000 pixels a cluster of 1,500 is dropped and one of 3,000 stays. The dropped
        // count is reported so that the caller can let that many more pixels clip.
        const double share = outlier.count / total;
        if (share > 0.001 && share < 0.0022) {
            for (size_t i = 0; i < *outlier.next; ++i) all[i] = c70[i] = c8[i] = BrightnessBin{};
            result.dropped = uint64_t(outlier.count);
        }
    }
    // 2. The index where 1 % of the pixels is reached.
    const double e = std::max(0.01 * total, 1.0);
    const size_t c = reach_index(all, e).first;
    // 3. The base below it, at half weight.
    double w = 0, d = 0;
    Channels s{};
    for (size_t i = 0; i <= c; ++i) {
        w += 0.5 * all[i].count;
        for (size_t ch = 0; ch < 3; ++ch) s[ch] += 0.5 * all[i].sum[ch];
        d += all[i].count;
    }
    const double base_weight = w;
    const double base_count = d;
    const Channels base_sum = s;
    // The half weight cancels out, so o is the plain mean level of the base on the 0 to 255 scale.
    const double o = (s[0] + s[1] + s[2]) / std::max(w, 1e-9) / 3.0;
    // 4. The run of chroma-70 pixels that follows.
    double q = 0;
    {
        size_t i = c + 1;
        while (i < kBins && c70[i].count == 0) ++i;
        int empty_run = 0;
        // One or two empty records are bridged and the third ends the run.
        for (; i < kBins; ++i) {
            if (c70[i].count == 0) {
                if (++empty_run > 2) break;
                continue;
            }
            empty_run = 0;
            q += c70[i].count;
        }
    }
    // 5. Brighter records, weighted down with their distance from the base.
    const double v = 100.0 + o;
    for (size_t i = c + 1; i < kBins && double(i) / 3.0 < v; ++i) {
        // i / 3 is the record's mean level, and the weight falls from near 1 at the base to 0 at
        // 100 levels above it. With o = 20, record 210 has level 70 and weight (50 / 100)² = 0.25.
        const double k = std::pow((v - double(i) / 3.0) / 100.0, 2.0);
        d += all[i].count;
        const BrightnessBin& a = all[i];
        Channels mean{};
        if (a.count > 0)
            for (size_t ch = 0; ch < 3; ++ch) mean[ch] = a.sum[ch] / a.count;
        if (a.count > 0 && spread(mean) <= 8.0) {
            w += k * a.count;
            for (size_t ch = 0; ch < 3; ++ch) s[ch] += k * a.sum[ch];
        } else {
            // Pixels of chroma up to 8 count in full, and those from 9 to 70 count half until 5 %
            // of the pixels are passed, provided q is at most half of total. With 20 and 60 pixels
            // in the two sets the record counts as 20 + 40 · 0.5 = 40, later as 20. An empty
            // record lands here too and adds nothing.
            const double blend = (d <= 0.05 * total && q <= 0.5 * total) ? 0.5 : 0.0;
            w += k * (c8[i].count + (c70[i].count - c8[i].count) * blend);
            for (size_t ch = 0; ch < 3; ++ch) s[ch] += k * (c8[i].sum[ch] + (c70[i].sum[ch] - c8[i].sum[ch]) * blend);
        }
    }
    (void)base_weight;
    // 6. The mean point, moved to neutral at the base level when both are near-neutral.
    Channels m{};
    for (size_t ch = 0; ch < 3; ++ch) m[ch] = s[ch] / std::max(w, 1e-9);
    Channels base_mean{};
    for (size_t ch = 0; ch < 3; ++ch) base_mean[ch] = base_sum[ch] / std::max(0.5 * base_count, 1e-9);
    if (spread(base_mean) <= 8.0 && spread(m) <= 8.0) {
        const double avg = (m[0] + m[1] + m[2]) / 3.0;
        // Shifts all three channels alike, so the brightness returns to o while the differences
        // between channels stay: (30, 33, 36) with o = 25 becomes (22, 25, 28).
        for (double& ch : m) ch = ch - avg + o;
    }
    const double lowest = std::min({m[0], m[1], m[2]});
    // 7. Too colourful to be a neutral point.
    if (spread(m) > 95.0) {
        result.level = grey(lowest);
        return result;
    }
    // 8. Plausibility checks.
    const auto [c2, running] = reach_index(all, e);
    const Cluster cluster = first_cluster(all);
    std::optional<size_t> after;
    for (size_t i = c2 + 1; i < kBins; ++i)
        if (all[i].count > 0) {
            after = i;
            break;
        }
    // When the 1 % mark is met with less than one pixel to spare, the next record is examined: a
    // jump of over 75 levels from the first cluster, or of over 50 when that record holds a pixel
    // of chroma above 70, makes the point grey.
    if (running - e < 1.0 && after) {
        const BrightnessBin& a = all[*after];
        const double gap = mean_level(a.sum, a.count) - mean_level(cluster.sum, std::max(cluster.count, 1.0));
        if (gap > 75.0 || (gap > 50.0 && c70[*after].count < a.count)) {
            result.level = grey(lowest);
            return result;
        }
    }
    // Here the first cluster ends before the 1 % mark and holds at least 1/500 of the pixels. What
    // follows it up to c2 is judged by its pixels of chroma above 70, the difference of the two
    // sets.
    if (cluster.next && *cluster.next <= c2 && 500.0 * cluster.count >= total) {
        double n = 0;
        Channels sum{};
        for (size_t i = *cluster.next; i <= c2; ++i) {
            n += all[i].count - c70[i].count;
            for (size_t ch = 0; ch < 3; ++ch) sum[ch] += all[i].sum[ch] - c70[i].sum[ch];
        }
        if (n != 0) {
            Channels mean{};
            for (size_t ch = 0; ch < 3; ++ch) mean[ch] = sum[ch] / n;
            if (spread(mean) > 90.0) {
                result.level = grey(lowest);
                return result;
            }
        }
    }
    result.level = m;
    return result;
}

AutoColorLevels auto_color_levels(const TileMap& tiles, const MaskTiles* selection) {
    // 1. One pass over the tiles.
    const size_t pixels = tiles.sorted_coords().size() * kMaskTileFloats;
    const size_t stride = std::max<size_t>(1, pixels / 1000000);
    ChannelHistograms hist{};
    BrightnessBins all{}, c70{}, c8{};
    std::vector<std::array<float, 3>> samples;
    size_t visited = 0;
    for_each_counted_pixel(tiles, selection, [&](const float* p) {
        const uint32_t r = level_of(p[0]), g = level_of(p[1]), b = level_of(p[2]);
        hist[0][r] += 1;
        hist[1][g] += 1;
        hist[2][b] += 1;
        const size_t s = r + g + b;
        const uint32_t chroma = std::max({r, g, b}) - std::min({r, g, b});
        const auto add = [&](BrightnessBins& bins) {
            bins[s].count += 1;
            bins[s].sum[0] += r;
            bins[s].sum[1] += g;
            bins[s].sum[2] += b;
        };
        add(all);
        if (chroma <= 70) add(c70);
        if (chroma <= 8) add(c8);
        ++visited;
        if (visited % stride == 0) {
            // Samples keep fractional levels, unlike the histograms. The order of the comparisons
            // sends NaN to 0.
            const auto level = [](float v) { return 255.f * (v > 0.f ? (v < 1.f ? v : 1.f) : 0.f); };
            samples.push_back({level(p[0]), level(p[1]), level(p[2])});
        }
    });
    const double total = double(visited);
    AutoColorLevels out;
    if (visited == 0) return out;
    // 2–4. The light point from the inverted sets, then the dark point.
    BrightnessBins all_i = inverted(all), c70_i = inverted(c70), c8_i = inverted(c8);
    const NeutralPoint light_inv = neutral_dark_point(all_i, c70_i, c8_i, total);
    Channels light{};
    for (size_t ch = 0; ch < 3; ++ch) light[ch] = 255.0 - light_inv.level[ch];
    const NeutralPoint dark_point = neutral_dark_point(all, c70, c8, total);
    const Channels& dark = dark_point.level;
    if (light[0] - dark[0] < 1.0 && light[1] - dark[1] < 1.0 && light[2] - dark[2] < 1.0) return out;
    // 6. Allowed clipping and spans.
    const double a_dark = double(dark_point.dropped) / total + 0.001;
    const double a_light = double(light_inv.dropped) / total + 0.001;
    Channels span{};
    for (size_t ch = 0; ch < 3; ++ch) span[ch] = std::max(light[ch] - dark[ch], 0.001);
    // 7. Target levels for the two points.
    double f = 0, v = 255;
    // The level that would map to 0 is dark - span · cand / (v - cand). Raising cand towards v
    // moves it down and clips fewer pixels, so the search wants the smallest cand that passes.
    const auto shadow_ok = [&](double cand) {
        for (size_t ch = 0; ch < 3; ++ch)
            if (share_below(hist[ch], dark[ch] - span[ch] * cand / (v - cand), total) > a_dark) return false;
        return true;
    };
    const auto highlight_ok = [&](double cand) {
        for (size_t ch = 0; ch < 3; ++ch)
            if (share_above(hist[ch], dark[ch] + span[ch] * (255.0 - f) / (cand - f), total) > a_light) return false;
        return true;
    };
    // Each limit depends on the other target, so the two searches alternate for a fixed six
    // rounds, each using the latest f or v.
    for (int round = 0; round < 6; ++round) {
        if (shadow_ok(-200.0)) {
            f = -200.0;
        } else {
            double failing = -200.0, passing = 254.0;
            for (int i = 0; i < 40; ++i) {
                const double mid = 0.5 * (failing + passing);
                (shadow_ok(mid) ? passing : failing) = mid;
            }
            f = passing;
        }
        if (highlight_ok(600.0)) {
            v = 600.0;
        } else {
            // Mirrored: a larger v clips more highlights, so the search wants the largest that
            // passes. Starting at f + 1 keeps cand - f at 1 or more.
            double passing = f + 1.0, failing = 600.0;
            for (int i = 0; i < 40; ++i) {
                const double mid = 0.5 * (failing + passing);
                (highlight_ok(mid) ? passing : failing) = mid;
            }
            v = passing;
        }
    }
    // 8. Levels per channel.
    for (size_t ch = 0; ch < 3; ++ch) {
        // Solves the line through (dark, f) and (light, v) for the inputs that give 0 and 255.
        // With dark 20, span 200, f = 10 and v = 250, low is 20 - 10 · 200 / 240 ≈ 11.7 and high
        // is about 224.2.
        out.low[ch] = float(dark[ch] - f * span[ch] / (v - f));
        out.high[ch] = float(dark[ch] + (255.0 - f) * span[ch] / (v - f));
    }
    // 9. Midtone gammas from the near-neutral samples.
    Channels sums{};
    size_t neutral = 0;
    for (const std::array<float, 3>& sample : samples) {
        Channels mapped{};
        for (size_t ch = 0; ch < 3; ++ch) {
            const float o = (sample[ch] - out.low[ch]) * 255.f / (out.high[ch] - out.low[ch]);
            mapped[ch] = double(std::clamp(o, 0.f, 255.f));
        }
        const double j = (mapped[0] + mapped[1] + mapped[2]) / 3.0;
        if (neutrality_limit(j) > spread(mapped)) {
            ++neutral;
            for (size_t ch = 0; ch < 3; ++ch) sums[ch] += mapped[ch];
        }
    }
    if (neutral > 0 && double(neutral) >= 0.05 * double(samples.size())) {
        Channels mean{};
        // The range 1 to 254 keeps both logarithms finite and the divisor away from 0.
        for (size_t ch = 0; ch < 3; ++ch) mean[ch] = std::clamp(sums[ch] / double(neutral), 1.0, 254.0);
        const double g = std::clamp((mean[0] + mean[1] + mean[2]) / 3.0, 1.0, 254.0);
        // Raising mean / 255 to the power 1 / gamma gives g / 255 in each channel, so the averages
        // meet in one grey: a mean of 63.75 with g = 127.5 gives gamma 2.
        for (size_t ch = 0; ch < 3; ++ch) out.gamma[ch] = float(std::log(mean[ch] / 255.0) / std::log(g / 255.0));
    }
    return out;
}

}  // namespace orvane
