/*
 * Lifts shadows and lowers highlights by an amount that depends on the brightness around a pixel.
 * An edge-aware blur of the tone values gives a base per side; width tables turn it into a mask,
 * and gain tables supply the tone curve. The operation first gathers the planes, bases, clip
 * points and midtone table, then rewrites the buffer in one pass over the pixels: entry stretch,
 * gamut clip, the two adjustments, midtone contrast, saturation. Anything that looks at neighbours
 * or the whole image must be finished before that pass, because it works in place.
 */
#include "filters/extended/shadow_highlight_op.h"

#include <algorithm>
#include <cmath>

#include "base/parallel.h"
#include "filters/extended/extended_params.h"
#include "filters/extended/shadow_highlight_tables.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "pixels/blur/blur_passes.h"
#include "pixels/tile_blend.h"
#include "pixels/tone_lists.h"

namespace orvane {

namespace {

using Colour = std::array<float, 3>;

float luma(const Colour& c) { return 0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2]; }

// Row k of a 65-column table at column position e (0 … 64), linear between columns.
float table_row(const uint16_t* row, float e) {
    // Capped at 63 so that column i + 1 exists: e = 64 gives i = 63 with fraction 1 and reads the
    // last column exactly.
    const int32_t i = std::min(int32_t(e), 63);
    return float(row[i]) + (e - float(i)) * (float(row[i + 1]) - float(row[i]));
}

// The width mask of a base value through rows k and k + 1 of a width table.
float width_mask(int32_t table_start, int32_t k, float f, float base) {
    const uint16_t* t = shadow_highlight_tone_tables().data() + table_start;
    // The base is spread over the 64 intervals between the columns; table values of 65535 stand
    // for a full mask.
    const float e = std::clamp(base, 0.f, 1.f) * 64.f;
    const float w0 = table_row(t + k * kShadowHighlightColumns, e) / 65535.f;
    const float w1 = table_row(t + (k + 1) * kShadowHighlightColumns, e) / 65535.f;
    return (1.f - f) * w0 + f * w1;
}

// A position between two neighbouring rows of a width table: row k and the fraction f toward k +
// 1.
struct WidthRow {
    int32_t k = 0;
    float f = 0.f;
};

WidthRow width_row(float width) {
    // Rows are 5 width units apart. 52 gives 10.4, so k = 10 and f = 0.4; 100 gives k = 19 and f =
    // 1, which keeps k + 1 within 20.
    const float w = std::clamp(width / 5.f, 0.f, 20.f);
    const int32_t k = std::min(int32_t(std::floor(w)), 19);
    return {k, w - float(k)};
}

float colour_factor(float c) {
    // The two upper pieces meet at 10, where both give 0.572. Below zero the slope is gentle,
    // reaching -0.98 at -100.
    if (c >= 10.f) return 0.0259f * c + 0.313f;
    if (c >= 0.f) return 0.0572f * c;
    return 0.0098f * c;
}

// Within 0.001 of a multiple of 1/255 everywhere.
bool looks_eight_bit(std::span<const float> buffer) {
    for (float v : buffer) {
        const float s = v * 255.f;
        // The tolerance is 0.001 × 255. The negated test makes a NaN count as not eight-bit. It
        // runs over the buffer as stored, alpha and premultiplied colours included.
        if (!(std::fabs(s - std::round(s)) <= 0.255f)) return false;
    }
    return true;
}

}  // namespace

