/*
 * Blends flattened sources pixel by pixel, either into the active layer's colours or into a new
 * mask. Each entry point first turns its inputs into dense buffers through read_image_source and
 * returns at the first error; the result is built beside the document and handed to the session in
 * the last call. The layer path picks a colour per pixel and mixes it by source alpha and opacity,
 * while the mask path reduces both sources to one number per pixel and keeps just the positive
 * results, tile by tile.
 */
#include "image/apply_image.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/parallel.h"
#include "image/canvas_pixel_walk.h"
#include "image/image_sources.h"
#include "model/undo_steps_document.h"
#include "model/undo_steps_pixels.h"
#include "pixels/blend/blend_formulas.h"

namespace orvane {
namespace {

// The weights add up to 1, so a grey pixel keeps its value: (0.5, 0.5, 0.5) gives 0.5. Alpha plays
// no part.
float luma(const Rgba& p) { return 0.299f * p.r + 0.587f * p.g + 0.114f * p.b; }

// A single channel is repeated in all three components, so the blend modes see a grey. The default
// case takes the plain colour, both for Rgb and for a number outside the enum. Inversion comes
// last and so acts on the chosen value: Red of 0.2 inverted gives the grey 0.8, and inverted
// Transparency is 1 − alpha.
Rgb source_colour(const Rgba& p, uint32_t channel, bool invert) {
    Rgb c;
    switch (ApplyChannel(channel)) {
        case ApplyChannel::Red: c = {p.r, p.r, p.r}; break;
        case ApplyChannel::Green: c = {p.g, p.g, p.g}; break;
        case ApplyChannel::Blue: c = {p.b, p.b, p.b}; break;
        case ApplyChannel::Gray: {
            const float y = luma(p);
            c = {y, y, y};
            break;
        }
        case ApplyChannel::Transparency: c = {p.a, p.a, p.a}; break;
        default: c = {p.r, p.g, p.b}; break;
    }
    if (invert) c = {1.f - c.r, 1.f - c.g, 1.f - c.b};
    return c;
}

// The numbering differs from ApplyChannel: 0 is Red here but the whole colour there, so the two
// indices can't be exchanged. Gray and numbers outside the enum share the default case, the luma.
float calc_channel_value(const Rgba& p, uint32_t channel, bool invert) {
    float v = 0.f;
    switch (CalcChannel(channel)) {
        case CalcChannel::Red: v = p.r; break;
        case CalcChannel::Green: v = p.g; break;
        case CalcChannel::Blue: v = p.b; break;
        case CalcChannel::Transparency: v = p.a; break;
        default: v = luma(p); break;
    }
    return invert ? 1.f - v : v;
}

// The mask of m = b + opacity · (blend(a, b) − b) over the canvas, m ≤ 0 left absent.
MaskTiles calculation_mask(const DenseBuffer& one, const DenseBuffer& two, const CalculationsParams& p) {
    const int32_t w = one.rect.width, h = one.rect.height;
    MaskTiles mask;
    if (w <= 0 || h <= 0) return mask;
    const float factor = p.opacity / 100.f;
    // The column and row of the last pixel plus one, so a partly covered last tile counts too: a
    // width of kTileSize gives one column, kTileSize + 1 gives two.
    const int32_t cols = tile_of(w - 1) + 1, rows = tile_of(h - 1) + 1;
    // Each task fills its own tile and shares nothing writable with the others; the mask itself is
    // filled afterwards on the calling thread.
    auto tiles = parallel_collect(size_t(cols) * size_t(rows), [&](size_t i) -> MaskTileRef {
        const int32_t tx = int32_t(i % size_t(cols)), ty = int32_t(i / size_t(cols));
        const int32_t x0 = tx * kTileSize, y0 = ty * kTileSize;
        MaskTileRef tile;
        for (int32_t y = y0; y < std::min(h, y0 + kTileSize); ++y)
            for (int32_t x = x0; x < std::min(w, x0 + kTileSize); ++x) {
                // One index serves both buffers, so the two sources must have the same size and
                // row layout.
                const size_t at = one.index_of(x, y);
                const float a = calc_channel_value(one.pixels[at], p.first.channel, p.first.invert);
                const float b = calc_channel_value(two.pixels[at], p.second.channel, p.second.invert);
                // Source 2 is the base: opacity 0 leaves b as it is. Multiply with a = 0.5, b =
                // 0.8 at 50 percent gives 0.8 + 0.5 · (0.4 − 0.8) = 0.6.
                const float m = b + factor * (blend_channel_values_by_mode(p.blend, a, b) - b);
                // Written as a negated test so that NaN is skipped along with zero. The tile is
                // allocated at its first positive value, which leaves a tile without one null.
                if (!(m > 0.f)) continue;
                if (!tile) tile = make_zero_tile<kMaskTileFloats>();
                tile->floats()[size_t(y - y0) * kTileSize + size_t(x - x0)] = m;
            }
        return tile;
    });
    // Splits the flat index back into column and row the way the tasks did; null tiles are passed
    // over and stay absent from the mask.
    for (size_t i = 0; i < tiles.size(); ++i)
        if (tiles[i]) mask.put_tile(int32_t(i % size_t(cols)), int32_t(i / size_t(cols)), std::move(tiles[i]));
    return mask;
}

}  // namespace

// Adding 1 steps over the code of Pass Through, so index 1 becomes code 2 and index 26 becomes
// code 27. This ties the option list to the numeric order of BlendMode: reordering that enum
// changes what an index selects.
BlendMode apply_image_blend_mode(uint32_t index) {
    if (index == 0 || index > 26) return BlendMode::Normal;
    return BlendMode(uint8_t(index + 1));
}

// The formulas are not symmetric: Overlay branches on b, and Subtract takes a away from b. For b =
// 0.75 and a = 0.8 Overlay gives 1 − 2 · 0.2 · 0.25 = 0.9. The final clamp matters for Add and
// Subtract, where 0.7 + 0.6 becomes 1 and 0.2 − 0.5 becomes 0.
float blend_channel_values_by_mode(uint32_t index, float a, float b) {
    float t = a;
    switch (index) {
        case 0: t = a * b; break;
        case 1: t = 1.f - (1.f - b) * (1.f - a); break;
        case 2: t = b < 0.5f ? 2.f * a * b : 1.f - 2.f * (1.f - a) * (1.f - b); break;
        case 3: t = a + b; break;
        case 4: t = b - a; break;
        case 5: t = std::fabs(a - b); break;
        case 6: t = std::max(a, b); break;
        case 7: t = std::min(a, b); break;
        default: t = a; break;
    }
    return std::clamp(t, 0.f, 1.f);
}

// The source is read before the active layer is looked up, which fixes which error is reported
// when both would fail.
Status apply_image(EditSession& session, const ApplyImageParams& p) {
    Result<DenseBuffer> source = read_image_source(session, p.source, p.source_id);
    if (!source) return source.error();
    const BlendMode mode = apply_image_blend_mode(p.blend);
    Result<LayerId> active = session.active_layer_id();
    if (!active) return active.error();
    Result<const TileMap*> tiles = session.document.layer_tiles(*active);
    if (!tiles) return tiles.error();
    const float factor = p.opacity / 100.f;
    const bool transparency = ApplyChannel(p.channel) == ApplyChannel::Transparency;
    const DenseBuffer& src = *source;
    const MaskTiles* selection = session.document.selection ? &*session.document.selection : nullptr;
    // The source's width and height bound the walk because the callback reads the source at the
    // same canvas coordinates as the layer pixel.
    TileMap result = recolour_canvas_pixels(
        **tiles, selection, src.rect.width, src.rect.height, [&](int32_t x, int32_t y, const Rgba& old) {
            const Rgba& s = src.pixel_at(x, y);
            const Rgb backdrop{old.r, old.g, old.b};
            const Rgb blended = blend_mode_result(mode, backdrop, source_colour(s, p.channel, p.invert));
            // The Transparency channel is the colour itself: its alpha does not mask.
            const float amount = (transparency ? std::max(s.a, 1.f) : s.a) * factor;
            // Moves the old colour towards the blended one by amount. With old 0.2, blended 0.8,
            // source alpha 0.5 and opacity 50 percent, amount is 0.25 and the result 0.35.
            return Rgb{old.r + amount * (blended.r - old.r), old.g + amount * (blended.g - old.g),
                       old.b + amount * (blended.b - old.b)};
        });
    return session.execute(std::make_unique<ReplaceLayerTiles>(*active, std::move(result), "Apply Image"));
}

Status calculations(EditSession& session, const CalculationsParams& p) {
    Result<DenseBuffer> one = read_image_source(session, p.first.source, p.first.source_id);
    if (!one) return one.error();
    Result<DenseBuffer> two = read_image_source(session, p.second.source, p.second.source_id);
    if (!two) return two.error();
    MaskTiles mask = calculation_mask(*one, *two, p);
    // The selection goes through the session's own setter, so the channel list is left alone on
    // this path.
    if (p.to_selection) return session.set_selection(std::move(mask));
    // Works on a copy of the channel list; the step receives the complete new list, not just the
    // added channel. The name's number is the list's size plus one, so with two channels present
    // the new one is "Alpha 3".
    std::vector<AlphaChannel> channels = session.document.channels;
    channels.push_back(AlphaChannel{"Alpha " + std::to_string(channels.size() + 1), std::move(mask)});
    return session.execute(std::make_unique<ChannelsStep>("Calculations", std::move(channels)));
}

}  // namespace orvane
