// Shadows and glows: the drop shadows and the outer glow under the layer, the inner
// shadows and the inner glow inside it.
#include <algorithm>
#include <cmath>

#include "composite/effect_renderer.h"
#include "composite/effect_renderer_work.h"

namespace orvane::effects {
namespace {

// The offset, spread, blurred and (with a contour and anti-aliasing) smoothed plane.
EffectPlane shadow_plane(const EffectPlane& source, const Shadow& s) {
    const auto [dx, dy] = effect_offset(s.angle, s.distance);
    EffectPlane p = offset_alpha_plane(source, dx, dy);
    // The size is shared between growing and blurring: size 20 with spread 0.25 grows by 5, then
    // blurs by 15. Growing comes first so that the blur softens the enlarged outline.
    p = grow_alpha_plane(p, s.size * s.spread);
    p = blur_alpha_plane(p, s.size * (1.f - s.spread));
    return smooth_alpha_plane_2x2(std::move(p), s.anti_aliased && s.contour != 0);
}

// Noise may raise or lower the value, and the clamp keeps it in 0 … 1: c = 0.9 with noise 0.2 and
// a hash of 1 ends at 1.
float noisy(float c, float noise, int32_t x, int32_t y) {
    return std::clamp(c + noise * 256.f / 255.f * effect_noise(x, y, kEffectNoiseSeed), 0.f, 1.f);
}

// The strength of a shadow at a pixel whose plane value is v; drop shadows are capped by
// the raw plane so that a contour cannot paint where the plane is empty.
float shadow_strength(const EffectWork& w, const Shadow& s, float v, size_t i, bool drop) {
    float c = contour_value(s.contour, v);
    // The c >= 0 test keeps a NaN or negative value out of the noise, whose clamp could turn a
    // negative one into visible strength.
    if (s.noise > 0.f && c >= 0.f) c = noisy(c, s.noise, w.doc_x(i), w.doc_y(i));
    if (drop) {
        // At v = 0.05 the cap is 0.4, or 0.3 with noise; at v = 0 it is 0. Without noise it stops
        // limiting strengths up to 1 once v reaches 0.125.
        const float cap = v * (s.noise > 0.f ? 6.f : 8.f);
        // False only for NaN, in which case c is left uncapped.
        if (cap == cap) c = std::min(c, cap);
    }
    return c * s.opacity;
}

void draw_drop_shadow(EffectWork& w, const Shadow& s, Pixels& target, bool inside_only) {
    const EffectPlane p = shadow_plane(w.alpha, s);
    paint_pixels(w, target, s.color, s.blend, [&](size_t i, Rgb&) {
        // For the inner buffer the shadow is kept to pixels the layer covers at least partly; the
        // outer buffer takes it everywhere.
        if (inside_only && !(w.alpha.values[i] > 0.f)) return 0.f;
        return shadow_strength(w, s, p.values[i], i, true);
    });
}

// The glow plane of a source: the Precise falloff, or spread then blurred; smoothed with
// a contour and anti-aliasing.
EffectPlane glow_plane(const EffectPlane& source, const Glow& g) {
    EffectPlane p = g.precise ? precise_glow_plane(source, g.spread, g.size)
                              : blur_alpha_plane(grow_alpha_plane(source, g.size * g.spread), g.size * (1.f - g.spread));
    return smooth_alpha_plane_2x2(std::move(p), g.contour != 0 && g.anti_aliased);
}

// Rounded to steps of 1/255 with a floor that keeps the divisor above zero: a range of 0 becomes
// 0.01, then 3/255.
float glow_range(const Glow& g) { return std::round(std::max(g.range, 0.01f) * 255.f) / 255.f; }

// The gradient position of a glow value t, jittered by the document position.
float glow_gradient_position(const Glow& g, float t, size_t i, const EffectWork& w) {
    // The strongest glow takes the start of the gradient and the faintest its end: t = 0.8 reads
    // position 0.2. Jitter moves the position, not the strength, and is clamped back to 0 … 1.
    float p = 1.f - std::clamp(t, 0.f, 1.f);
    if (g.jitter > 0.f) p = std::clamp(p + g.jitter * effect_noise(w.doc_x(i), w.doc_y(i), kGlowJitterSeed), 0.f, 1.f);
    return p;
}

}  // namespace

void draw_drop_shadows(EffectWork& w, const LayerStyle& style) {
    for_each_instance(style.drop_shadow, style.copies.drop_shadow,
                      [&](const Shadow& s) { draw_drop_shadow(w, s, w.outer, false); });
}

void draw_drop_shadows_inside(EffectWork& w, const LayerStyle& style) {
    for_each_instance(style.drop_shadow, style.copies.drop_shadow, [&](const Shadow& s) {
        // Only shadows that do not knock out are drawn a second time, since they must also show
        // through the layer's own area.
        if (!s.knocks_out) draw_drop_shadow(w, s, w.inner, true);
    });
}

// The shadow is cast by the inverted plane, the ground around the shape. It is built on the whole
// rectangle with ground 1, because a cropped plane would lose part of what surrounds the layer.
// Drawing needs w.inverted to be made already.
void draw_inner_shadows(EffectWork& w, const LayerStyle& style) {
    for_each_instance(style.inner_shadow, style.copies.inner_shadow, [&](const Shadow& s) {
        const EffectPlane p =
            w.on_whole_rect(w.inverted, 1.f, [&](const EffectPlane& whole) { return shadow_plane(whole, s); });
        paint_pixels(w, w.inner, s.color, s.blend, [&](size_t i, Rgb&) {
            if (!(w.shape().values[i] > 0.f)) return 0.f;
            // No cap applies here, so a contour may give strength even where the plane is 0.
            return shadow_strength(w, s, p.values[i], i, false);
        });
    });
}

void draw_outer_glow(EffectWork& w, const Glow& g) {
    const EffectPlane p = glow_plane(w.alpha, g);
    const float r = glow_range(g);
    paint_pixels(w, w.outer, g.color, g.blend, [&](size_t i, Rgb& color) {
        const float v = p.values[i];
        // Dividing by the range makes the glow reach full value sooner: with r = 0.5, a plane
        // value of 0.25 gives 0.5 and anything from 0.5 up gives 1, before the contour.
        const float t = contour_value(g.contour, std::min(v / r, 1.f));
        float value = t;
        if (g.gradient) {
            const Rgba c = gradient_sample(w, *g.gradient, glow_gradient_position(g, t, i, w));
            color = {c.r, c.g, c.b};
            // With a gradient, its alpha replaces the glow value and is capped before the noise as
            // well as after it. For v = 0.05 and an opaque colour, the value entering the noise is
            // 0.4 and the result is then held to 0.3.
            const float cap = v * 8.f;
            value = cap == cap ? std::min(c.a, cap) : c.a;
        }
        float k = 8.f;
        if (g.noise > 0.f) {
            if (value >= 0.f) value = std::clamp(value + g.noise * 256.f / 255.f *
                                                             effect_noise(w.doc_x(i), w.doc_y(i), kEffectNoiseSeed),
                                                 0.f, 1.f);
            k = 6.f;
        }
        // Repeated after the noise, which could otherwise put specks where the plane is empty.
        const float cap = v * k;
        return (cap == cap ? std::min(value, cap) : value) * g.opacity;
    });
}

// Uses the inverted plane on the whole rectangle as the inner shadows do, but paints into
// w.interior, which may be the group, so that pointer must be set first.
void draw_inner_glow(EffectWork& w, const Glow& g) {
    const EffectPlane p =
        w.on_whole_rect(w.inverted, 1.f, [&](const EffectPlane& whole) { return glow_plane(whole, g); });
    const float r = glow_range(g);
    Pixels& target = *w.interior;
    paint_pixels(w, target, g.color, g.blend, [&](size_t i, Rgb& color) {
        if (!(w.shape().values[i] > 0.f)) return 0.f;
        const float edge = std::min(p.values[i] / r, 1.f);
        // The plane is strongest near the layer's edge, so a centre glow takes the complement:
        // edge = 0.2 becomes 0.8.
        const float t = contour_value(g.contour, g.center ? 1.f - edge : edge);
        float value = t;
        if (g.gradient) {
            const Rgba c = gradient_sample(w, *g.gradient, glow_gradient_position(g, t, i, w));
            color = {c.r, c.g, c.b};
            value = c.a;
        }
        // Noise is added only from 0.03 up, so nearly empty pixels get no specks; with no cap
        // afterwards, this threshold is what holds them back.
        if (value >= 0.03f && g.noise > 0.f)
            value = std::clamp(
                value + g.noise * 256.f / 255.f * effect_noise(w.doc_x(i), w.doc_y(i), kEffectNoiseSeed), 0.f, 1.f);
        return value * g.opacity;
    });
}

}  // namespace orvane::effects