ShadowHighlightPoints shadow_highlight_clip_points(std::span<const float> buffer, const ShadowHighlightParams& p) {
    // The darkest channel of a pixel counts toward black and the brightest toward white, so
    // clipping is judged per channel and not by luminance.
    std::array<double, 256> lows{}, highs{};
    double n = 0;
    const auto bin = [](float x) { return std::min(int32_t(std::floor(255.f * std::clamp(x, 0.f, 1.f) + 0.5f)), 255); };
    for (size_t i = 0; i < buffer.size(); i += 4) {
        const float a = buffer[i + 3];
        if (!(a > 0.f)) continue;
        const float r = buffer[i] / a, g = buffer[i + 1] / a, b = buffer[i + 2] / a;
        lows[size_t(bin(std::min({r, g, b})))] += 1;
        highs[size_t(bin(std::max({r, g, b})))] += 1;
        n += 1;
    }
    ShadowHighlightPoints pts;
    if (n == 0) return pts;
    const bool eight = looks_eight_bit(buffer);
    if (p.black_clip > 0.f) {
        // The number of pixels that may be clipped: 1 percent of 1000 is 10.
        const double t = n * std::min(1.0, double(p.black_clip) / 100.0);
        // Stands when no bin exceeds the share, as at 100 percent; the range check at the end then
        // restores the defaults.
        pts.black = 1.f;
        double before = 0;
        for (int32_t m = 0; m < 256; ++m) {
            if (before + lows[size_t(m)] > t) {
                // With t = 10 and counts 4, 3, 8 in the first bins, the sum passes t at m = 2.
                // Eight-bit data gives 2.5, between two levels; otherwise the level is
                // interpolated within the bin, 1.5 + 3/8, and rounded to 2.
                const double level = eight ? double(m) + 0.5 : std::round(m - 0.5 + (t - before) / lows[size_t(m)]);
                pts.black = float(std::clamp(level, 0.0, 255.0) / 255.0);
                break;
            }
            before += lows[size_t(m)];
        }
    }
    if (p.white_clip > 0.f) {
        const double t = n * std::min(1.0, double(p.white_clip) / 100.0);
        pts.white = 0.f;
        double above = 0;
        // White is searched from the top down, counting the pixels whose brightest channel lies
        // above the level.
        for (int32_t j = 255; j >= 0; --j) {
            if (above + highs[size_t(j)] > t) {
                const double level = eight ? double(j) + 0.5 : std::round(j + 0.5 - (t - above) / highs[size_t(j)]);
                pts.white = float(std::clamp(level, 0.0, 255.0) / 255.0);
                break;
            }
            above += highs[size_t(j)];
        }
    }
    // Black and white too close or crossed would break the stretch, which divides by their
    // difference, so both go back to their defaults.
    if (pts.white - pts.black < 0.001f) pts = ShadowHighlightPoints{};
    return pts;
}

float shadow_highlight_entry_channel(float x, const ShadowHighlightPoints& points, bool rounding) {
    // Moves black to 0 and white to 1. Values beyond the points leave that range here and are
    // brought back by the gamut clip.
    x = (x - points.black) / (points.white - points.black);
    if (!rounding) return x;
    const float q = std::round(255.f * x);
    // Levels that round below zero come out as 1/255, while those that round to zero stay 0.
    return q < 0.f ? 1.f / 255.f : q / 255.f;
}

