/*
 * Recolours a rectangle from the nearest of many scattered seed points. One routine serves both
 * filters, with a flag for the mode: it checks the room, builds the seed grid, and lets row tasks
 * search that grid read-only while they write their own rows. Pixels near a cell border or a dot's
 * rim average 16 samples; the others take one. Seeds are hashed from absolute grid coordinates, so
 * neither the rectangle nor the thread order changes their positions.
 */
#include "filters/first_engine/cell_pixelate.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "base/parallel.h"
#include "filters/filter_region.h"
#include "filters/first_engine/engine_frame.h"
#include "pixels/blur/buffer_sampling.h"

namespace orvane {
namespace {

// One salt for each of ax, ay, bx and by, so a square's four offsets come from separate hashes.
// Changing one moves the whole pattern.
constexpr uint32_t kSeedSalts[4] = {0x015E2C89u, 0xCC78DFA8u, 0x979392C7u, 0x62AE45E6u};

// c0 and r0 are the absolute indices of the first stored square; subtract them before indexing
// `seeds`.
struct SeedGrid {
    int32_t c0 = 0, r0 = 0, columns = 0, rows = 0;
    float cell = 3.f;
    std::vector<std::array<float, 4>> seeds;  // (ax, ay, bx, by) per grid square, row by row
};

SeedGrid build_seed_grid(const Rect& r, float cell) {
    SeedGrid g;
    g.cell = cell;
    // Offsets are whole pixels below seven eighths of a cell: a cell of 10 gives floor(8.75) = 8,
    // so a hash value under 1 yields 0 to 7.
    const float jitter = std::floor(7.f * cell * 0.125f);
    // Two spare squares on each side match the widest reach of the search. For x = 0, width 100
    // and cell 10, the pixels lie in squares 0 to 9 and the grid runs from -2 to 12.
    g.c0 = int32_t(std::floor(float(r.x) / cell)) - 2;
    g.r0 = int32_t(std::floor(float(r.y) / cell)) - 2;
    g.columns = int32_t(std::ceil(float(r.width) / cell)) + 5;
    g.rows = int32_t(std::ceil(float(r.height) / cell)) + 5;
    g.seeds.resize(size_t(g.columns) * size_t(g.rows));
    for (int32_t j = 0; j < g.rows; ++j)
        for (int32_t i = 0; i < g.columns; ++i) {
            const int32_t c = g.c0 + i, row = g.r0 + j;
            float u[4];
            for (size_t k = 0; k < 4; ++k) u[k] = coord_hash_unit(c, row, kSeedSalts[k]);
            const float x = float(c) * cell, y = float(row) * cell;
            g.seeds[size_t(j) * size_t(g.columns) + size_t(i)] = {x + std::floor(u[0] * jitter), y + std::floor(u[1] * jitter),
                                                                   x + std::floor(u[2] * jitter), y + std::floor(u[3] * jitter)};
        }
    return g;
}

struct Nearest {
    float d1 = 0.f, d2 = 0.f;
    float sx = 0.f, sy = 0.f;
};

// The nearest and second-nearest seed points of the grid squares within `reach` of q's.
Nearest nearest_seeds(const SeedGrid& g, float qx, float qy, int32_t reach) {
    const int32_t gi = int32_t(std::floor(qx / g.cell)) - g.c0, gj = int32_t(std::floor(qy / g.cell)) - g.r0;
    float best = FLT_MAX, second = FLT_MAX, sx = 0.f, sy = 0.f;
    for (int32_t j = std::max(0, gj - reach); j <= std::min(g.rows - 1, gj + reach); ++j)
        for (int32_t i = std::max(0, gi - reach); i <= std::min(g.columns - 1, gi + reach); ++i) {
            const std::array<float, 4>& s = g.seeds[size_t(j) * size_t(g.columns) + size_t(i)];
            for (size_t k = 0; k < 4; k += 2) {
                // The half moves a seed to the centre of its pixel, as the query points are
                // measured; sx and sy are returned without it.
                const float dx = qx - (s[k] + 0.5f), dy = qy - (s[k + 1] + 0.5f);
                const float d = dx * dx + dy * dy;
                // The displaced best becomes the second, which may belong to the same square. On a
                // tie the seed found first stays nearest and both distances are equal.
                if (d < best) {
                    second = best;
                    best = d;
                    sx = s[k];
                    sy = s[k + 1];
                } else if (d < second) {
                    second = d;
                }
            }
        }
    return Nearest{std::sqrt(best), std::sqrt(second), sx, sy};
}

Nearest search(const SeedGrid& g, float qx, float qy) {
    const Nearest near = nearest_seeds(g, qx, qy, 1);
    // Squares outside the 3 by 3 block start at least one cell away, so a second distance within
    // one cell cannot be beaten from there. Otherwise the 5 by 5 block is searched.
    return near.d2 > g.cell ? nearest_seeds(g, qx, qy, 2) : near;
}

std::array<float, 4> supersampled(const SeedGrid& g, const CellColourContext& c, float px, float py, float spread) {
    std::array<float, 4> sum{};
    for (int32_t ky = 0; ky < 4; ++ky)
        for (int32_t kx = 0; kx < 4; ++kx) {
            // The four offsets on each axis are -0.375, -0.125, 0.125 and 0.375 times `spread`; at
            // 4/3 the outer ones reach half a pixel.
            const float qx = px + ((float(kx) + 0.5f) * 0.25f - 0.5f) * spread;
            const float qy = py + ((float(ky) + 0.5f) * 0.25f - 0.5f) * spread;
            const Nearest n = search(g, qx, qy);
            const std::array<float, 4> colour = pixelate_cell_color(c, n.sx, n.sy, n.d1);
            for (size_t ch = 0; ch < 4; ++ch) sum[ch] += colour[ch] * (1.f / 16.f);
        }
    return sum;
}

void crystallize_cell_pass(const SeedGrid& g, const CellColourContext& c, int32_t y, float* out_row) {
    const Rect& r = c.rect;
    for (int32_t i = 0; i < r.width; ++i) {
        const float px = float(r.x + i) + 0.5f, py = float(r.y + y) + 0.5f;
        const Nearest n = search(g, px, py);
        std::array<float, 4> colour;
        // On a border both distances are equal, and one pixel of movement changes their difference
        // by at most 2, so this catches each pixel within one pixel of a border.
        if (n.d2 - n.d1 <= 2.f)
            colour = supersampled(g, c, px, py, 4.f / 3.f);
        else if (c.pointillize && std::abs(n.d1 - c.dot_radius) <= 1.f)
            colour = supersampled(g, c, px, py, 1.f);
        else
            colour = pixelate_cell_color(c, n.sx, n.sy, n.d1);
        if (c.pointillize) {
            // Source alpha only decides presence: any coverage gives an opaque result, none gives
            // an empty pixel. With alpha 1, straight and premultiplied colour are the same.
            const float alpha = c.buffer[(size_t(y) * size_t(r.width) + size_t(i)) * 4 + 3];
            colour = alpha > 0.f ? std::array<float, 4>{colour[0], colour[1], colour[2], 1.f} : std::array<float, 4>{};
        }
        std::copy(colour.begin(), colour.end(), out_row + size_t(i) * 4);
    }
}

ApplyOpResult cell_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                         const OpContext& context, bool pointillize) {
    // The floor also keeps a missing key, read as 0, from becoming a divisor.
    const float cell = std::max(3.f, param_or_zero(params, "cell"));
    Result<ContentRead> read = read_content_rect(tiles, context, 0);
    if (!read.ok()) return read.error();
    const Rect& r = read->work;
    // The seed grid: four floats per grid square, about one square per 9 pixels.
    const Rect grid_room{0, 0, int32_t(std::ceil(float(r.width) / cell)) + 5, int32_t(std::ceil(float(r.height) / cell)) + 5};
    // The size repeats the formula in build_seed_grid and has to change together with it.
    ORVANE_TRY(check_buffer_room(grid_room, 4));
    Result<std::vector<float>> out = checked_zero_buffer(r, 4);
    if (!out.ok()) return out.error();
    const SeedGrid grid = build_seed_grid(r, cell);
    // Seeds beyond R read its nearest pixel (buffer_pixel_at clamps).
    const CellColourContext c{read->pixels, r, pointillize, pointillize_dot_fraction(cell) * cell, context.background};
    stoppable_row_chunks(r.height, 1, [&](int32_t y0, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y) crystallize_cell_pass(grid, c, y, &(*out)[size_t(y) * size_t(r.width) * 4]);
    });
    if (stop_raised()) return CoreError::stopped();
    return merge_filtered_rect(tiles, r, *out, selection);
}

}  // namespace

