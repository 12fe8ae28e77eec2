/*
 * Builds a selection mask from a seed colour in up to three steps: mark the matching pixels in a
 * byte grid over the bounds, turn the grid into sparse mask tiles, and, if asked, add a soft ring
 * around them. The public functions differ in where pixels come from, who supplies the seed colour
 * and whether the ring is wanted; all go through region_mask. That function is a template, so
 * layer and flattened-image reads avoid a std::function call per pixel. A raised stop flag ends
 * the work early with an incomplete result.
 */
#include "selection/color_region.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "base/cancel_flag.h"
#include "base/parallel.h"
#include "base/work_progress.h"
#include "pixels/tile_region_ops.h"
#include "selection/mask_reads.h"

namespace orvane {
namespace {

// The largest channel difference; a NaN difference is left out of the maximum.
inline float chebyshev(const Rgba& p, const Rgba& s) {
    // Starting at 0 and replacing only on a true greater-than is what leaves NaN out, since such a
    // comparison is false. Seed (0.2, 0.4, 0.6, 1) against (0.3, 0.4, 0.5, 1) gives 0.1.
    float d = 0.f;
    const float dr = std::fabs(p.r - s.r), dg = std::fabs(p.g - s.g), db = std::fabs(p.b - s.b),
                da = std::fabs(p.a - s.a);
    if (dr > d) d = dr;
    if (dg > d) d = dg;
    if (db > d) d = db;
    if (da > d) d = da;
    return d;
}

// The work state over the bounds, one byte per pixel: the region's pixels, and for the
// others whether the match test has been made and what it gave, so that the sampler is
// asked about each pixel once.
constexpr uint8_t kUnknown = 0, kFilled = 1, kNoMatch = 2, kMatch = 3;

struct Region {
    Rect b;
    std::vector<uint8_t> v;
    // Row-major from the bounds' top left corner, with no range check: callers must stay inside b.
    uint8_t& at(int32_t x, int32_t y) { return v[size_t(y - b.y) * size_t(b.width) + size_t(x - b.x)]; }
};

// How many pixel tests the walks make between looks at the stop flag and reports of
// their progress (the share of the bounds' pixels tested).
constexpr uint64_t kTestsPerLook = uint64_t(1) << 16;

// The hard region (steps of the plain members); `Sample` reads one pixel. A raised stop
// flag ends the walk early (its caller drops the region).
template <class Sample>
Region hard_region(const Sample& sample, const Rect& bounds, int32_t sx, int32_t sy, const Rgba& seed, float tol,
                   bool contiguous) {
    Region reg{bounds, std::vector<uint8_t>(size_t(bounds.width) * size_t(bounds.height), kUnknown)};
    const int64_t right_end = bounds.right(), bottom_end = bounds.bottom();
    const CancelCheck stop;
    const ProgressReport progress;
    const uint64_t all = reg.v.size();
    // Without the connection rule every pixel is tested once in scan order, and the start position
    // plays no part.
    if (!contiguous) {
        for (int32_t y = bounds.y; y < bottom_end; ++y) {
            if (stop()) break;
            for (int32_t x = bounds.x; x < right_end; ++x)
                if (chebyshev(sample(x, y), seed) <= tol) reg.at(x, y) = kFilled;
            progress(uint64_t(y - bounds.y + 1) * uint64_t(bounds.width), all);
        }
        return reg;
    }
    uint64_t tested = 0;
    // Not yet in the region and matching.
    auto open = [&](int32_t x, int32_t y) {
        // The reference lets the first test store its answer in the grid. A kFilled pixel also
        // answers false, so the walk cannot enter the region twice and must come to an end.
        uint8_t& s = reg.at(x, y);
        if (s == kUnknown) {
            s = chebyshev(sample(x, y), seed) <= tol ? kMatch : kNoMatch;
            ++tested;
        }
        return s == kMatch;
    };
    // A scanline fill: each entry is one pixel of a run still to be filled, which keeps the stack
    // far shorter than pushing single pixels.
    std::vector<std::pair<int32_t, int32_t>> stack{{sx, sy}};
    uint64_t next_look = kTestsPerLook;
    while (!stack.empty()) {
        // The count can jump by a whole run between two looks, so the next mark is set from the
        // current count, not from a fixed multiple.
        if (tested >= next_look) {
            if (stop()) break;
            progress(tested, all);
            next_look = tested + kTestsPerLook;
        }
        // The pair is copied, not referenced, because pop_back destroys the element.
        const auto [px, py] = stack.back();
        stack.pop_back();
        // An entry may have been filled since it was pushed, through another run. The start pixel
        // can also fail here when the given seed colour differs from it; the region is then empty.
        if (!open(px, py)) continue;
        // Grows the run both ways to its full length, beyond the span that pushed it. The right
        // edge is compared in 64 bits so that adding 1 cannot overflow.
        int32_t left = px, right = px;
        while (left > bounds.x && open(left - 1, py)) --left;
        while (int64_t(right) + 1 < right_end && open(right + 1, py)) ++right;
        uint8_t* row = &reg.at(left, py);
        std::fill(row, row + (right - left + 1), kFilled);
        // Only the rows directly above and below, and only columns left … right, are searched, so
        // diagonal contact does not connect. The 64-bit row numbers keep the step past either
        // int32_t limit from wrapping.
        for (const int64_t ny : {int64_t(py) - 1, int64_t(py) + 1}) {
            if (ny < bounds.y || ny >= bottom_end) continue;
            const int32_t yy = int32_t(ny);
            int32_t m = left;
            while (m <= right) {
                // Pushes one entry per run of open pixels. For a span 2 … 9 with matches at 2 … 4
                // and 7 … 9 in the next row, it pushes columns 2 and 7; the increment after the
                // run skips the pixel that ended it.
                if (open(m, yy)) {
                    stack.emplace_back(m, yy);
                    while (m <= right && open(m, yy)) ++m;
                }
                ++m;
            }
        }
    }
    // The region may cover only a small part of the bounds, so a finished walk reports completion
    // itself; a stopped one does not.
    if (!stop()) progress(all, all);
    return reg;
}

// The region as a mask: 1 at its pixels; tiles without one are not stored.
MaskTiles region_to_mask(const Region& reg) {
    const Rect& r = reg.b;
    const std::vector<TileCoord> coords = tile_coords_of_rect(r);
    // Each task reads the shared grid and writes only its own tile, so tiles can be built in
    // parallel. They go into the map afterwards, one at a time.
    auto tiles = parallel_collect(coords.size(), [&](size_t i) -> MaskTileRef {
        const Rect o = tile_overlap(coords[i], r);
        MaskTileRef tile;
        for (int64_t y = o.y; y < o.bottom(); ++y) {
            const uint8_t* src = reg.v.data() + size_t(y - r.y) * size_t(r.width) + size_t(int64_t(o.x) - r.x);
            for (int32_t k = 0; k < o.width; ++k) {
                if (src[k] != kFilled) continue;
                // The tile is allocated at its first filled pixel; a tile with none stays null and
                // is skipped below.
                if (!tile) tile = make_zero_tile<kMaskTileFloats>();
                tile->floats()[size_t(in_tile(int32_t(y))) * kTileSize + size_t(in_tile(o.x + k))] = 1.f;
            }
        }
        return tile;
    });
    MaskTiles out;
    for (size_t i = 0; i < coords.size(); ++i)
        if (tiles[i]) out.put_tile(coords[i].tx, coords[i].ty, std::move(tiles[i]));
    return out;
}

// The anti-aliased ring around the hard mask.
template <class Sample>
MaskTiles with_ring(const Sample& sample, const Rect& bounds, const MaskTiles& hard, const Rgba& seed, float tol) {
    // The lower limit keeps the divisor positive at tolerance 0. With tolerance 0.1 the band is
    // 0.125: a distance of 0.15 gives 0.6, and 0.225 or more gives 0.
    const float band = std::max(1.25f * tol, 0.007843138f);
    std::vector<float> buf = mask_values_in_rect(hard, bounds);
    const int32_t w = bounds.width, h = bounds.height;
    const CancelCheck stop;
    const ProgressReport progress;
    // The increment of j sits inside the progress call, so removing the report would also remove
    // the loop's step.
    for (int32_t j = 0; j < h && !stop(); progress(uint64_t(++j), uint64_t(h)))
        for (int32_t i = 0; i < w; ++i) {
            float& v = buf[size_t(j) * size_t(w) + size_t(i)];
            if (v > 0.f) continue;
            // Neighbours are looked up in the hard mask, not in the buffer being written;
            // otherwise ring pixels would count as region and the ring would spread. All eight
            // neighbours count.
            bool touches = false;
            for (int32_t dy = -1; dy <= 1 && !touches; ++dy)
                for (int32_t dx = -1; dx <= 1 && !touches; ++dx)
                    touches = mask_full_at(hard, bounds.x, bounds.y, w, h, i + dx, j + dy);
            if (!touches) continue;
            const float d = chebyshev(sample(bounds.x + i, bounds.y + j), seed);
            // In a connected region a matching pixel that touches only at a corner has a distance
            // within the tolerance; the upper clamp makes it exactly 1.
            v = std::clamp(1.f - (d - tol) / band, 0.f, 1.f);
        }
    return mask_from_buffer(bounds, buf);
}

template <class Sample>
MaskTiles region_mask(const Sample& sample, const Rect& bounds, int32_t x, int32_t y, const Rgba* given_seed,
                      float tol, bool contiguous, bool antialiased) {
    // A start outside the bounds gives an empty mask, even when pixels need not be connected. The
    // walk relies on this test, as it indexes the grid at the start without checking.
    if (!bounds.contains(x, y)) return MaskTiles{};
    const Rgba seed = given_seed ? *given_seed : sample(x, y);
    // The ring looks at every pixel of the bounds again: a share of the walk's length.
    std::optional<ProgressStage> walk;
    if (antialiased) walk.emplace(0.0, 0.7);
    MaskTiles hard = region_to_mask(hard_region(sample, bounds, x, y, seed, tol, contiguous));
    if (!antialiased) return hard;
    // Ends the first progress stage before the second begins, so that the ring's range is not
    // nested inside the walk's.
    walk.reset();
    const ProgressStage ring(0.7, 1.0);
    return with_ring(sample, bounds, hard, seed, tol);
}

// The layer sampler, caching the tile of the last lookup.
struct LayerSampler {
    // Held by reference, and the cached pointer leads into it, so the map must outlive the sampler
    // and stay unchanged meanwhile. The mutable cache also means one sampler must not be shared
    // between threads.
    const TileMap& tiles;
    mutable int32_t tx = 0, ty = 0;
    mutable const float* tile = nullptr;
    // A null tile is a valid cached answer for an absent tile, so this flag is what tells it from
    // no lookup yet; without it the initial (0, 0) would pass as already read.
    mutable bool valid = false;
    Rgba operator()(int32_t x, int32_t y) const {
        const int32_t kx = tile_of(x), ky = tile_of(y);
        if (!valid || kx != tx || ky != ty) {
            tile = tiles.tile(kx, ky);
            tx = kx, ty = ky, valid = true;
        }
        if (!tile) return Rgba{0.f, 0.f, 0.f, 0.f};
        const float* p = tile + 4 * (size_t(in_tile(y)) * kTileSize + size_t(in_tile(x)));
        return Rgba{p[0], p[1], p[2], p[3]};
    }
};

struct MergedSampler {
    const DenseBuffer& image;
    Rgba operator()(int32_t x, int32_t y) const { return image.pixel_at(x, y); }
};

}  // namespace

MaskTiles color_region_mask(const PixelSampler& sample, const Rect& bounds, int32_t x, int32_t y, float tolerance,
                            bool contiguous) {
    return region_mask(sample, bounds, x, y, nullptr, tolerance, contiguous, false);
}

MaskTiles color_region_mask_antialiased(const PixelSampler& sample, const Rect& bounds, int32_t x, int32_t y,
                                        float tolerance, bool contiguous) {
    return region_mask(sample, bounds, x, y, nullptr, tolerance, contiguous, true);
}

MaskTiles color_region_mask_layer(const TileMap& tiles, const Rect& bounds, int32_t x, int32_t y, float tolerance,
                                  bool contiguous) {
    return region_mask(LayerSampler{tiles}, bounds, x, y, nullptr, tolerance, contiguous, false);
}

MaskTiles color_region_mask_merged(const DenseBuffer& image, const Rect& bounds, int32_t x, int32_t y, float tolerance,
                                   bool contiguous) {
    return region_mask(MergedSampler{image}, bounds, x, y, nullptr, tolerance, contiguous, false);
}

// The seed replaces only the colour compared against; a connected walk still starts at (x, y).
MaskTiles color_region_mask_view(const PixelSampler& sample, const Rect& bounds, int32_t x, int32_t y,
                                 const Rgba& seed, float tolerance, bool contiguous) {
    return region_mask(sample, bounds, x, y, &seed, tolerance, contiguous, false);
}

MaskTiles color_region_mask_antialiased_view(const PixelSampler& sample, const Rect& bounds, int32_t x, int32_t y,
                                             const Rgba& seed, float tolerance, bool contiguous) {
    return region_mask(sample, bounds, x, y, &seed, tolerance, contiguous, true);
}

}  // namespace orvane
