/*
 * Both tools keep their carried colour in the stroke between calls, so dabs must arrive in stroke
 * order. Smudging reads and writes the layer itself and moves its square of colour from one call
 * to the next. The mixer update writes no pixels: it changes the reservoir and the paint and hands
 * back a deposit.
 */
#include "paint/smudge_mixer_dabs.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "base/numeric.h"
#include "paint/brush_stroke.h"
#include "paint/source_dabs.h"
#include "pixels/blend/pixel_compositing.h"
#include "pixels/blur/blur_dense_buffer.h"

namespace orvane {
namespace {

int32_t floor_i32(float v) { return saturate_cast<int32_t>(std::floor(double(v))); }

// The layer as earlier dabs of the stroke left it; where it is empty and the stroke
// samples more than the layer, the stroke's sampling source.
Rgba live_read(const BrushStroke& s, const TileMap* layer, int32_t x, int32_t y) {
    Rgba p = layer ? layer->read_pixel(x, y) : Rgba{};
    if (s.params.sample_mode != 0 && !(p.a > 0.f)) p = s.source_tiles.read_pixel(x, y);
    return p;
}

}  // namespace

Result<Rect> stamp_smudge_dab(BrushStroke& s, Document& doc, const Dab& dab, const Rect& box) {
    const float R = dab.size / 2.f;
    const float Rh = R * std::clamp(s.params.hardness, 0.f, 1.f);
    // A radius of 10 gives n 10, half 11 and side 23. The extra pixel on each side covers the soft
    // rim and the fraction lost by flooring the centre.
    const int64_t n = saturate_cast<int32_t>(std::ceil(double(R)));
    const int64_t side = 2 * n + 3;
    if (side < 1 || !dense_buffer_floats(Rect{0, 0, int32_t(std::min<int64_t>(side, std::numeric_limits<int32_t>::max())),
                                              int32_t(std::min<int64_t>(side, std::numeric_limits<int32_t>::max()))},
                                         4))
        return CoreError::message("the area is too large to process");
    const int32_t fx = floor_i32(dab.x), fy = floor_i32(dab.y);
    const int64_t half = n + 1;

    const Layer* found = doc.find_layer(s.layer_id);
    const TileMap* layer = found ? found->tiles() : nullptr;

    std::vector<Rgba> buffer;
    // The carried square is reused when its size still fits; a dab of another size starts with a
    // fresh pickup. It is moved out and the stroke's copy reset at once, so an early return cannot
    // leave an outdated square behind.
    if (s.smudge_buffer && s.smudge_buffer->size() == size_t(side * side)) buffer = std::move(*s.smudge_buffer);
    s.smudge_buffer.reset();
    if (buffer.empty()) {
        buffer.resize(size_t(side * side));
        size_t at = 0;
        // Without finger painting the cells start as the canvas under this very dab, so the first
        // dab mixes pixels with themselves and dragging shows from the second on.
        for (int64_t v = -half; v <= half; ++v)
            for (int64_t u = -half; u <= half; ++u, ++at)
                buffer[at] = s.params.finger_painting
                                 ? Rgba{dab.color[0], dab.color[1], dab.color[2], 1.f}
                                 : live_read(s, layer, saturate_cast<int32_t>(double(fx + u)),
                                             saturate_cast<int32_t>(double(fy + v)));
    }

    const float len = std::hypot(s.step_vector[0], s.step_vector[1]);
    // The exponent makes the smear depend on distance travelled and not on dab count: with R 10
    // and flow 0.8, one step of 2 pixels gives 0.8, and two steps of 1 give about 0.894 each,
    // again 0.8 together.
    const float r = std::pow(std::clamp(dab.flow, 0.f, 1.f), std::max(len, 0.25f) / std::max(0.2f * R, 0.5f));

    TileMap* out = nullptr;
    // Starting values no tile index can equal, so the first written pixel always records its tile.
    int64_t last_tile_x = std::numeric_limits<int64_t>::min(), last_tile_y = std::numeric_limits<int64_t>::min();
    for (int64_t v = -half; v <= half; ++v) {
        const int64_t y = int64_t(fy) + v;
        if (y < box.y || y >= box.bottom()) continue;
        for (int64_t u = -half; u <= half; ++u) {
            const int64_t x = int64_t(fx) + u;
            if (x < box.x || x >= box.right()) continue;
            const int32_t xi = int32_t(x), yi = int32_t(y);
            const float d = std::hypot(float(xi) + 0.5f - dab.x, float(yi) + 0.5f - dab.y);
            // Coverage falls from 1 to 0 over one pixel around the rim and is 0.5 at distance R.
            float c = std::clamp(R - d + 0.5f, 0.f, 1.f);
            if (!(c > 0.f)) continue;
            // The first condition prevents a division by zero at full hardness. With R 10 and
            // hardness 0.5, a pixel at distance 7.5 has t = 0.5 and is halved.
            if (Rh < R && d > Rh) {
                const float t = std::clamp((d - Rh) / (R - Rh), 0.f, 1.f);
                c *= 1.f - t * t * (3.f - 2.f * t);
            }
            c = std::min(c, 1.f);
            const float sel = s.selection ? s.selection->read_value(xi, yi) : 1.f;
            // Once the layer has been taken for writing, reads go through that map as well, so
            // they see the current pixels.
            const Rgba L = live_read(s, out ? out : layer, xi, yi);
            Rgba& B = buffer[size_t((v + half) * side + (u + half))];
            Rgba result = mix_toward(L, B, r * c * sel);
            if (s.params.blend_mode != BlendMode::Normal) {
                Rgba base = L;
                blend_pixel_over_unit(base, result, s.params.blend_mode);
                result = base;
            }
            // Uses L as read before the write below. At r = 0.8 an opaque cell keeps 80 % of its
            // carried colour and takes 20 % from the canvas, whatever the coverage.
            B = mix_toward(L, B, r);  // picks the canvas up, also outside the selection
            if (!(c * sel > 0.f)) continue;
            // Taken at the first pixel that really changes, so a dab wholly outside the selection
            // never asks for write access.
            if (!out) {
                auto tiles = doc.layer_tiles_mut(s.layer_id);
                ORVANE_TRY(tiles);  // the carried square is dropped with the error
                out = *tiles;
            }
            if (tile_of(xi) != last_tile_x || tile_of(yi) != last_tile_y) {
                last_tile_x = tile_of(xi), last_tile_y = tile_of(yi);
                // Has to run before the write, while the tile still holds its earlier pixels.
                remember_start_tile(s.snapshots, *out, tile_of(xi), tile_of(yi));
            }
            out->write_pixel(xi, yi, result);
        }
    }
    s.smudge_buffer = std::move(buffer);
    return box;
}

MixerDeposit update_mixer_for_dab(BrushStroke& s, const Dab& dab) {
    const float wet = std::clamp(s.params.mixer_wet, 0.f, 1.f);
    const float load = std::max(s.params.mixer_load, 0.01f);
    const Rgba P = s.source_tiles.read_pixel(floor_i32(dab.x), floor_i32(dab.y));
    // The first dab of a stroke fills the reservoir with the colour under its centre.
    std::array<float, 3> Q = s.mixer_reservoir.value_or(std::array<float, 3>{P.r, P.g, P.b});
    const std::array<float, 3> K{s.paint_color[0], s.paint_color[1], s.paint_color[2]};
    const float D = s.paint_color[3];
    if (P.a > 0.f) {
        // At wet 1 the reservoir moves 15 % towards the canvas per dab and the paint 5 %; at wet 0
        // the reservoir is replaced outright and the paint stays clean.
        const float pick = 1.f - 0.85f * wet, drift = 0.05f * wet;
        const float p[3] = {P.r, P.g, P.b};
        for (size_t c = 0; c < 3; ++c) {
            Q[c] += pick * (p[c] - Q[c]);
            s.paint_color[c] = K[c] + drift * (p[c] - K[c]);
        }
    }
    s.mixer_reservoir = Q;
    // With flow 1 and load 0.5 a dab uses 0.004, so full paint lasts about 250 dabs; the 0.01
    // floor on load avoids dividing by zero.
    s.paint_color[3] = std::max(0.f, D - 0.002f * dab.flow / load);
    const float m = wet > 0.f ? std::clamp(s.params.mixer_mix, 0.f, 1.f) : 0.f;
    MixerDeposit out;
    // Mixes the reservoir as just updated with the paint colour and amount from before this dab: D
    // 1 and m 0.25 give 75 % paint. When dry, m is 0 and a full load deposits pure paint.
    for (size_t c = 0; c < 3; ++c) out.color[c] = Q[c] + D * (1.f - m) * (K[c] - Q[c]);
    // Wetness keeps an empty brush smearing: D 0 and wet 0.4 give 0.4, while a dry empty brush
    // deposits nothing.
    out.factor = D + wet * (1.f - D);
    return out;
}

}  // namespace orvane
