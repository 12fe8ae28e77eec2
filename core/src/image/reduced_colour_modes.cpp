/*
 * Rewrites the bottom root layer in a reduced set of colours and commits the result as one
 * tile-replacement step. Bitmap and Indexed share a row scan that takes two callables: one samples
 * a source pixel into working values, the other decides the output colour and the error left over.
 * Duotone has no error to carry and goes through a separate pixel pass. The source tiles are only
 * read, and the output is built in a new map, so nothing changes in the document until the step is
 * executed.
 */
#include "image/reduced_colour_modes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "image/colour_mode_passes.h"
#include "image/median_cut_palette.h"
#include "model/undo_steps_pixels.h"
#include "pixels/byte_conversions.h"

namespace orvane {
namespace {

// Ordered-dither ranks, indexed by row and then column and repeated every 4 pixels. Rank n becomes
// the threshold (n + 0.5) / 16, from 0.03125 to 0.96875, so a flat luma of 0.5 turns exactly the
// ranks 0 to 7 white, half of each block.
constexpr std::array<std::array<int, 4>, 4> kPatternMatrix = {{
    {0, 8, 2, 10},
    {12, 4, 14, 6},
    {3, 11, 1, 9},
    {15, 7, 13, 5},
}};

template <size_t C>
using Values = std::array<float, C>;

// One canvas row of the source read through whole tiles: sample(pixel) per column.
template <size_t C, class Sample>
void read_row(const TileMap& src, int32_t y, uint32_t width, const Sample& sample, std::vector<Values<C>>& row) {
    // The tile is looked up once per run of columns instead of once per pixel. An absent tile
    // leaves p at zero, which both samplers turn into zeros, so empty areas count as black. The
    // row must already hold at least width values.
    const int32_t ty = tile_of(y), iy = in_tile(y);
    for (int32_t x0 = 0; x0 < int32_t(width); x0 += kTileSize) {
        const float* tile = src.tile(tile_of(x0), ty);
        const int32_t end = std::min<int32_t>(x0 + kTileSize, int32_t(width));
        for (int32_t x = x0; x < end; ++x) {
            Rgba p{};
            if (tile != nullptr) {
                const float* q = tile + (size_t(iy) * kTileSize + size_t(in_tile(x))) * 4;
                p = Rgba{q[0], q[1], q[2], q[3]};
            }
            row[size_t(x)] = sample(p);
        }
    }
}

// The scan shared by Bitmap and Indexed: every canvas pixel's value (the sample plus
// the error diffused into it so far) is decided, in scan order, into an output colour
// and its error; the error goes 7/16 right, 3/16 below left, 5/16 below, 1/16 below
// right, shares outside the canvas dropped. The next row is loaded before the current
// one is scanned, so every value takes its shares in the same order as in one buffer of
// the whole canvas.
template <size_t C, class Sample, class Decide>
TileMap diffuse_over_canvas(const TileMap& src, uint32_t width, uint32_t height, bool diffuse, const Sample& sample,
                            const Decide& decide) {
    TileMap out;
    if (width == 0 || height == 0) return out;
    std::vector<Values<C>> cur(width), next(width);
    read_row<C>(src, 0, width, sample, cur);
    for (int32_t y = 0; y < int32_t(height); ++y) {
        // On the last row nothing is loaded into next, so the shares for the row below must be
        // skipped too; next then still holds stale values from an earlier row.
        const bool has_next = y + 1 < int32_t(height);
        if (has_next) read_row<C>(src, y + 1, width, sample, next);
        const int32_t ty = tile_of(y), iy = in_tile(y);
        float* tile = nullptr;
        for (int32_t x = 0; x < int32_t(width); ++x) {
            // The writable tile is fetched again only when x enters a new tile column.
            if (in_tile(x) == 0 || tile == nullptr) tile = out.tile_mut(tile_of(x), ty);
            const Values<C> v = cur[size_t(x)];
            const auto [colour, error] = decide(x, y, v);
            float* q = tile + (size_t(iy) * kTileSize + size_t(in_tile(x))) * 4;
            q[0] = colour.r;
            q[1] = colour.g;
            q[2] = colour.b;
            q[3] = 1.f;
            if (!diffuse) continue;
            const bool right = x + 1 < int32_t(width), left = x > 0;
            for (size_t c = 0; c < C; ++c) {
                const float e = error[c];
                // An error of 0.4 adds 0.175 to the right neighbour, 0.075 below left, 0.125 below
                // and 0.025 below right. The right share goes into the row being scanned, so the
                // next decision already sees it.
                if (right) cur[size_t(x) + 1][c] += (7.f / 16.f) * e;
                if (!has_next) continue;
                if (left) next[size_t(x) - 1][c] += (3.f / 16.f) * e;
                next[size_t(x)][c] += (5.f / 16.f) * e;
                if (right) next[size_t(x) + 1][c] += (1.f / 16.f) * e;
            }
        }
        // The finished row becomes the spare buffer. It needs no clearing because read_row
        // overwrites every column before any share is added.
        std::swap(cur, next);
    }
    return out;
}

// The flattened layer: the bottom root layer.
Result<std::pair<LayerId, const TileMap*>> flattened_layer(const EditSession& session) {
    if (session.document.layers.empty()) return CoreError::message("empty document");
    // The returned pointer refers to the document's own tiles, so callers finish reading through
    // it before they execute the step that replaces them.
    const LayerId id = session.document.layers.front().id;
    auto tiles = session.document.layer_tiles(id);
    ORVANE_TRY(tiles);
    return std::pair<LayerId, const TileMap*>{id, *tiles};
}

// Pairs the output colour with the error per working channel; diffuse_over_canvas unpacks it by
// position, so the colour must stay the first member.
struct Decision1 {
    Rgba colour;
    Values<1> error;
};
struct Decision3 {
    Rgba colour;
    Values<3> error;
};

// 5-bit level of a channel: clamp, × 31, halves upward, at most 31.
uint32_t five_bit_level(float v) {
    // Diffused error can push a value below 0 or above 1, so it is clamped before it becomes an
    // index. A value of 0.5 gives floor(15.5 + 0.5) = 16.
    const float c = std::clamp(v, 0.f, 1.f);
    return std::min<uint32_t>(uint32_t(std::floor(c * 31.f + 0.5f)), 31);
}

}  // namespace

Status convert_flattened_to_bitmap(EditSession& session, uint32_t method, float threshold_level) {
    auto flat = flattened_layer(session);
    ORVANE_TRY(flat);
    // Used by method 0 alone; the other methods take their thresholds from the pattern or the
    // constant 0.5.
    const float threshold = threshold_level / 255.f;
    const auto luma = [](const Rgba& p) { return Values<1>{0.299f * p.r + 0.587f * p.g + 0.114f * p.b}; };
    const auto decide = [method, threshold](int32_t x, int32_t y, const Values<1>& v) {
        bool white = false;
        if (method == 0)
            white = v[0] >= threshold;
        else if (method == 1)
            white = v[0] >= (float(kPatternMatrix[size_t(y & 3)][size_t(x & 3)]) + 0.5f) / 16.f;
        else
            white = v[0] >= 0.5f;
        const float c = white ? 1.f : 0.f;
        // The error is the value minus what was written: 0.6 turns white and passes on −0.4, 0.4
        // turns black and passes on 0.4. The two plain threshold methods also compute it, but the
        // scan ignores it for them.
        return Decision1{Rgba{c, c, c, 1.f}, Values<1>{white ? v[0] - 1.f : v[0]}};
    };
    TileMap out = diffuse_over_canvas<1>(*flat->second, session.document.width, session.document.height,
                                         method != 0 && method != 1, luma, decide);
    return session.execute(std::make_unique<ReplaceLayerTiles>(flat->first, std::move(out), "Bitmap"));
}

DuotoneInks duotone_inks(const EditSession& session, uint32_t index) {
    switch (index) {
        case 1: return {{0.02f, 0.03f, 0.08f}, {0.45f, 0.62f, 0.85f}};
        case 2: return {{0.05f, 0.02f, 0.02f}, {0.85f, 0.35f, 0.3f}};
        case 3: return {{0.05f, 0.04f, 0.02f}, {0.92f, 0.78f, 0.45f}};
        // The foreground takes the dark slot and the background the light one whatever their
        // brightness, so a light foreground on a dark background reverses the tones.
        case 4: return {session.foreground, session.background};
        default: return {{0.03f, 0.02f, 0.01f}, {0.84f, 0.68f, 0.5f}};
    }
}

Status convert_flattened_to_duotone(EditSession& session, uint32_t inks, float contrast) {
    auto flat = flattened_layer(session);
    ORVANE_TRY(flat);
    const DuotoneInks pair = duotone_inks(session, inks);
    // Contrast becomes a factor from 0 at −100 through 1 at 0 to 2 at 100.
    TileMap out = duotone_pixel_pass(*flat->second, nullptr, contrast / 100.f + 1.f, pair.dark, pair.light);
    return session.execute(std::make_unique<ReplaceLayerTiles>(flat->first, std::move(out), "Duotone"));
}

Status convert_flattened_to_indexed(EditSession& session, uint32_t palette_kind, uint32_t colors, bool dither) {
    auto flat = flattened_layer(session);
    ORVANE_TRY(flat);
    const TileMap& src = *flat->second;
    const uint32_t width = session.document.width, height = session.document.height;
    std::vector<ColourSample> palette;
    if (palette_kind == 1) {
        palette = uniform_palette(colors);
    } else if (palette_kind == 2) {
        palette = web_palette();
    } else {
        // Only the thinned samples are read: every k-th canvas pixel in scan order.
        const uint64_t count = uint64_t(width) * height;
        // Integer division makes the sample count approximate: 4000 × 3000 pixels give a step of
        // 183 and 65574 samples, while 131071 pixels still give a step of 1 and are all read.
        const uint64_t step = std::max<uint64_t>(count / 65536, 1);
        std::vector<ColourSample> samples;
        samples.reserve(size_t(count / step + 1));
        for (uint64_t k = 0; k < count; k += step) {
            const Rgba p = src.read_pixel(int32_t(k % width), int32_t(k / width));
            samples.push_back({p.r, p.g, p.b});
        }
        palette = median_cut_palette(samples, std::min<uint32_t>(std::max<uint32_t>(colors, 2), 256));
    }
    // The lookup below returns a reference to an entry, so at least one must exist; black stands
    // in for an empty palette.
    if (palette.empty()) palette.push_back({0.f, 0.f, 0.f});
    // The nearest entry of each 5-bit cell, found once.
    std::vector<uint16_t> cache(size_t(32) * 32 * 32, uint16_t(65535));
    const auto nearest = [&](const Values<3>& v) -> const ColourSample& {
        const uint32_t r = five_bit_level(v[0]), g = five_bit_level(v[1]), b = five_bit_level(v[2]);
        // Five bits per channel make 32768 cells, and 65535 marks one not yet looked up. Levels
        // (1, 2, 3) fall in cell 1091. The search uses the cell's own levels, not v, so the answer
        // does not depend on which pixel reaches the cell first.
        uint16_t& slot = cache[r * 1024 + g * 32 + b];
        if (slot == 65535) {
            slot = uint16_t(nearest_palette_index(float(r) / 31.f, float(g) / 31.f, float(b) / 31.f, palette));
        }
        return palette[slot];
    };
    const auto rgb = [](const Rgba& p) { return Values<3>{p.r, p.g, p.b}; };
    const auto decide = [&nearest](int32_t, int32_t, const Values<3>& v) {
        const ColourSample& e = nearest(v);
        // The error is taken from the unrounded value, so diffusion also makes up for the rounding
        // to 5 bits.
        return Decision3{Rgba{e[0], e[1], e[2], 1.f}, Values<3>{v[0] - e[0], v[1] - e[1], v[2] - e[2]}};
    };
    TileMap out = diffuse_over_canvas<3>(src, width, height, dither, rgb, decide);
    return session.execute(std::make_unique<ReplaceLayerTiles>(flat->first, std::move(out), "Indexed Color"));
}

}  // namespace orvane