namespace {

Colour gamut_clip(const Colour& c) {
    const float l = 0.3f * c[0] + 0.59f * c[1] + 0.11f * c[2];
    // Past these two returns the grey l lies strictly between 0 and 1, so the divisors below are
    // not zero.
    if (l >= 1.f) return {1.f, 1.f, 1.f};
    if (l <= 0.f) return {0.f, 0.f, 0.f};
    float s = 1.f;
    for (float x : c) {
        // s is the largest share of the colour's distance from grey that still fits. (1.2, 0.5,
        // 0.5) has l = 0.71 and s = 0.592, giving about (1, 0.586, 0.586).
        if (x > 1.f) s = std::min(s, (1.f - l) / (x - l));
        if (x < 0.f) s = std::min(s, l / (l - x));
    }
    Colour out;
    for (size_t i = 0; i < 3; ++i) out[i] = std::clamp(l + s * (c[i] - l), 0.f, 1.f);
    return out;
}

Colour luminosity_shift(Colour c, float l0, float d) {
    const float mx = std::max({c[0], c[1], c[2]}), mn = std::min({c[0], c[1], c[2]});
    // The plain shift would push the strongest channel past 1. It is made as far as it fits, and
    // the rest is gained by shrinking the distances to white, so the luminance still rises by d.
    // (0.9, 0.472, 0.472) with l0 = 0.6 and d = 0.3 shifts by 0.1, then k = 1/3 gives (1, 0.857,
    // 0.857), luminance 0.9.
    if (d > 0.f && d + mx > 1.f) {
        const float t = std::max(1.f - mx, 0.f);
        for (float& x : c) x += t;
        // No headroom is left in luminance, and the next line would divide by zero or less.
        if (l0 + t >= 1.f) return c;
        const float k = std::max(1.f - (d - t) / (1.f - (l0 + t)), 0.f);
        for (float& x : c) x = 1.f - k * (1.f - x);
    } else if (d < 0.f && d + mn < 0.f) {
        // The same in the other direction: shift until the weakest channel is 0, then scale toward
        // black for the rest of d. l0 must be the luminance of c, or the target is missed.
        const float t = std::max(mn, 0.f);
        for (float& x : c) x -= t;
        if (l0 - t <= 0.f) return c;
        const float k = std::max((d + t) / (l0 - t) + 1.f, 0.f);
        for (float& x : c) x *= k;
    } else {
        for (float& x : c) x += d;
    }
    return c;
}

Colour saturation_correction(Colour c, float l0, float factor) {
    if (!(l0 > 0.f)) return c;
    const float l1 = luma(c);
    if (!(l1 > 0.f) || factor == 0.f) return c;
    // The change is measured as a ratio, so doubling and halving the luminance count the same once
    // the sign is dropped.
    const float change = std::log(l1 / l0);
    if (change == 0.f) return c;
    // From 0.25 to 0.5 the logarithm is 0.693; with a colour setting of 20 the factor is 0.831 and
    // k is 1.576. A negative factor lowers saturation, at most to grey.
    float k = std::max(std::fabs(change) * factor + 1.f, 0.f);
    for (float x : c) {
        const float delta = x - l1;
        // Limits the boost so that no channel passes 0 or 1, but never pulls k below 1 on that
        // account. Tiny differences are skipped because they would be divisors.
        if (delta > 0.000001f) k = std::min(k, std::max((1.f - l1) / delta, 1.f));
        if (delta < -0.000001f) k = std::min(k, std::max(l1 / -delta, 1.f));
    }
    // Spreading around the luminance leaves the luminance itself unchanged.
    for (float& x : c) x = l1 + k * (x - l1);
    return c;
}

// The edge-aware base input: alpha-weighted 4 × 4 block means P and the 5 × 5 guide G.
void block_and_guide(std::span<const float> a, std::span<const float> v, int32_t w, int32_t h,
                     std::vector<float>& p, std::vector<float>& g) {
    // Starts as a copy, so blocks without any alpha keep their own values.
    p.assign(v.begin(), v.end());
    const size_t bands = (size_t(h) + 3) / 4;
    parallel_for_index(bands, [&](size_t band) {
        // Blocks at the right and bottom may be smaller: a width of 10 ends in a block of 2. Bands
        // do not overlap, so they can run in parallel.
        const int32_t y0 = int32_t(band) * 4, y1 = std::min(y0 + 4, h);
        for (int32_t x0 = 0; x0 < w; x0 += 4) {
            const int32_t x1 = std::min(x0 + 4, w);
            float sav = 0.f, sa = 0.f;
            for (int32_t y = y0; y < y1; ++y)
                for (int32_t x = x0; x < x1; ++x) {
                    const size_t i = size_t(y) * size_t(w) + size_t(x);
                    sav += a[i] * v[i];
                    sa += a[i];
                }
            if (!(sa > 0.000001f)) continue;
            const float m = sav / sa;
            for (int32_t y = y0; y < y1; ++y)
                for (int32_t x = x0; x < x1; ++x) p[size_t(y) * size_t(w) + size_t(x)] = m;
        }
    });
    // The 5 × 5 window is split into a row pass and a column pass. The row pass stores sums, not
    // means, so that the division at the end weights the 25 samples by their alpha.
    std::vector<float> hav(v.size()), ha(v.size());
    parallel_for_index(size_t(h), [&](size_t y) {
        const size_t row = y * size_t(w);
        for (int32_t x = 0; x < w; ++x) {
            float sav = 0.f, sa = 0.f;
            for (int32_t dx = -2; dx <= 2; ++dx) {
                // Past the border the last pixel is repeated.
                const size_t i = row + size_t(std::clamp(x + dx, 0, w - 1));
                sav += a[i] * v[i];
                sa += a[i];
            }
            hav[row + size_t(x)] = sav;
            ha[row + size_t(x)] = sa;
        }
    });
    g.assign(v.size(), 0.f);
    parallel_for_index(size_t(h), [&](size_t y) {
        for (int32_t x = 0; x < w; ++x) {
            float sav = 0.f, sa = 0.f;
            for (int32_t dy = -2; dy <= 2; ++dy) {
                const size_t i = size_t(std::clamp(int32_t(y) + dy, 0, h - 1)) * size_t(w) + size_t(x);
                sav += hav[i];
                sa += ha[i];
            }
            const size_t i = y * size_t(w) + size_t(x);
            // Where the window is practically transparent the pixel's own value stands in for the
            // mean.
            g[i] = sa > 0.000001f ? sav / sa : v[i];
        }
    });
}

// The work rectangle: the union of the squares of all stored tiles.
Rect tile_union(const TileMap& tiles) {
    // Needs at least one tile: these starting values would overflow in the result, which is why
    // the caller returns early for an empty map. Gaps between tiles are covered too, so tiles 1
    // and 3 give a width of three tiles.
    int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
    for (const auto& [key, tile] : tiles.tiles()) {
        x0 = std::min(x0, key.tx);
        y0 = std::min(y0, key.ty);
        x1 = std::max(x1, key.tx);
        y1 = std::max(y1, key.ty);
    }
    return Rect{x0 * kTileSize, y0 * kTileSize, (x1 - x0 + 1) * kTileSize, (y1 - y0 + 1) * kTileSize};
}

}  // namespace

