/*
 * Blurs or sharpens the pixels under one dab by moving each towards, or away from, the
 * alpha-weighted mean of itself and its four neighbours. The area is first copied into a buffer;
 * the kernel reads only that copy while results go to the layer, so pixels written earlier in the
 * same dab do not influence later ones. Each tile is remembered before it is written.
 */
#include "paint/blur_sharpen_dabs.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "paint/brush_stroke.h"
#include "pixels/blend/pixel_compositing.h"
#include "pixels/blur/blur_dense_buffer.h"

namespace orvane {

Result<Rect> stamp_blur_sharpen_dab(BrushStroke& s, Document& doc, const Dab& dab, const Rect& box) {
    auto found = doc.layer_tiles(s.layer_id);
    ORVANE_TRY(found);
    if (box.empty()) return box;
    // The margin gives pixels on the box's edge their neighbours; without it at(i - 1, j) would
    // index outside the buffer.
    const Rect wide{box.x - 1, box.y - 1, box.width + 2, box.height + 2};
    if (!dense_buffer_floats(wide, 4)) return CoreError::message("the area is too large to process");

    // The layer before this dab, one pixel around the box included.
    const TileMap& layer = **found;
    std::vector<Rgba> buf(size_t(wide.width) * size_t(wide.height));
    for (int32_t y = 0; y < wide.height; ++y)
        for (int32_t x = 0; x < wide.width; ++x) {
            Rgba p = layer.read_pixel(wide.x + x, wide.y + y);
            // In the other sample modes a fully transparent pixel takes its value from
            // source_tiles, both as centre and as neighbour.
            if (s.params.sample_mode != 0 && !(p.a > 0.f)) p = s.source_tiles.read_pixel(wide.x + x, wide.y + y);
            buf[size_t(y) * size_t(wide.width) + size_t(x)] = p;
        }
    auto at = [&](int32_t i, int32_t j) -> const Rgba& {
        return buf[size_t(j - wide.y) * size_t(wide.width) + size_t(i - wide.x)];
    };

    const bool sharpen = s.params.kind == BrushToolKind::Sharpen;
    // Full opacity and flow give k = 0.5.
    const float k = std::clamp(dab.opacity * dab.flow, 0.f, 1.f) / 2.f;
    const float R = dab.size / 2.f;
    const float Rh = R * std::clamp(s.params.hardness, 0.f, 1.f);
    for (int32_t j = box.y; j < box.bottom(); ++j) {
        for (int32_t i = box.x; i < box.right(); ++i) {
            const float d = std::hypot(float(i) + 0.5f - dab.x, float(j) + 0.5f - dab.y);
            // A rim one pixel wide: with R = 5, coverage is 0.5 at d = 5 and 0 from d = 5.5.
            float c = std::clamp(R - d + 0.5f, 0.f, 1.f);
            if (!(c > 0.f)) continue;
            if (Rh < R && d > Rh) {
                const float t = std::clamp((d - Rh) / (R - Rh), 0.f, 1.f);
                // Smoothstep from 1 at Rh down to 0 at R; halfway, t = 0.5 halves the coverage.
                c *= 1.f - t * t * (3.f - 2.f * t);
            }
            c = std::min(c, 1.f);
            const float sel = s.selection ? s.selection->read_value(i, j) : 1.f;
            const float t = c * sel * k;
            if (!(t > 0.f)) continue;
            const Rgba& P = at(i, j);
            // Skipping empty centres also keeps wsum above zero for the division below.
            if (!(P.a > 0.f)) continue;
            const Rgba* n[4] = {&at(i - 1, j), &at(i + 1, j), &at(i, j - 1), &at(i, j + 1)};
            // The centre counts four times, each neighbour once, all times alpha, so transparent
            // neighbours add no colour.
            float wsum = 4.f * P.a;
            float M[3] = {4.f * P.a * P.r, 4.f * P.a * P.g, 4.f * P.a * P.b};
            for (const Rgba* q : n) {
                M[0] += q->a * q->r, M[1] += q->a * q->g, M[2] += q->a * q->b;
                wsum += q->a;
            }
            const float pc[3] = {P.r, P.g, P.b};
            float out[3];
            for (int ch = 0; ch < 3; ++ch) {
                // A centre of 1 among opaque neighbours of 0 has the mean 4 / 8 = 0.5. At t = 0.5
                // blur yields 0.75; sharpen aims at 1.4, limited below.
                const float mean = M[ch] / wsum;
                if (!sharpen) {
                    out[ch] = pc[ch] + t * (mean - pc[ch]);
                    continue;
                }
                float target = pc[ch] + 0.8f * (pc[ch] - mean);
                if (s.params.protect_tones) {
                    float lo = pc[ch], hi = pc[ch];
                    for (const Rgba* q : n) {
                        const float v = ch == 0 ? q->r : ch == 1 ? q->g : q->b;
                        lo = std::fmin(lo, v), hi = std::fmax(hi, v);
                    }
                    // Staying between the darkest and brightest of the five pixels prevents
                    // overshoot at edges.
                    target = std::clamp(target, lo, hi);
                } else {
                    target = std::clamp(target, 0.f, 1.f);
                }
                out[ch] = pc[ch] + t * (target - pc[ch]);
            }
            Rgba result{out[0], out[1], out[2], P.a};
            if (s.params.blend_mode != BlendMode::Normal) {
                Rgba base = P;
                blend_pixel_over_unit(base, result, s.params.blend_mode);
                result = base;
            }
            auto tiles = doc.layer_tiles_mut(s.layer_id);
            ORVANE_TRY(tiles);
            // Has to come before write_pixel(), or the snapshot would hold the changed tile.
            remember_start_tile(s.snapshots, **tiles, tile_of(i), tile_of(j));
            (*tiles)->write_pixel(i, j, result);
        }
    }
    return box;
}

}  // namespace orvane
