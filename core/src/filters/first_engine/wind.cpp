/*
 * Copies each row of the read rectangle into a list of pixels, lets bright ones spread along it
 * and stores the list into a copy of the input. The two row functions work only from index 0
 * upwards, so for the other direction the caller reverses the row before and after them. Stagger
 * instead builds its own list of positions and sorts pixels along it. The finished copy goes back
 * with the selection in one step.
 */
#include "filters/first_engine/wind.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/parallel.h"
#include "filters/filter_region.h"
#include "filters/first_engine/engine_frame.h"

namespace orvane {
namespace {

using Pixel = std::array<float, 4>;

constexpr uint32_t kWindPasses[5] = {2019031472u, 1131588815u, 244146158u, 3651670797u, 2764228140u};
constexpr uint32_t kDecaySeed = 0xBE4AAB9Cu, kStreakSeed = 0xAD3D4691u, kStaggerSeed = 0xE2229372u;

float brightness(const Pixel& p) { return p[0] + p[1] + p[2]; }

void wind_row(std::vector<Pixel>& p, int32_t row_y) {
    const int32_t w = int32_t(p.size());
    std::vector<uint8_t> marked(p.size(), 0);
    for (uint32_t pass : kWindPasses) {
        bool streak = false;
        for (int32_t k = 1; k < w; ++k) {
            // A streak starts by chance but goes on without a draw while brightness still falls.
            // Averaging happens in place, so each pixel pulls on the next: sums 2, 0, 0 become 2,
            // 1, 0.5.
            if (brightness(p[size_t(k - 1)]) > brightness(p[size_t(k)]) && (streak || coord_hash_unit(k, row_y, pass) < 0.2f)) {
                marked[size_t(k)] = 1;
                for (size_t c = 0; c < 4; ++c) p[size_t(k)][c] = (p[size_t(k - 1)][c] + p[size_t(k)][c]) * 0.5f;
                streak = true;
            } else {
                streak = false;
            }
        }
    }
    const float decay = coord_hash_unit(row_y, 0, kDecaySeed) * 0.1f + 0.75f;
    // The second stage reads this copy, so the light it adds does not feed the differences and
    // comparisons of later steps.
    const std::vector<Pixel> q = p;
    float acc[4] = {0, 0, 0, 0};
    bool streak = false;
    for (int32_t k = 1; k < w; ++k) {
        const Pixel& before = q[size_t(k - 1)];
        const Pixel& c = q[size_t(k)];
        const bool draws = brightness(before) >= brightness(c) &&
                           (streak || (marked[size_t(k)] && coord_hash_unit(k, row_y, kStreakSeed) < 0.8f));
        if (draws)
            for (size_t ch = 0; ch < 4; ++ch) p[size_t(k)][ch] = std::min(c[ch] + acc[ch], 1.f);
        // Updated after drawing, so an edge shows from the next pixel on: a drop of 0.5 stores
        // 0.3, which fades to 0.24 a pixel later at decay 0.8.
        for (size_t ch = 0; ch < 4; ++ch) acc[ch] = std::max(acc[ch] * decay, (before[ch] - c[ch]) * 0.6f);
        streak = draws;
    }
}

void blast_row(std::vector<Pixel>& p, int32_t row_y) {
    const int32_t w = int32_t(p.size());
    for (uint32_t r = 0; r < 5; ++r) {
        const std::vector<Pixel> q = p;
        // The arithmetic wraps at 32 bits and yields the same five seeds as kWindPasses: r = 1
        // gives 1131588815.
        const uint32_t seed = r * 3407524639u + 2019031472u;
        for (int32_t k = 1; k < w;) {
            const float source = brightness(q[size_t(k - 1)]);
            if (source > brightness(q[size_t(k)]) && coord_hash_unit(k, row_y, seed) < 0.2f) {
                for (int32_t j = k; j < std::min(k + 10, w); ++j)
                    if (brightness(q[size_t(j)]) < source) p[size_t(j)] = q[size_t(k - 1)];
                // Jumping past the run keeps the smears of one pass apart: one begun at 3 spans 3
                // to 12, and the next test is at 13.
                k += 10;
            } else {
                k += 1;
            }
        }
    }
}

uint32_t sort_key(const Pixel& p) {
    // Rounding makes nearly equal brightnesses tie. NaN and negative sums give 0, and the cap
    // keeps the cast in range.
    const double key = std::round(double(brightness(p)) * 65535.0);
    return key > 0 ? uint32_t(std::min(key, 4294967295.0)) : 0u;
}

}  // namespace

ApplyOpResult wind_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                         const OpContext& context) {
    const float m = param_or_zero(params, "method");
    // NaN and huge values must not reach the cast, which is undefined outside the int range; they
    // select method 0, the soft streaks.
    const int32_t method = m == m && std::abs(m) < 1e9f ? int32_t(m) : 0;
    const bool from_left = param_or_zero(params, "direction") >= 0.5f;
    Result<ContentRead> read = read_content_rect(tiles, context, 0);
    if (!read.ok()) return read.error();
    const Rect& r = read->work;
    const std::vector<float>& in = read->pixels;
    std::vector<float> out = in;
    const auto pixel_at = [&](int32_t x, int32_t y) {
        const float* p = &in[(size_t(y) * size_t(r.width) + size_t(x)) * 4];
        return Pixel{p[0], p[1], p[2], p[3]};
    };
    const auto store = [&](int32_t x, int32_t y, const Pixel& p) {
        std::copy(p.begin(), p.end(), &out[(size_t(y) * size_t(r.width) + size_t(x)) * 4]);
    };
    // Rows are independent (Stagger writes only the positions its own run read), so they
    // run on the pool; every output pixel has one writer.
    stoppable_row_chunks(r.height, 4, [&](int32_t y0, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y) {
            const int32_t row_y = r.y + y;
            if (method == 2) {
                if (r.width < 2) continue;
                std::vector<std::pair<int32_t, int32_t>> places;
                if (from_left) {
                    for (int32_t x = 1; x < r.width; ++x) places.emplace_back(x, y);
                    // The run ends on the first pixel of the row below instead of starting on its
                    // own, so the positions of different runs stay disjoint; the rectangle's
                    // top-left pixel is in none and keeps its value.
                    if (y + 1 < r.height) places.emplace_back(0, y + 1);
                } else {
                    for (int32_t x = r.width - 1; x >= 0; --x) places.emplace_back(x, y);
                }
                std::vector<Pixel> run;
                for (const auto& [x, yy] : places) run.push_back(pixel_at(x, yy));
                std::vector<uint32_t> keys;
                for (const Pixel& p : run) keys.push_back(sort_key(p));
                // An insertion sort, darkest first, that skips pixels by chance, so the run ends
                // only partly ordered. With keys 9, 5, 3, the 5 skipped and the 3 taken, the 3
                // moves past both and gives 3, 9, 5.
                for (size_t k = 1; k < run.size(); ++k) {
                    if (!(coord_hash_unit(int32_t(k), row_y, kStaggerSeed) < 0.634f)) continue;
                    for (size_t j = k; j > 0 && keys[j - 1] >= keys[j]; --j) {
                        std::swap(keys[j - 1], keys[j]);
                        std::swap(run[j - 1], run[j]);
                    }
                }
                for (size_t i = 0; i < run.size(); ++i) store(places[i].first, places[i].second, run[i]);
                continue;
            }
            std::vector<Pixel> row;
            for (int32_t x = 0; x < r.width; ++x) row.push_back(pixel_at(x, y));
            if (row.size() < 2) continue;
            if (!from_left) std::reverse(row.begin(), row.end());
            if (method == 1) blast_row(row, row_y);
            else wind_row(row, row_y);
            if (!from_left) std::reverse(row.begin(), row.end());
            for (int32_t x = 0; x < r.width; ++x) store(x, y, row[size_t(x)]);
        }
    });
    if (stop_raised()) return CoreError::stopped();
    return write_content_back(tiles, *read, out, selection);
}

}  // namespace orvane