float shadow_highlight_tone_curve(float amount, float x) {
    if (!(amount > 0.f)) return x;
    const float d = std::clamp(x, 0.f, 1.f);
    // The gain's shape: zero at d = 0 and d = 1, so black and white stay fixed at any amount. At d
    // = 0.25 it is 0.434.
    const float g = 1.f - std::pow(1.f - d, 4.f) - d;
    const float e = 64.f * d;
    const uint16_t* t = shadow_highlight_tone_tables().data() + kGainTableStart;
    // A stored 16384 stands for a gain of 1, which leaves room for gains up to almost 4.
    const auto row = [&](int32_t k) { return table_row(t + k * kShadowHighlightColumns, e) / 16384.f; };
    // Fades the first row in from zero; at an amount of 5 this meets the row interpolation below
    // without a jump.
    if (amount < 5.f) return d + (amount / 5.f) * g * row(0);
    const float a = std::clamp((amount - 5.f) / 5.f, 0.f, 19.f);
    // Rows are 5 units apart: 52 gives a = 9.4, so rows 9 and 10 are mixed 0.6 to 0.4. At 100, k =
    // 18 and f = 1 reach row 19.
    const int32_t k = std::min(int32_t(std::floor(a)), 18);
    const float f = a - float(k);
    return d + g * ((1.f - f) * row(k) + f * row(k + 1));
}

