/*
 * Turns hashed crack positions into a byte mask and passes it to the tile relief for shading. One
 * list of positions serves both directions: each entry is drawn as a dashed row line and a dashed
 * column line. Diamonds come after the lines, because one is stamped only where the mask already
 * holds a crack. Random choices are hashed from positions, so the same size and spacing give the
 * same mask.
 */
#include "gallery/texture/craquelure.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "gallery/gallery_hash.h"
#include "gallery/texture/tile_relief.h"

namespace orvane {
namespace {

constexpr uint32_t kG = 0x9E3779B1u, kM = 0x85EBCA77u;

// The factor 2^-32 brings a 32-bit hash into [0, 1); staying below 1 keeps log(1 - unit) finite in
// draw_crack_line.
double unit(uint32_t x) { return double(mix32(x)) * 0x1p-32; }

int32_t saturating_trunc(double v) {
    if (std::isnan(v)) return 0;
    return int32_t(std::clamp(std::trunc(v), double(std::numeric_limits<int32_t>::min()),
                              double(std::numeric_limits<int32_t>::max())));
}

struct Crack {
    int32_t position;
    bool secondary;
};

struct Mask {
    int32_t w, h;
    std::vector<uint8_t> bytes;
    // Drops points outside the mask, so lines and diamonds may run over the edges. at() has no
    // such check and needs x and y in range.
    void set(int64_t x, int64_t y) {
        if (x >= 0 && y >= 0 && x < w && y < h) bytes[size_t(y) * size_t(w) + size_t(x)] = 1;
    }
    bool at(int32_t x, int32_t y) const { return bytes[size_t(y) * size_t(w) + size_t(x)] != 0; }
};

// One dashed line along x (horizontal, at row p) or along y (vertical, at column p).
void draw_crack_line(Mask& mask, int32_t p, bool horizontal, int32_t extent, bool secondary) {
    const uint32_t d = uint32_t(p) * kG ^ (horizontal ? 0xE312D919u : 0x20602ADCu);
    // Starts 0 to 19 pixels before the edge, so a line can open in the middle of a dash or a gap.
    int64_t g = -saturating_trunc(unit(d ^ 0x7A143589u) * 20.0);
    bool drawing = unit(d ^ 0xF4286B12u) < 0.6;
    const int32_t thickness = secondary && unit(d ^ 0x6E3CA09Bu) < 0.7 ? 2 : 1;
    for (uint32_t t = 0; g < extent; ++t) {
        const double f = drawing ? -12.0 : (secondary ? -14.0 : -4.0);
        // Exponentially distributed length: a hash of 0.5 gives a dash of trunc(0.693 * 12) + 1 =
        // 9 pixels. The + 1 makes g advance on each pass, which ends the loop.
        const int64_t length = int64_t(saturating_trunc(std::log(1.0 - unit(d ^ (t * kM))) * f)) + 1;
        if (drawing)
            for (int64_t along = std::max<int64_t>(g, 0); along < std::min<int64_t>(extent, g + length); ++along)
                for (int32_t k = 0; k < thickness; ++k) {
                    if (horizontal) mask.set(along, int64_t(p) + k);
                    else mask.set(int64_t(p) + k, along);
                }
        drawing = !drawing;
        g += length;
    }
}

std::vector<int32_t> boundaries(const std::vector<Crack>& cracks, int32_t extent) {
    std::vector<int32_t> out = {0, extent};
    for (const Crack& c : cracks)
        if (c.position > 0 && c.position < extent) out.push_back(c.position);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace

std::vector<uint8_t> craquelure_mask(int32_t w, int32_t h, int32_t spacing) {
    Mask mask{w, h, std::vector<uint8_t>(size_t(w) * size_t(h), 0)};
    // Also keeps a zero spacing away from the division below.
    if (spacing <= 3) {
        std::fill(mask.bytes.begin(), mask.bytes.end(), 1);
        return mask.bytes;
    }
    const int32_t m = std::max(w, h);
    const double s = 0.8 * spacing;
    std::vector<Crack> cracks;
    // The last position can lie past the edge (spacing 10 and m 20 give 2, 12, 22); set() discards
    // its pixels.
    for (int32_t k = 0; k <= m / spacing; ++k) cracks.push_back({k * spacing + 2, false});
    double e = 0.21180117 * s;
    for (uint32_t k = 1; saturating_trunc(e) < m; ++k) {
        cracks.push_back({saturating_trunc(e), true});
        // Steps run from 0.4 to 1.6 times s and are at least 2: spacing 10 gives s = 8 and steps
        // of 3.2 up to 12.8 pixels.
        e += std::max(2.0, (unit(k * kG ^ 0x5DAD7C9Fu) * 1.2 + 0.4) * s);
    }
    for (const Crack& c : cracks) {
        draw_crack_line(mask, c.position, true, w, c.secondary);
        draw_crack_line(mask, c.position, false, h, c.secondary);
    }
    for (const Crack& a : cracks) {
        const int32_t r = a.position;
        if (r < 0 || r >= h) continue;
        for (const Crack& b : cracks) {
            const int32_t c = b.position;
            // The range test has to come before at(). Crossings of two primary cracks get no
            // diamond.
            if (c < 0 || c >= w || (!a.secondary && !b.secondary)) continue;
            const uint32_t u = uint32_t(c) * kG ^ uint32_t(r) * kM;
            if (!(unit(u ^ 0x68783593u) < 0.7) || !mask.at(c, r)) continue;
            const int32_t radius = int32_t(mix32(u ^ 0x2B2AE3D0u) % 3u) + 1;
            for (int32_t dy = -radius; dy <= radius; ++dy)
                for (int32_t dx = -radius; dx <= radius; ++dx)
                    if (std::abs(dx) + std::abs(dy) <= radius) mask.set(int64_t(c) + dx, int64_t(r) + dy);
        }
    }
    const std::vector<int32_t> rows = boundaries(cracks, h), columns = boundaries(cracks, w);
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        const int32_t r0 = rows[i], r1 = rows[i + 1];
        // A cell is small up to 4 pixels each way, measured between crack positions whether or not
        // a dash was drawn there.
        if (r1 - r0 > 4) continue;
        for (size_t j = 0; j + 1 < columns.size(); ++j) {
            const int32_t c0 = columns[j], c1 = columns[j + 1];
            if (c1 - c0 > 4) continue;
            if (!(unit(uint32_t(c0) * kG ^ uint32_t(r0) * kM ^ 0xEDDD920Du) < 0.6)) continue;
            for (int32_t y = r0; y < r1; ++y)
                for (int32_t x = c0; x < c1; ++x) mask.set(x, y);
        }
    }
    return mask.bytes;
}

GalleryPixels apply_craquelure(const GalleryBuffer& buffer, const Rect& work, int32_t spacing, float depth,
                               float brightness) {
    if (work.width <= 0 || work.height <= 0) return {buffer.pixels.begin(), buffer.pixels.end()};
    const std::vector<uint8_t> mask = craquelure_mask(work.width, work.height, spacing);
    return mosaic_tile_relief(buffer, work, mask, true, depth, brightness);
}

}  // namespace orvane
