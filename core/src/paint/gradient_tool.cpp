/*
 * Fills the covered part of the active layer with a gradient, working on a copy of its tiles that
 * replaces them in one undo step at the end. For each covered pixel the position along the drag is
 * computed, clamped and perhaps reversed, then turned into a colour, dithered, rounded for 8-bit
 * documents and blended by the fill mode. Both hash helpers depend on the pixel position alone, so
 * repeating the same drag gives the same pattern.
 */
#include "paint/gradient_tool.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

#include "base/numeric.h"
#include "model/active_raster_layer.h"
#include "model/gradient_record.h"
#include "model/undo_steps_pixels.h"
#include "pixels/blend/pixel_compositing.h"
#include "selection/mask_shapes.h"

namespace orvane {
namespace {

// Noise in [−0.5, 0.5) of one 8-bit level from the pixel position and a channel constant.
float dither_noise(uint32_t k, uint32_t channel) {
    uint32_t h = k ^ channel;
    h = (h ^ (h >> 13)) * 0x5BD1E995u;
    // The shifted part has 17 bits, so n stays below 2^24, which a float holds exactly, and the
    // scaled value stays below 1.
    const uint32_t n = (h & 0xFFFFFFu) ^ (h >> 15);
    return (float(n) * 0x1p-24f - 0.5f) / 255.f;
}

// The threshold Dissolve compares the weight with at a pixel.
float dissolve_threshold(uint32_t ix, uint32_t iy) {
    uint32_t h = (ix * 0x9E3779B1u) ^ (iy * 0x85EBCA77u);
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    // The low 16 bits spread the thresholds over 0 to 1, so a weight of 0.25 passes at roughly a
    // quarter of the positions.
    return float(h & 0xFFFFu) / 65535.f;
}

// The small offset tips values a hair under a half upwards: 0.5 gives 127.501 and becomes 128/255.
float quantised_to_byte(float c) { return std::round(255.f * c + 0.001f) / 255.f; }

}  // namespace

// For a drag from (0, 0) to (10, 0), the point (5, 3) gives 0.5 for Linear and Reflected, about
// 0.58 for Radial, 0.8 for Diamond and 0.086 for Angle. Results can leave 0 to 1, as with -0.5 for
// Linear at (-5, 0), so draw_gradient clamps them.
float gradient_position(const GradientDrag& d, float x, float y) {
    const float dx = d.x1 - d.x0, dy = d.y1 - d.y0;
    // The lower bound keeps a drag of zero length from dividing by zero.
    const float S = std::max(dx * dx + dy * dy, 0.000001f);
    const float px = x - d.x0, py = y - d.y0;
    switch (GradientStyle(d.style)) {
        case GradientStyle::Radial: return std::sqrt(px * px + py * py) / std::sqrt(S);
        case GradientStyle::Angle: {
            constexpr float kTurn = 2.f * std::numbers::pi_v<float>;
            const float a = std::atan2(py, px) - std::atan2(dy, dx);
            float r = std::fmod(a, kTurn);
            if (r < 0.f) r += kTurn;
            const float t = r / kTurn;
            // The last sliver of the turn, about 0.08 degrees, counts as the start, so rounding
            // along the starting ray cannot flip a pixel to the end colour.
            return t >= 0.9997681f ? 0.f : t;
        }
        case GradientStyle::Reflected: return std::fabs(px * dx + py * dy) / S;
        case GradientStyle::Diamond: return std::fabs(px * dx + py * dy) / S + std::fabs(py * dx - px * dy) / S;
        case GradientStyle::Linear:
        default: return (px * dx + py * dy) / S;
    }
}

Status draw_gradient(EditSession& session, const GradientDrag& drag, const Gradient& gradient) {
    auto id = active_raster_layer_id(session);
    ORVANE_TRY(id);
    const Document& doc = session.document;
    const MaskTiles coverage =
        doc.selection ? *doc.selection : mask_from_rect(Rect{0, 0, int32_t(doc.width), int32_t(doc.height)});
    auto tiles = doc.layer_tiles(*id);
    ORVANE_TRY(tiles);
    TileMap out = **tiles;
    // Opacity moves to the nearest 1/255 step: 0.5 becomes 128/255.
    const float q = float(std::lround(std::clamp(100.f * drag.opacity, 0.f, 100.f) * 255.f / 100.f)) / 255.f;
    const bool eight_bit = doc.bit_depth == 8;
    const Rgb fg = session.foreground, bg = session.background;
    // Neighbouring pixels often share a position (a Linear drag along an axis): the last
    // sample is reused for the same t, which gives the very same colour.
    float last_t = std::numeric_limits<float>::quiet_NaN();
    Rgba last_sample{};

    for (const TileCoord& c : coverage.sorted_coords()) {
        const float* cov = coverage.tile(c.tx, c.ty);
        // tile_mut creates a missing tile, so its earlier absence is noted here and the tile is
        // dropped again below if it ends up without content.
        const bool was_absent = !out.has_tile(c.tx, c.ty);
        float* px = out.tile_mut(c.tx, c.ty);
        for (int32_t row = 0; row < kTileSize; ++row) {
            for (int32_t col = 0; col < kTileSize; ++col) {
                const size_t i = size_t(row) * kTileSize + size_t(col);
                float w = cov[i] * q;
                // Written as a negation so that a NaN weight is skipped along with zero.
                if (!(w > 0.f)) continue;
                const float x = float(int64_t(c.tx) * kTileSize + col), y = float(int64_t(c.ty) * kTileSize + row);
                float t = std::clamp(gradient_position(drag, x, y), 0.f, 1.f);
                if (drag.reverse) t = 1.f - t;
                if (!(t == last_t)) {
                    last_sample = gradient_sample(gradient, t, fg, bg, drag.method);
                    last_t = t;
                }
                Rgba g = last_sample;
                const uint32_t ix = uint32_t(to_i32(x)), iy = uint32_t(to_i32(y));
                if (drag.dither) {
                    const uint32_t k = (ix * 0x8DA6B343u) ^ (iy * 0xD8163841u);
                    g.r = std::clamp(g.r + dither_noise(k, 0x9DAA4AC9u), 0.f, 1.f);
                    g.g = std::clamp(g.g + dither_noise(k, 0x68C4FDE8u), 0.f, 1.f);
                    g.b = std::clamp(g.b + dither_noise(k, 0x33DFB107u), 0.f, 1.f);
                }
                w = w * g.a;
                // Rounding follows the dither so that the noise can decide the level: 100.4 with
                // noise of +0.3 becomes 101, and with -0.3 it becomes 100.
                if (eight_bit) {
                    g.r = quantised_to_byte(g.r);
                    g.g = quantised_to_byte(g.g);
                    g.b = quantised_to_byte(g.b);
                }
                float* p = px + i * 4;
                Rgba d{p[0], p[1], p[2], p[3]};
                const Rgba src{g.r, g.g, g.b, w};
                // Clear and Behind are handled before the casts to BlendMode below. Clear lowers
                // alpha and keeps the colour: weight 0.25 takes alpha 0.8 to 0.6.
                if (drag.mode >= kFillClear) {
                    d.a = (1.f - w) * d.a;
                } else if (drag.mode == kFillBehind) {
                    // The roles are swapped: the layer's pixel is blended over the gradient, and
                    // the result is stored.
                    Rgba under = src;
                    blend_pixel_over_unit(under, d, BlendMode::Normal);
                    d = under;
                } else if (BlendMode(drag.mode) == BlendMode::Dissolve) {
                    // Dissolve has no partial result: the pixel turns fully opaque in the gradient
                    // colour or stays as it was.
                    if (w > dissolve_threshold(ix, iy)) d = Rgba{g.r, g.g, g.b, 1.f};
                } else {
                    const BlendMode blend = BlendMode(drag.mode);
                    if (!(eight_bit && blend_pixel_special_fill_exact(d, src, blend)))
                        blend_pixel_over_unit(d, src, blend);
                }
                p[0] = d.r;
                p[1] = d.g;
                p[2] = d.b;
                p[3] = d.a;
            }
        }
        if (was_absent && !color_tile_has_content(px)) out.remove_tile(c.tx, c.ty);
    }
    return session.execute(std::make_unique<ReplaceLayerTiles>(*id, std::move(out), "Gradient"));
}

Status draw_gradient(EditSession& session, float x0, float y0, float x1, float y1, int32_t style, float opacity,
                     bool reverse, const Gradient& gradient, int32_t method, bool dither, FillMode mode) {
    // The fields are filled by position, and the struct has dither before method while the
    // parameters have them the other way round. A field added to the struct must be matched here.
    return draw_gradient(session, GradientDrag{x0, y0, x1, y1, style, opacity, reverse, dither, method, mode},
                         gradient);
}

}  // namespace orvane
