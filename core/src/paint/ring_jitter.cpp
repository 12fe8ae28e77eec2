/*
 * Stateless arithmetic over a tile map, a radius or an integer key: a sampled ring average, a
 * fixed circle of offsets and hashed scatter points.
 */
#include "paint/ring_jitter.h"

#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "pixels/unit_hash.h"

namespace orvane {

// With r = 8 the ring runs from 8.8 to 15.4 in steps of 2, so 16 × 16 grid offsets are tested
// instead of each pixel.
std::array<float, 3> ring_mean_color(float r, const TileMap& source, float bx, float by, float ox, float oy) {
    const float outer = 1.8f * r + 1.f;
    if (outer < 0.f) return {0.f, 0.f, 0.f};
    const float inner = 1.1f * r;
    // The floor of 1 keeps the loops advancing when r is 0 or tiny.
    const float step = std::max(0.25f * r, 1.f);
    // A NaN radius gives NaN bounds: the loops below then visit nothing.
    float sum[3] = {0.f, 0.f, 0.f};
    uint32_t count = 0;
    for (float dy = -outer; dy <= outer; dy += step) {
        for (float dx = -outer; dx <= outer; dx += step) {
            const float d2 = dx * dx + dy * dy;
            if (!(inner * inner <= d2 && d2 <= outer * outer)) continue;
            const int32_t px = saturate_cast<int32_t>(double(bx + dx + ox));
            const int32_t py = saturate_cast<int32_t>(double(by + dy + oy));
            const float* tile = source.tile(tile_of(px), tile_of(py));
            // A missing tile is left out of the count too, so empty areas do not darken the mean.
            if (!tile) continue;
            const float* p = tile + (size_t(in_tile(py)) * kTileSize + size_t(in_tile(px))) * 4;
            if (!(p[3] > 0.f)) continue;
            sum[0] += p[0];
            sum[1] += p[1];
            sum[2] += p[2];
            ++count;
        }
    }
    if (count == 0) return {0.f, 0.f, 0.f};
    return {sum[0] / float(count), sum[1] / float(count), sum[2] / float(count)};
}

std::array<std::array<float, 2>, 16> healing_ring_points(float r) {
    std::array<std::array<float, 2>, 16> ring{};
    for (size_t i = 0; i < ring.size(); ++i) {
        // Index 4 gives a quarter turn, about (0, 1.3 r).
        const float a = float(i) * 0.0625f * 6.2831855f;
        ring[i] = {std::cos(a) * r * 1.3f, std::sin(a) * r * 1.3f};
    }
    return ring;
}

// The key is built from j and not from its distance to `first`, so splitting a range over several
// calls appends the same points. Two constants give x and y separate draws from one key, and a
// hash of 0.75 lands at +0.5 × spread.
void jitter_points(uint32_t key_base, uint32_t first, uint32_t end, float cx, float cy, float a, float b,
                   std::vector<std::array<float, 2>>& out) {
    const float spread = a * b;
    for (uint32_t j = first; j < end; ++j) {
        const uint32_t key = 31u * key_base + j;
        out.push_back({cx + spread * (2.f * unit_hash(key, 0x69E1AA8Fu) - 1.f),
                       cy + spread * (2.f * unit_hash(key, 0x318F52CEu) - 1.f)});
    }
}

}  // namespace orvane