std::vector<float> shadow_highlight_grid_blur(std::span<const float> p, std::span<const float> g,
                                              std::span<const float> a, int32_t width, int32_t height,
                                              float radius) {
    // A cell spans a quarter of the radius, at least 2 pixels. Radius 30 gives 7-pixel cells and a
    // sigma of 4.29 cells, so the blur works on a far smaller grid.
    const int32_t n = std::max(2, int32_t(std::floor(0.25f * radius)));
    const int32_t gw = (width + n - 1) / n, gh = (height + n - 1) / n;
    const float sigma = radius / float(n);
    const size_t cells = size_t(gw) * size_t(gh);
    // Six smoothed grids for the brightness levels 0, 0.2 … 1. A pixel later reads the two levels
    // around its guide value, which keeps dark and bright neighbours from mixing across an edge.
    std::vector<std::vector<float>> levels;
    levels.reserve(6);
    std::vector<float> grid(cells * 4);
    for (int32_t pass = 0; pass < 3; ++pass) {
        // Two levels share a pass because a cell has four floats: weight and weighted value for
        // each.
        const float l1 = float(2 * pass) / 5.f, l2 = float(2 * pass + 1) / 5.f;
        // The grid is reused and holds the blurred result of the previous pass.
        std::fill(grid.begin(), grid.end(), 0.f);
        // Kept serial, since pixels of neighbouring rows add to the same cell.
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                const size_t i = size_t(y) * size_t(width) + size_t(x);
                if (!(a[i] > 0.f)) continue;
                float* cell = grid.data() + (size_t(y / n) * size_t(gw) + size_t(x / n)) * 4;
                // The closer a block value is to the level, the more it counts: at a distance of
                // 0.45 the weight is 0.61.
                const float e1 = std::exp(-(p[i] - l1) * (p[i] - l1) / 0.405f);
                const float e2 = std::exp(-(p[i] - l2) * (p[i] - l2) / 0.405f);
                cell[0] += a[i] * e1;
                cell[1] += a[i] * e1 * p[i];
                cell[2] += a[i] * e2;
                cell[3] += a[i] * e2 * p[i];
            }
        // Weights and weighted values are blurred alike and divided afterwards, so transparent
        // cells do not darken the mean.
        gaussian_blur_buffer(grid, gw, gh, sigma);
        for (int32_t k = 0; k < 2; ++k) {
            const float level = k == 0 ? l1 : l2;
            std::vector<float> values(cells);
            for (size_t c = 0; c < cells; ++c) {
                const float weight = grid[c * 4 + size_t(2 * k)];
                // A cell without nearby weight takes the level itself instead of dividing by
                // almost zero.
                values[c] = weight > 0.000001f ? grid[c * 4 + size_t(2 * k) + 1] / weight : level;
            }
            levels.push_back(std::move(values));
        }
    }
    std::vector<float> out(size_t(width) * size_t(height));
    const auto axis = [&](int32_t v, int32_t cells_across, int32_t& c0, int32_t& c1, float& t) {
        // Position relative to cell centres: with n = 7, pixel 3 is the centre of cell 0 and pixel
        // 10 that of cell 1. Before the first centre and past the last the value is held constant.
        const float f = (float(v) + 0.5f) / float(n) - 0.5f;
        c0 = std::min(std::max(int32_t(std::floor(f)), 0), cells_across - 1);
        c1 = std::min(c0 + 1, cells_across - 1);
        t = std::clamp(f - float(c0), 0.f, 1.f);
    };
    parallel_for_index(size_t(height), [&](size_t yy) {
        const int32_t y = int32_t(yy);
        int32_t y0, y1;
        float ty;
        axis(y, gh, y0, y1, ty);
        for (int32_t x = 0; x < width; ++x) {
            int32_t x0, x1;
            float tx;
            axis(x, gw, x0, x1, tx);
            const size_t i = size_t(y) * size_t(width) + size_t(x);
            // A guide of 0.5 gives 2.5, an even mix of levels 2 and 3. k stops at 4 so that level
            // k + 1 exists at a guide of 1.
            const float q = std::clamp(g[i], 0.f, 1.f) * 5.f;
            const int32_t k = std::min(int32_t(std::floor(q)), 4);
            const float t = q - float(k);
            const auto bilinear = [&](const std::vector<float>& l) {
                const auto at = [&](int32_t cy, int32_t cx) { return l[size_t(cy) * size_t(gw) + size_t(cx)]; };
                return (1.f - ty) * ((1.f - tx) * at(y0, x0) + tx * at(y0, x1)) +
                       ty * ((1.f - tx) * at(y1, x0) + tx * at(y1, x1));
            };
            out[i] = (1.f - t) * bilinear(levels[size_t(k)]) + t * bilinear(levels[size_t(k) + 1]);
        }
    });
    return out;
}

