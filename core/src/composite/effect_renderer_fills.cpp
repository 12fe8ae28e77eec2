// The effects that paint the layer's surface: pattern, gradient and colour overlays,
// satin, strokes and the bevel's highlight and shadow.
#include <algorithm>
#include <cmath>

#include "composite/effect_renderer.h"
#include "composite/effect_renderer_work.h"
#include "pixels/blend/blend_rows_kernel.h"
#include "pixels/blend/pixel_compositing.h"
#include "base/parallel.h"

namespace orvane::effects {
namespace {

// INT32_MIN has no positive counterpart, so plain negation would overflow; it becomes INT32_MAX,
// the nearest value that fits.
int32_t negated(int32_t v) { return v == INT32_MIN ? INT32_MAX : -v; }

// Clamping comes before the flip so that reversed positions also stay in 0 … 1: t = 1.3 gives 1,
// or 0 when reversed.
float gradient_t(float t, bool reverse) {
    t = std::clamp(t, 0.f, 1.f);
    return reverse ? 1.f - t : t;
}

}  // namespace

// Paints nothing when no sampler can be made for the pattern. The Rgb{} passed on is only a
// placeholder, as each pixel with some strength sets its own colour.
void draw_pattern_overlay(EffectWork& w, const PatternOverlay& overlay) {
    const std::optional<PatternSampler> sampler = pattern_sampler(overlay.pattern, overlay.scale, w.eight_bit);
    if (!sampler) return;
    Pixels& target = *w.interior;
    paint_pixels(w, target, Rgb{}, overlay.blend, [&](size_t i, Rgb& color) {
        // Written as a negated comparison so that a NaN coverage also counts as outside the shape.
        if (!(w.shape().values[i] > 0.f)) return 0.f;
        // Sampling by document position keeps the pattern in place whichever part of the composite
        // is being filled.
        const Rgba c = sampler->sample(w.doc_x(i), w.doc_y(i));
        color = {c.r, c.g, c.b};
        // The sample's alpha goes into the strength, because the row painter needs colours whose
        // alpha is 1.
        return c.a * overlay.opacity;
    });
}

void draw_gradient_overlays(EffectWork& w, const LayerStyle& style) {
    if (!style.gradient_overlay && style.copies.gradient_overlay.empty()) return;
    // The box reads the thread's document rectangle: work it out here, not in a task.
    const GradientBox box =
        gradient_overlay_box(w.width, w.height, w.shape(), w.transparency_shapes, *w.tiles, w.full_x0, w.full_y0);
    Pixels& target = *w.interior;
    for_each_instance(style.gradient_overlay, style.copies.gradient_overlay, [&](const GradientOverlay& g) {
        // The box is shared by the instances, while angle and scale differ for each. Positions are
        // taken with full_col and full_row, so the gradient does not shift when the planes cover
        // only part of the whole working rectangle.
        const GradientGeometry geometry(box, g.angle, g.scale);
        paint_pixels(w, target, Rgb{}, g.blend, [&](size_t i, Rgb& color) {
            if (!(w.shape().values[i] > 0.f)) return 0.f;
            const float t = gradient_t(geometry.position(w.full_col(i), w.full_row(i), g.style), g.reverse);
            const Rgba c = gradient_sample(w, g, t);
            color = {c.r, c.g, c.b};
            return c.a * g.opacity;
        });
    });
}

// The strength is flat inside the shape: a pixel with coverage 0.2 gets the same o.opacity as one
// with coverage 1.
void draw_color_overlays(EffectWork& w, const LayerStyle& style) {
    Pixels& target = *w.interior;
    for_each_instance(style.color_overlay, style.copies.color_overlay, [&](const Overlay& o) {
        // Skips a whole pass over the pixels that would change nothing; a NaN opacity is skipped
        // too.
        if (!(o.opacity > 0.f)) return;
        paint_pixels(w, target, o.color, o.blend,
                     [&](size_t i, Rgb&) { return w.shape().values[i] > 0.f ? o.opacity : 0.f; });
    });
}

// Satin is the difference between two blurred copies of the shape, shifted by the same offset in
// opposite directions. With contour 0 and plane values 0.9 and 0.3 the strength is 0.6 before
// opacity, or 0.4 when inverted.
void draw_satin(EffectWork& w, const Satin& satin) {
    const auto [dx, dy] = effect_offset(satin.angle, satin.distance);
    // Contour 0 passes values through unchanged, so smoothing is done only when another contour
    // reshapes them.
    const bool smooth = satin.anti_aliased && satin.contour != 0;
    const EffectPlane pa =
        smooth_alpha_plane_2x2(blur_alpha_plane(offset_alpha_plane(w.shape(), dx, dy), satin.size), smooth);
    const EffectPlane pb = smooth_alpha_plane_2x2(
        blur_alpha_plane(offset_alpha_plane(w.shape(), negated(dx), negated(dy)), satin.size), smooth);
    Pixels& target = *w.interior;
    paint_pixels(w, target, satin.color, satin.blend, [&](size_t i, Rgb&) {
        if (!(w.shape().values[i] > 0.f)) return 0.f;
        // Without transparency shapes the difference is taken as 0 everywhere, so only an inverted
        // satin paints, and then at its full opacity.
        float v = w.transparency_shapes
                      ? std::abs(contour_value(satin.contour, pa.values[i]) - contour_value(satin.contour, pb.values[i]))
                      : 0.f;
        if (satin.invert) v = 1.f - v;
        return std::clamp(v, 0.f, 1.f) * satin.opacity;
    });
}

// Both distance planes and the gradient box are worked out once and shared by all the strokes;
// each stroke then turns distances into coverage with its own widths. w.inverted must have been
// made before this call.
void draw_strokes(EffectWork& w, const LayerStyle& style) {
    if (!style.stroke && style.copies.stroke.empty()) return;
    EffectPlane distances[2];
    parallel_for_index(2, [&](size_t k) {
        // The inverted plane comes with the number of pixels it leaves out, since those hold 1
        // there and not 0 as they do in the alpha plane.
        distances[k] = k == 0 ? coverage_distance_plane(w.alpha) : coverage_distance_plane(w.inverted, w.left_out());
    });
    const EffectPlane& d_out = distances[0];
    const EffectPlane& d_in = distances[1];
    const GradientBox base_box =
        gradient_overlay_box(w.width, w.height, w.shape(), w.transparency_shapes, *w.tiles, w.full_x0, w.full_y0);

    for_each_instance(style.stroke, style.copies.stroke, [&](const Stroke& s) {
        // wo and wi are the widths outside and inside the edge. Position 1 puts the whole size
        // inside, 2 splits it, and other values keep it outside: size 6 at position 2 gives 3 and
        // 3.
        float wo = s.size, wi = 0.f;
        if (s.position == 1) {
            wo = 0.f;
            wi = s.size;
        } else if (s.position == 2) {
            wo = s.size / 2.f;
            wi = s.size / 2.f;
        }
        // Stays null unless the fill is 1 and a gradient is present. The pattern below follows the
        // same rule for fill 2, so a stroke lacking its gradient or pattern falls back to s.color.
        const GradientOverlay* gradient = s.fill == 1 && s.gradient ? &*s.gradient : nullptr;
        std::optional<GradientGeometry> geometry;
        if (gradient) {
            // The box grows by the stroke's reach beyond the edge, so the gradient also spans the
            // part outside the layer: size 6 adds 6 on each side when outside, 3 when centred and
            // 0 when inside.
            const float e = s.position == 1 ? 0.f : (s.position == 2 ? s.size * 0.5f : s.size);
            const GradientBox grown{base_box.x0 - e, base_box.y0 - e, base_box.x1 + e, base_box.y1 + e};
            geometry.emplace(grown, gradient->angle, gradient->scale);
        }
        std::optional<PatternSampler> pattern;
        if (s.fill == 2 && s.pattern) pattern = pattern_sampler(s.pattern->pattern, s.pattern->scale, w.eight_bit);
        // The length gradient style 5 is spread over. For widths 3 and 3 it is 8: going inwards,
        // outside distances 3, 2, 1 give 1/8, 2/8, 3/8, and inside distances 1, 2, 3 carry on with
        // 4/8, 5/8, 6/8.
        const float burst = wi + wo + 1.f + (wo > 0.f && wi > 0.f ? 1.f : 0.f);

        // A row at a time: the backdrop with the stroke's colour over it, then that mixed
        // into the outer and inner buffers by the stroke's coverage outside and inside.
        for_each_plane_row(w.height, [&](size_t row) {
            // Kept per thread to avoid allocating for each row. Resizing does not clear old
            // values, so every entry that is read later must be written again for this row.
            thread_local std::vector<float> outside, inside, alphas;
            thread_local std::vector<Rgba> colours, stroked;
            const size_t width = w.width, first = row * width;
            outside.resize(width);
            inside.resize(width);
            size_t lo = width, hi = 0;
            for (size_t c = 0; c < width; ++c) {
                const size_t i = first + c;
                // Full coverage up to the width, then a ramp one pixel long: with wo = 3, distance
                // 3 gives 1, 3.5 gives 0.5 and 4 gives 0.
                outside[c] = wo > 0.f ? std::clamp(wo - d_out.values[i] + 1.f, 0.f, 1.f) : 0.f;
                inside[c] = wi > 0.f ? std::clamp(wi - d_in.values[i] + 1.f, 0.f, 1.f) : 0.f;
                if (outside[c] > 0.f || inside[c] > 0.f) {
                    lo = std::min(lo, c);
                    hi = c + 1;
                }
            }
            // lo is still width and hi still 0 when no pixel of the row is covered.
            if (lo >= hi) return;
            const size_t n = hi - lo;
            alphas.resize(n);
            colours.resize(n);
            stroked.resize(n);
            for (size_t c = lo; c < hi; ++c) {
                const size_t i = first + c;
                Rgba color{s.color.r, s.color.g, s.color.b, 1.f};
                if (!(outside[c] > 0.f) && !(inside[c] > 0.f)) {
                    // Not mixed in: any colour will do.
                } else if (pattern) {
                    color = pattern->sample(w.doc_x(i), w.doc_y(i));
                } else if (gradient) {
                    float t = 0.f;
                    // Style 5 follows the distance from the layer's edge and needs no geometry.
                    // The others go through position(), which takes modes 0 … 4, hence the cap.
                    if (gradient->style == 5)
                        t = d_out.values[i] > 0.f ? (wo - d_out.values[i] + 1.f) / burst
                                                  : (d_in.values[i] + wo) / burst;
                    else
                        t = geometry->position(w.full_col(i), w.full_row(i), std::min<uint8_t>(gradient->style, 4));
                    color = gradient_sample(w, *gradient, gradient_t(t, gradient->reverse));
                }
                // The colour's alpha is split off into its own row and replaced by 1, so that it
                // counts once, as part of the kernel's opacity.
                alphas[c - lo] = color.a;
                colours[c - lo] = Rgba{color.r, color.g, color.b, 1.f};
            }
            // The row kernel's opacity alphas[i] · s.opacity is blend_pixel_over's color.a · s.opacity.
            for (size_t c = lo; c < hi; ++c) stroked[c - lo] = w.backdrop(first + c);
            // The blend starts from the backdrop and not from the outer or inner buffer, so at
            // coverage 1 the stroke replaces what earlier effects left there.
            blend_row_over_kernel(&stroked[0].r, &colours[0].r, alphas.data(), n, s.blend, s.opacity);
            if (wo > 0.f)
                mix_pixel_row_kernel(&w.outer[first + lo].r, &w.outer[first + lo].r, &stroked[0].r, &outside[lo], 1.f,
                                     n);
            if (wi > 0.f)
                mix_pixel_row_kernel(&w.inner[first + lo].r, &w.inner[first + lo].r, &stroked[0].r, &inside[lo], 1.f,
                                     n);
        });
    });
}

// Style 0 paints only the inner buffer, 1 only the outer, 2 and 3 both; higher values paint
// nothing.
void paint_bevel(EffectWork& w, const Bevel& bevel, const BevelLighting& l1, const BevelLighting* l2) {
    if (bevel.style > 3) return;
    const bool inner = bevel.style != 1;
    const bool outer = bevel.style != 0;
    // The outer side uses the second lighting when there is one and shares l1 otherwise.
    const BevelLighting& out_light = l2 ? *l2 : l1;
    // Per pixel the highlight goes first, then the shadow; the inner and outer buffers are
    // apart, so each is painted on its own.
    if (inner) {
        // Gated by the alpha plane rather than shape(), so empty pixels stay unpainted even
        // without transparency shapes. The outer passes have no such gate.
        paint_pixels(w, w.inner, bevel.highlight_color, bevel.highlight_blend, [&](size_t i, Rgb&) {
            return w.alpha.values[i] > 0.f ? l1.highlight_amount.values[i] * bevel.highlight : 0.f;
        });
        paint_pixels(w, w.inner, bevel.shadow_color, bevel.shadow_blend, [&](size_t i, Rgb&) {
            return w.alpha.values[i] > 0.f ? l1.shadow_amount.values[i] * bevel.shadow : 0.f;
        });
    }
    if (outer) {
        paint_pixels(w, w.outer, bevel.highlight_color, bevel.highlight_blend,
                     [&](size_t i, Rgb&) { return out_light.highlight_amount.values[i] * bevel.highlight; });
        paint_pixels(w, w.outer, bevel.shadow_color, bevel.shadow_blend,
                     [&](size_t i, Rgb&) { return out_light.shadow_amount.values[i] * bevel.shadow; });
    }
}

}  // namespace orvane::effects
