/*
 * Draws a mosaic of nearest-seed cells with foreground lines between them. Seeds are placed on a
 * staggered, jittered grid and take their colour from the source; each pixel then finds its
 * nearest seed and blends towards the line colour near other cells and the edges. The grid is
 * completed before the parallel pass, which only reads it and keeps pointers into it. Positions
 * count from the work rectangle's corner, with ox and oy leading to buffer positions; only the
 * overlap of both is rewritten, with its alpha kept.
 */
#include "gallery/texture/stained_glass.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/parallel.h"
#include "gallery/gallery_hash.h"

namespace orvane {
namespace {

// Jitter can put the position outside the work rectangle. The colour is straight, in whole levels.
struct Seed {
    int32_t x, y;
    std::array<float, 3> colour;
};
// start is where seed 0 would be without jitter, and seed k lies within the jitter of start + k *
// pitch. The index must stay the column number, because the pixel loop computes it from x.
struct SeedRow {
    int32_t start = 0;
    std::vector<Seed> seeds;
};

// Rounds down for negative values too: floor_div(-1, 4) is -1, where plain division gives 0.
int32_t floor_div(int32_t a, int32_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// The seed's colour: the pixel at (x, y) of W, clamped to W and then to the buffer.
std::array<float, 3> seed_colour(const GalleryBuffer& buffer, const Rect& work, int32_t x, int32_t y) {
    const Rect& b = buffer.rect;
    const int32_t bx = std::clamp(std::clamp(x, 0, work.width - 1) + work.x - b.x, 0, b.width - 1);
    const int32_t by = std::clamp(std::clamp(y, 0, work.height - 1) + work.y - b.y, 0, b.height - 1);
    const float* p = buffer.pixels.data() + 4 * (size_t(by) * size_t(b.width) + size_t(bx));
    // Written as a negation so that a NaN alpha also gives black.
    if (!(p[3] > 0.f)) return {0.f, 0.f, 0.f};
    return {std::round(p[0] / p[3] * 255.f), std::round(p[1] / p[3] * 255.f), std::round(p[2] / p[3] * 255.f)};
}

// The frame's share of a pixel at distance d from one edge of W.
float frame_share(int32_t border, int32_t d) {
    // Rows are borders 1 to 5, columns the distances 0 to 2.
    static constexpr std::array<std::array<float, 3>, 5> kFrame = {
        {{0.319f, 0.075f, 0.f}, {0.606f, 0.2f, 0.f}, {1.f, 0.344f, 0.f}, {1.f, 0.506f, 0.f}, {1.f, 0.6625f, 0.075f}}};
    if (border <= 5) return d <= 2 ? kFrame[size_t(std::max(border, 1) - 1)][size_t(d)] : 0.f;
    // Pixels closer than q are fully covered, and the one at q partly: border 10 gives q = 4 with
    // share 0.2, border 9 gives q = 3 with 0.506.
    const int32_t q = border >= 17 ? border - 10 : (border % 2 == 0 ? border / 2 - 1 : (border - 3) / 2);
    const float partial = border % 2 == 0 && border < 17 ? 0.2f : 0.506f;
    return d < q ? 1.f : (d == q ? partial : 0.f);
}

}  // namespace

StainedGlassGrid stained_glass_grid(int32_t a) {
    static constexpr std::array<int32_t, 10> kPitch = {88, 98, 120, 160, 184, 216, 256, 376, 552, 816};
    // Size 10 gives pitch 22 and jitter 13 / 2 = 6. From 41 on the table takes over, and sizes
    // above 50 use its last entry.
    if (a < 41) return {2 * a + 2, int32_t(std::round(4.0 * a / 3.0)) / 2};
    const int32_t c = kPitch[size_t(std::min(a, 50) - 41)];
    return {c, int32_t(0.32 * c)};
}

float stained_glass_border_width(int32_t b) {
    static constexpr std::array<float, 6> kWidth = {0.53f, 0.815f, 1.085f, 1.32f, 1.6f, 1.85f};
    if (b <= 6) return kWidth[size_t(std::max(b, 1) - 1)];
    if (b <= 16) return float(b) / 2.f - (b % 2 == 1 ? 1.217f : 1.15f);
    return float(b) - 9.72f;
}

// The narrowest borders never cover fully: at border 1 a neighbouring cell takes at most 51 % of
// the glass.
float stained_glass_border_cap(int32_t b) { return b <= 1 ? 0.51f : (b == 2 ? 0.83f : 1.f); }

GalleryPixels apply_stained_glass(const GalleryBuffer& buffer, const Rect& work, int32_t cell_size,
                                  int32_t border, float light, const Rgb& foreground) {
    GalleryPixels out = copy_gallery_pixels(buffer);
    const Rect& b = buffer.rect;
    if (work.width < 1 || work.height < 1) return out;
    // Plain names, not a structured binding: the row lambdas below capture the pitch.
    const StainedGlassGrid pitch_and_jitter = stained_glass_grid(cell_size);
    const int32_t c = pitch_and_jitter.pitch;
    const int32_t jitter = pitch_and_jitter.jitter;
    const int32_t rows = (work.height + c - 1) / c, columns = (work.width + c - 1) / c;
    // The leftover height is split between top and bottom: height 100 with pitch 22 makes 5 rows
    // and m = 5, so they lie at 5, 27, 49, 71 and 93 before jitter.
    const int32_t m = ((work.height - c * (rows - 1)) >> 1) - 1;
    const int32_t x0 = ((work.width - c * (columns - 1)) >> 1) - 1;

    std::vector<SeedRow> grid(static_cast<size_t>(rows));
    bool any = false;
    const uint32_t span = uint32_t(2 * jitter + 1);
    for (int32_t j = 0; j < rows; ++j) {
        SeedRow& row = grid[size_t(j)];
        // Even rows are shifted by half a pitch, which staggers the cells.
        row.start = j % 2 == 0 ? x0 + c / 2 : x0;
        for (int32_t k = 0; row.start + k * c < work.width; ++k) {
            const uint32_t v = (uint32_t(j) * 0x85EBCA77u) ^ (uint32_t(k) * 0x9E3779B1u);
            const uint32_t h1 = mix32(v ^ 0xC2B2AE3Du), h2 = mix32(v ^ 0x85655C7Au);
            const int32_t x = int32_t(h1 % span) + row.start + k * c - jitter;
            const int32_t y = j * c + m - jitter + int32_t(h2 % span);
            row.seeds.push_back({x, y, seed_colour(buffer, work, x, y)});
            any = true;
        }
    }
    // In a narrow work rectangle the half-pitch shift can push the only row past the right edge:
    // width 5 with pitch 22 starts it at 12. One seed is then added, so the pixels still have a
    // cell.
    if (!any) {
        const int32_t x = ((work.width - c * (columns - 1)) >> 1) < 1 ? 0 : std::min(x0, work.width - 1);
        const int32_t y = ((work.height - c * (rows - 1)) >> 1) < 1 ? 0 : std::min(m, work.height - 1);
        grid[0].seeds.push_back({x, y, seed_colour(buffer, work, x, y)});
    }

    const float half_width = stained_glass_border_width(border), cap = stained_glass_border_cap(border);
    const float line[3] = {foreground.r * 255.f, foreground.g * 255.f, foreground.b * 255.f};
    const int32_t ox = work.x - b.x, oy = work.y - b.y;
    const int32_t y_lo = std::max(0, -oy), y_hi = std::min(work.height, b.height - oy);
    const int32_t x_lo = std::max(0, -ox), x_hi = std::min(work.width, b.width - ox);
    stoppable_row_chunks(std::max(y_hi - y_lo, 0), 8, [&](int32_t r0, int32_t r1) {
        struct Candidate {
            const Seed* seed;
            int64_t d;
        };
        std::vector<Candidate> candidates;
        for (int32_t y = y_lo + r0; y < y_lo + r1; ++y)
            for (int32_t x = x_lo; x < x_hi; ++x) {
                candidates.clear();
                // This is the row nearest to y without jitter. Jitter can bring a seed from
                // further away closer, so two rows and two columns on each side are searched, at
                // most 25 seeds.
                const int32_t n = std::clamp(floor_div(y + c / 2 - m, c), 0, rows - 1);
                for (int32_t r = std::max(n - 2, 0); r <= std::min(n + 2, rows - 1); ++r) {
                    const SeedRow& row = grid[size_t(r)];
                    const int32_t count = int32_t(row.seeds.size());
                    if (count == 0) continue;
                    const int32_t k0 = std::clamp(floor_div(x + c / 2 - row.start, c), 0, count - 1);
                    for (int32_t k = std::max(k0 - 2, 0); k <= std::min(k0 + 2, count - 1); ++k) {
                        const Seed& s = row.seeds[size_t(k)];
                        const int64_t dx = s.x - x, dy = s.y - y;
                        candidates.push_back({&s, dx * dx + dy * dy});
                    }
                }
                if (candidates.empty()) continue;
                const Candidate* nearest = &candidates[0];
                for (const Candidate& cand : candidates)
                    if (cand.d < nearest->d) nearest = &cand;
                float w = 1.f;
                for (const Candidate& cand : candidates) {
                    const Seed& s = *cand.seed;
                    const Seed& ns = *nearest->seed;
                    // Skips the nearest seed itself and any seed at the same position, for which
                    // the distance used as divisor below would be 0.
                    if (s.x == ns.x && s.y == ns.y) continue;
                    const float e = float((int64_t(s.x) - ns.x) * (int64_t(s.x) - ns.x) + (int64_t(s.y) - ns.y) * (int64_t(s.y) - ns.y));
                    if (!(e > 0.f)) continue;
                    // The distance to the boundary line between the two cells. For seeds at 0 and
                    // 20 and a pixel at 8, (144 - 64) / (2 * 20) = 2, which is 10 - 8.
                    const float delta = float(cand.d - nearest->d) / (2.f * std::sqrt(e));
                    // Coverage is one half at half_width, where the cap allows it, and changes by
                    // 0.8 per pixel, which softens the line's edge. The factors multiply, so lines
                    // reinforce each other where cells meet.
                    w *= 1.f - std::min(cap, std::max(0.f, (half_width - delta) * 0.8f + 0.5f));
                }
                w *= (1.f - frame_share(border, x)) * (1.f - frame_share(border, y)) *
                     (1.f - frame_share(border, work.width - 1 - x)) * (1.f - frame_share(border, work.height - 1 - y));
                // The bottom row is pure line colour at any border width.
                if (y == work.height - 1) w = 0.f;
                float lambda = 0.f;
                if (light > 0.f) {
                    const float dx = std::fabs(float(x) - float(work.width) / 2.f);
                    const float dy = std::fabs(float(y) - float(work.height) / 2.f);
                    const float radius = float(std::min(work.width, work.height)) / 2.f;
                    // The light is strongest at the centre, light * 25.5 levels, and ends at half
                    // the shorter side. The distance is approximated without a root: offsets of 30
                    // and 40 count as 55 instead of 50.
                    lambda = light * 25.5f * std::max(0.f, 1.f - (0.5f * std::min(dx, dy) + std::max(dx, dy)) / radius);
                }
                std::array<float, 3> mixed;
                for (size_t ch = 0; ch < 3; ++ch) {
                    const float k = std::min(std::floor(nearest->seed->colour[ch] + lambda), 255.f);
                    // w = 1 leaves pure glass, w = 0 pure line colour.
                    mixed[ch] = line[ch] + w * (k - line[ch]);
                }
                const float peak = std::max({mixed[0], mixed[1], mixed[2]});
                // One factor for all channels keeps their ratios: a peak of 200 becomes 218, 128
                // stays, and 25.6 or less turns black.
                const float stretch = peak > 0.f ? std::clamp(1.25f * peak - 32.f, 0.f, 255.f) / peak : 0.f;
                float* p = out.data() + 4 * (size_t(y + oy) * size_t(b.width) + size_t(x + ox));
                const float a = p[3];
                for (size_t ch = 0; ch < 3; ++ch) p[ch] = std::floor(mixed[ch] * stretch + 0.499f) / 255.f * a;
            }
    });
    return out;
}

}  // namespace orvane