MidtoneTable blend_midtone_luts(const uint8_t* previous, const uint8_t* current, float fraction) {
    MidtoneTable table(static_cast<size_t>(kMidtoneEntries));
    for (int32_t i = 0; i < kMidtoneEntries; ++i) {
        // Red varies slowest: entry 1200 is red 1, green 3, blue 12. The sampler below relies on
        // the same order.
        const int32_t n[3] = {i / 1089, (i / 33) % 33, i % 33};
        for (size_t c = 0; c < 3; ++c) {
            const size_t at = size_t(i) * 3 + c;
            // Without a previous table the blend starts from the identity, nodes 8 apart with the
            // last held at 255.
            const float p = previous ? float(previous[at]) / 255.f : float(std::min(8 * n[c], 255)) / 255.f;
            table[size_t(i)][c] = p + (float(current[at]) / 255.f - p) * fraction;
        }
    }
    return table;
}

std::array<float, 3> midtone_lut_sample(const MidtoneTable& table, const std::array<float, 3>& colour) {
    int32_t cell[3];
    float frac[3];
    for (size_t c = 0; c < 3; ++c) {
        const float x = std::clamp(colour[c], 0.f, 1.f) * 255.f;
        const int32_t n = std::min(int32_t(std::floor(x / 8.f)), 31);
        // The last cell spans 248 … 255 and is 7 wide, not 8, so that full white falls exactly on
        // the last node.
        const float lower = float(8 * n), upper = n == 31 ? 255.f : float(8 * n + 8);
        cell[c] = n;
        frac[c] = std::clamp((x - lower) / (upper - lower), 0.f, 1.f);
    }
    std::array<float, 3> out{0.f, 0.f, 0.f};
    for (int32_t corner = 0; corner < 8; ++corner) {
        // The corner's three bits choose the lower or upper node for red, green and blue; the
        // eight weights add up to 1.
        const int32_t dr = (corner >> 2) & 1, dg = (corner >> 1) & 1, db = corner & 1;
        const float w = (dr ? frac[0] : 1.f - frac[0]) * (dg ? frac[1] : 1.f - frac[1]) * (db ? frac[2] : 1.f - frac[2]);
        const auto& e = table[size_t((cell[0] + dr) * 1089 + (cell[1] + dg) * 33 + cell[2] + db)];
        for (size_t c = 0; c < 3; ++c) out[c] += w * e[c];
    }
    return out;
}