float pointillize_dot_fraction(float cell) {
    constexpr float kX[] = {4, 5, 6, 8, 12, 15, 20};
    constexpr float kF[] = {0.36f, 0.40f, 0.40f, 0.43f, 0.43f, 0.46f, 0.48f};
    if (cell < 4.f) return 0.43f;
    if (cell > 20.f) return 0.48f;
    // Interpolates in the first segment that ends at or above the cell: 7 lies halfway from 6 to 8
    // and gives 0.415.
    for (size_t k = 1; k < std::size(kX); ++k)
        if (cell <= kX[k]) return kF[k - 1] + (cell - kX[k - 1]) / (kX[k] - kX[k - 1]) * (kF[k] - kF[k - 1]);
    return 0.48f;
}

std::array<float, 4> pixelate_cell_color(const CellColourContext& c, float sx, float sy, float d) {
    const std::array<float, 4> p = buffer_pixel_at(c.buffer, c.rect.width, c.rect.height,
                                                   int32_t(std::trunc(sx - float(c.rect.x))),
                                                   int32_t(std::trunc(sy - float(c.rect.y))));
    if (!c.pointillize) return p;
    if (d > c.dot_radius) return {c.background.r, c.background.g, c.background.b, 1.f};
    // Hashing the seed's pixel, not the painted one, gives a whole dot one colour.
    const int32_t ix = int32_t(std::trunc(sx)), iy = int32_t(std::trunc(sy));
    const auto jitter = [&](uint32_t a, uint32_t b) {
        // Two unit values less 1 span -1 to 1 and cluster around 0, so a channel shifts by at most
        // 66/255, about 0.26.
        return (coord_hash_unit(ix, iy, a) + coord_hash_unit(ix, iy, b) - 1.f) * 66.f / 255.f;
    };
    // The dot is returned opaque, so its colour must first be freed from the source alpha.
    const auto straight = [&](size_t ch) { return p[3] > 0.f ? p[ch] / p[3] : 0.f; };
    return {std::clamp(straight(0) + jitter(0xBA25B255u, 0x58D598F8u), 0.f, 1.f),
            std::clamp(straight(1) + jitter(0x85406574u, 0x23F04C17u), 0.f, 1.f),
            std::clamp(straight(2) + jitter(0x505B1893u, 0xEF0AFF36u), 0.f, 1.f), 1.f};
}

ApplyOpResult crystallize_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                                const OpContext& context) {
    return cell_tiles(tiles, selection, params, context, false);
}

ApplyOpResult pointillize_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                                const OpContext& context) {
    return cell_tiles(tiles, selection, params, context, true);
}

}  // namespace orvane