std::optional<MidtoneTable> midtone_table_for(float midtone) {
    // No table tells the caller to skip the midtone step altogether, NaN included.
    if (midtone == 0.f || std::isnan(midtone)) return std::nullopt;
    const float m = std::clamp(midtone, -100.f, 100.f);
    const float s = std::fabs(m) / 25.f;
    // The tables stand for strengths 25, 50, 75 and 100. A midtone of 60 gives s = 2.4, so step =
    // 2 and f = 0.4: from the table for 50 toward the one for 75.
    const int32_t step = std::min(int32_t(std::ceil(s)), 4) - 1;
    const float f = s - float(step);
    // Positive strengths use tables 0 … 3, negative ones 4 … 7. Step 0 passes no previous table
    // and so starts from the identity.
    const size_t half = m > 0.f ? 0 : 4;
    const uint8_t* luts = midtone_contrast_luts().data();
    const auto table = [&](size_t index) { return luts + index * size_t(kMidtoneEntries) * 3; };
    return blend_midtone_luts(step > 0 ? table(half + size_t(step) - 1) : nullptr, table(half + size_t(step)), f);
}

ApplyOpResult shadow_highlight_op(const TileMap& tiles, const MaskTiles* selection,
                                  const ShadowHighlightParams& p) {
    if (tiles.empty()) return TileMap(tiles);
    const Rect r = tile_union(tiles);
    // The buffer's four floats and the ten working arrays per pixel.
    if (!dense_buffer_floats(r, 14)) return CoreError::message("the area is too large to process");
    Result<std::vector<float>> read = read_tiles_to_buffer(tiles, r);
    if (!read) return read.error();
    std::vector<float> buffer = std::move(*read);
    const int32_t w = r.width, h = r.height;
    const size_t pixels = size_t(w) * size_t(h);

    // Single-channel planes taken before the buffer is changed; both blurs read them.
    std::vector<float> alpha(pixels), bright(pixels);
    parallel_for_index(size_t(h), [&](size_t y) {
        for (size_t i = y * size_t(w); i < (y + 1) * size_t(w); ++i) {
            const float* px = buffer.data() + i * 4;
            alpha[i] = px[3];
            bright[i] = shadow_highlight_tone_value(px[0], px[1], px[2], px[3]);
        }
    });
    std::optional<std::vector<float>> shadow_base, highlight_base;
    if (p.shadows > 0.f || p.highlights > 0.f) {
        std::vector<float> block, guide;
        block_and_guide(alpha, bright, w, h, block, guide);
        if (p.shadows > 0.f)
            shadow_base = shadow_highlight_grid_blur(block, guide, alpha, w, h, std::max(p.shadows_radius, 0.5f));
        if (p.highlights > 0.f) {
            // Radii less than half a pixel apart share one base, as with 30 and 30.4, which saves
            // the second grid blur.
            if (shadow_base && std::fabs(p.highlights_radius - p.shadows_radius) < 0.5f)
                highlight_base = shadow_base;
            else
                highlight_base =
                    shadow_highlight_grid_blur(block, guide, alpha, w, h, std::max(p.highlights_radius, 0.5f));
        }
    }
    const float factor = colour_factor(p.color);
    const std::optional<MidtoneTable> midtone = midtone_table_for(p.midtone);
    ShadowHighlightPoints pts;
    // The clip points matter only alongside a tone adjustment. With shadows, highlights and
    // midtone at rest the points keep their defaults, and the colour setting has no luminance
    // change to act on.
    if ((midtone || p.shadows > 0.f || p.highlights > 0.f) && (p.black_clip > 0.f || p.white_clip > 0.f))
        pts = shadow_highlight_clip_points(buffer, p);
    // Rounding follows a real stretch of data that already sat on 1/255 steps; other data keeps
    // its precision.
    const bool rounding = (pts.white < 1.f || pts.black > 0.f) && looks_eight_bit(buffer);
    const WidthRow sw = width_row(p.shadows_width), hw = width_row(p.highlights_width);
    const bool any_base = shadow_base || highlight_base;

    parallel_for_index(size_t(h), [&](size_t y) {
        for (size_t i = y * size_t(w); i < (y + 1) * size_t(w); ++i) {
            float* px = buffer.data() + i * 4;
            const float a = px[3];
            // Transparent pixels keep their stored values, and the division by alpha needs this.
            if (!(a > 0.f)) continue;
            Colour c;
            for (size_t k = 0; k < 3; ++k) c[k] = shadow_highlight_entry_channel(px[k] / a, pts, rounding);
            c = gamut_clip(c);
            // The reference for the shifts and the saturation step, taken after the stretch so
            // that the stretch itself does not count as a luminance change.
            const float l0 = luma(c);
            Colour adjusted = c;
            float change = 0.f;
            if (shadow_base) {
                const float m = width_mask(kShadowWidthStart, sw.k, sw.f, (*shadow_base)[i]);
                Colour xs;
                // The curve is mixed in by the mask, which comes from the surrounding base and not
                // from the pixel itself, so local contrast survives.
                for (size_t k = 0; k < 3; ++k) xs[k] = c[k] + m * (shadow_highlight_tone_curve(p.shadows, c[k]) - c[k]);
                change += luma(xs) - l0;
                // Both sides start from c and their differences are summed, so neither depends on
                // the other's result.
                for (size_t k = 0; k < 3; ++k) adjusted[k] += xs[k] - c[k];
            }
            if (highlight_base) {
                // Highlights are shadows of the inverted image: base and channels are inverted,
                // the same curve lifts them, and the result is inverted back.
                const float m = width_mask(kHighlightWidthStart, hw.k, hw.f, 1.f - (*highlight_base)[i]);
                Colour xh;
                for (size_t k = 0; k < 3; ++k) {
                    const float inv = 1.f - c[k];
                    xh[k] = 1.f - (inv + m * (shadow_highlight_tone_curve(p.highlights, inv) - inv));
                }
                change += luma(xh) - l0;
                for (size_t k = 0; k < 3; ++k) adjusted[k] += xh[k] - c[k];
            }
            Colour out = c;
            if (!midtone) {
                // Just the luminance change is carried over, as a shift common to the channels, so
                // the hue does not follow the curves applied per channel.
                if (any_base) out = luminosity_shift(c, l0, change);
            } else if (!any_base) {
                // With midtone alone the table's colour is used directly.
                out = midtone_lut_sample(*midtone, c);
            } else {
                for (float& x : adjusted) x = std::clamp(x, 0.f, 1.f);
                // With both, the table is read at the adjusted colour but only the luminance it
                // yields is kept, applied to c in a single shift.
                out = luminosity_shift(c, l0, luma(midtone_lut_sample(*midtone, adjusted)) - l0);
            }
            // Comes last because it compares the final luminance with l0.
            out = saturation_correction(out, l0, factor);
            for (size_t k = 0; k < 3; ++k) px[k] = std::clamp(out[k], 0.f, 1.f) * a;
        }
    });
    TileMap processed = TileMap::from_dense_rect(r, buffer);
    // The original tiles are still intact here, as the buffer was a copy, and serve as the other
    // side of the blend through the selection.
    return blend_tiles_through_mask(tiles, std::move(processed), selection);
}

ApplyOpResult shadow_highlight_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                                     const OpContext&) {
    // Its member defaults are the fallbacks below, so a missing key behaves like a default
    // parameter set. The context is not used: the area comes from the layer's tiles.
    ShadowHighlightParams p;
    p.shadows = param_or(params, "shadows", p.shadows);
    p.shadows_width = param_or(params, "shadows_width", p.shadows_width);
    p.shadows_radius = param_or(params, "shadows_radius", p.shadows_radius);
    p.highlights = param_or(params, "highlights", p.highlights);
    p.highlights_width = param_or(params, "highlights_width", p.highlights_width);
    p.highlights_radius = param_or(params, "highlights_radius", p.highlights_radius);
    p.color = param_or(params, "color", p.color);
    p.midtone = param_or(params, "midtone", p.midtone);
    p.black_clip = param_or(params, "black_clip", p.black_clip);
    p.white_clip = param_or(params, "white_clip", p.white_clip);
    return shadow_highlight_op(tiles, selection, p);
}

}  // namespace orvane
