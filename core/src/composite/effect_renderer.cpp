// The renderer's frame: style copy, working rectangle, content, backdrop, the order of
// the effect families, the content's blending and the final merge.
#include "composite/effect_renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "composite/composite_context.h"
#include "composite/contours.h"
#include "composite/effect_region.h"
#include "composite/effect_renderer_work.h"
#include "pixels/blend/blend_rows_kernel.h"
#include "pixels/blend/pixel_compositing.h"
#include "composite/raster_layer_compositor.h"
#include "base/numeric.h"

namespace orvane {
// The row kernels get the address of the first pixel's r and walk the row from there, which allows
// no padding between pixels.
static_assert(sizeof(Rgba) == 4 * sizeof(float), "rows of pixels are rows of interleaved floats");
namespace effects {

void paint(Rgba& dst, const Rgb& color, BlendMode mode, float strength) {
    if (!(strength > 0.f)) return;
    blend_pixel_over(dst, Rgba{color.r, color.g, color.b, 1.f}, mode, std::min(strength, 1.f));
}

// paint's strength s is min(s, 1) at source alpha 1: the row kernel's opacity s · 1 clamped
// to 0 … 1 is the same weight, and NaN or s ≤ 0 leaves the pixel alone in both.
void paint_row(Rgba* dst, const Rgba* colour, const float* strength, size_t count, BlendMode mode) {
    blend_row_over_kernel(&dst[0].r, &colour[0].r, strength, count, mode, 1.f);
}

// Moves p towards x by w, weighting each colour by its alpha so that a transparent pixel lends no
// colour. With w = 0.5, an opaque p of channel 0 and an x of channel 1 at alpha 0.5 give alpha
// 0.75 and channel 0.25 / 0.75 ≈ 0.33. A zero or NaN alpha returns the default pixel instead of
// dividing.
Rgba mix_pixels(const Rgba& p, const Rgba& x, float w) {
    const float a = w * x.a + (1.f - w) * p.a;
    if (!(a > 0.f)) return {};
    auto channel = [&](float xc, float pc) { return (w * x.a * xc + (1.f - w) * p.a * pc) / a; };
    return {channel(x.r, p.r), channel(x.g, p.g), channel(x.b, p.b), a};
}

float contour_value(uint8_t contour, float v) { return contour == 0 ? v : contour_table_lookup(contour, v); }

Rgba gradient_sample(const EffectWork& w, const GradientOverlay& g, float t) {
    Rgba c = sample_style_gradient(g, t);
    // Only the colour goes onto the 1/255 grid (0.5 becomes 128/255); the opacity keeps its full
    // precision.
    if (w.eight_bit) {
        c.r = std::round(c.r * 255.f) / 255.f;
        c.g = std::round(c.g * 255.f) / 255.f;
        c.b = std::round(c.b * 255.f) / 255.f;
    }
    return c;
}

Rgba PatternSampler::sample(int32_t x, int32_t y) const {
    const float u = float(x) / scaled.factor, v = float(y) / scaled.factor;
    // floor rather than truncation keeps the fractions at or above 0 left of and above the origin:
    // x = −1 at factor 2 gives u = −0.5, pixel −1 and fx = 0.5.
    const float fu = std::floor(u), fv = std::floor(v);
    const int32_t px = to_i32(fu), py = to_i32(fv);
    // Adding 1 to INT32_MAX would be signed overflow, so the neighbour repeats the pixel there.
    const int32_t px1 = px == INT32_MAX ? px : px + 1, py1 = py == INT32_MAX ? py : py + 1;
    const float fx = u - fu, fy = v - fv;
    const Rgba p00 = pattern_pixel_wrapped(scaled.pattern, width, height, px, py);
    const Rgba p10 = pattern_pixel_wrapped(scaled.pattern, width, height, px1, py);
    const Rgba p01 = pattern_pixel_wrapped(scaled.pattern, width, height, px, py1);
    const Rgba p11 = pattern_pixel_wrapped(scaled.pattern, width, height, px1, py1);
    auto lerp2 = [&](float a, float b, float c, float d) {
        const float top = a + (b - a) * fx;
        const float bottom = c + (d - c) * fx;
        return top + (bottom - top) * fy;
    };
    return {lerp2(p00.r, p10.r, p01.r, p11.r), lerp2(p00.g, p10.g, p01.g, p11.g), lerp2(p00.b, p10.b, p01.b, p11.b),
            lerp2(p00.a, p10.a, p01.a, p11.a)};
}

std::optional<PatternSampler> pattern_sampler(const std::string& name, float scale, bool eight_bit) {
    std::optional<Pattern> found = find_library_pattern(name);
    if (!found) return std::nullopt;
    PatternSampler s;
    // The size is that of the library pattern, not of the scaled copy, and at least 1 so that no
    // zero size reaches the wrapping lookup.
    s.width = std::max<uint32_t>(found->width, 1);
    s.height = std::max<uint32_t>(found->height, 1);
    s.scaled = scale_pattern(*found, scale, eight_bit);
    return s;
}

GradientGeometry::GradientGeometry(const GradientBox& box, float angle, float scale) {
    const float a = angle * 0.017453292f;
    c = std::cos(a);
    s = std::sin(a);
    // The line through the box's centre at the given angle leaves the box at its sides or at its
    // top and bottom, whichever comes first; length is half that line times the scale. A 200 × 100
    // box gives 100 at 0°, 50 at 90° and about 70.7 at 45°. The small floors cover an axis
    // parallel to a side, and the final minimum of 1 protects the divisions in position().
    const float across = std::abs(box.x1 - box.x0) / std::max(std::abs(c), 0.000001f);
    const float down = std::abs(box.y1 - box.y0) / std::max(std::abs(s), 0.000001f);
    length = std::max(std::min(across, down) * 0.5f * std::max(scale, 0.1f), 1.f);
    cx = (box.x0 + box.x1) / 2.f;
    cy = (box.y0 + box.y1) / 2.f;
}

// Rows grow downwards, so subtracting s × ry makes positive angles turn upwards. In the default
// mode u runs from −1 to 1 along the line and is mapped to 0 … 1: with length 100 and centre 100
// at 0°, column 0 gives 0 and column 150 gives 0.75.
float GradientGeometry::position(size_t col, size_t row, uint8_t mode) const {
    const float rx = float(col) - cx, ry = float(row) - cy;
    const float u = (c * rx - s * ry) / length;
    switch (mode) {
        case 1: return std::sqrt(rx * rx + ry * ry) / length;
        case 2: {
            // The angle from the gradient's axis in turns, −s because rows grow downwards. It may
            // be negative, so a quarter turn back, −0.25, becomes 0.75.
            const float f = (std::atan2(ry, rx) - std::atan2(-s, c)) / 6.2831855f;
            float t = f - std::trunc(f);
            if (t < 0.f) t = t + 1.f;
            return t;
        }
        case 3: return std::abs(u);
        // Adding the distances along the axis and across it makes the lines of equal t diamonds
        // around the centre.
        case 4: return std::abs(u) + std::abs((s * rx + c * ry) / length);
        default: return (u + 1.f) * 0.5f;
    }
}

}  // namespace effects

using namespace effects;

// A fixed hash of position and seed, so a pixel gets the same noise whichever thread or rectangle
// computes it. Unsigned arithmetic wraps, which keeps negative coordinates well defined. r stays
// below 2^24 and so is exact as a float: 0 gives −1, 0x800000 gives 0, and the largest value stays
// just under 1.
float effect_noise(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h = (uint32_t(y) * 0xD8163841u) ^ (uint32_t(x) * 0x8DA6B343u) ^ seed;
    h = h ^ (h >> 13);
    h = h * 0x5BD1E995u;
    const uint32_t r = (h & 0xFFFFFFu) ^ (h >> 15);
    return float(r) * (1.f / 16777216.f) * 2.f - 1.f;
}

// The offset points away from the angle, with y downwards: 120° at distance 10 gives (5, 9), right
// and down.
std::pair<int32_t, int32_t> effect_offset(float angle, float distance) {
    const float a = angle * 0.017453292f;
    return {to_i32(std::round(-std::cos(a) * distance)), to_i32(std::round(std::sin(a) * distance))};
}

// The largest single need, not the sum: a shadow of distance 5 and size 5 asks for 12 and a stroke
// of 3 for 5, so the margin is 12. Starting from 0 keeps negative extents from shrinking it.
int32_t effect_working_margin(const LayerStyle& style) {
    float m = 0.f;
    auto widen = [&](float v) {
        if (v > m) m = v;  // a NaN never widens
    };
    for_each_instance(style.drop_shadow, style.copies.drop_shadow,
                      [&](const Shadow& s) { widen(s.distance + s.size + 2.f); });
    if (style.outer_glow) widen(style.outer_glow->size + 2.f);
    for_each_instance(style.stroke, style.copies.stroke, [&](const Stroke& s) { widen(s.size + 2.f); });
    if (style.bevel) widen(style.bevel->size + style.bevel->soften + 2.f);
    return std::min(to_i32(std::ceil(m)), kMaxEffectMargin);
}

namespace {

// Every effect opacity, and the bevel's highlight and shadow, on the 1/255 grid.
LayerStyle quantised_copy(const LayerStyle& style) {
    // The rounding is done on a clone, so the caller's style keeps its own opacities.
    LayerStyle s = style.clone();
    auto q = [](auto& effect) { effect.opacity = quantize_opacity(effect.opacity); };
    auto each = [&](auto& main, auto& copies) {
        if (main) q(*main);
        for (auto& c : copies) q(c);
    };
    each(s.drop_shadow, s.copies.drop_shadow);
    each(s.inner_shadow, s.copies.inner_shadow);
    each(s.color_overlay, s.copies.color_overlay);
    each(s.gradient_overlay, s.copies.gradient_overlay);
    each(s.stroke, s.copies.stroke);
    if (s.outer_glow) q(*s.outer_glow);
    if (s.inner_glow) q(*s.inner_glow);
    if (s.pattern_overlay) q(*s.pattern_overlay);
    if (s.satin) q(*s.satin);
    if (s.bevel) {
        s.bevel->highlight = quantize_opacity(s.bevel->highlight);
        s.bevel->shadow = quantize_opacity(s.bevel->shadow);
    }
    return s;
}

// Inner shadows, inner glows and strokes read 1 − S.
bool reads_inverted_shape(const LayerStyle& style) {
    return style.inner_shadow || !style.copies.inner_shadow.empty() || style.inner_glow || style.stroke ||
           !style.copies.stroke.empty();
}

// The content over the working rectangle, its alpha and shape planes.
void draw_content(EffectWork& w, const TileMap& tiles, const LayerMask* mask, const VectorMask* vector_mask,
                  bool inverted) {
    const Rect working{w.x0, w.y0, int32_t(w.width), int32_t(w.height)};
    w.content = zeroed_buffer(working);
    // Drawn in Normal mode at full strength onto a cleared buffer: the layer's blend mode, fill
    // and opacity are applied later by render_layer_effects and would otherwise count twice.
    composite_raster_layer(tiles, mask, vector_mask, w.content, BlendMode::Normal, 1.f, 1.f, nullptr);
    w.alpha = filled_plane(w.width, w.height, 0.f);
    for_each_pixel(w, [&](size_t i) { w.alpha.values[i] = w.content.pixels[i].a; });
    if (!w.transparency_shapes) w.solid = filled_plane(w.width, w.height, 1.f);
    // An effect that reads w.inverted must be listed in reads_inverted_shape, or it finds the
    // plane unfilled.
    if (!inverted) return;
    const EffectPlane& shape = w.shape();
    w.inverted = filled_plane(w.width, w.height, 0.f);
    for_each_pixel(w, [&](size_t i) { w.inverted.values[i] = 1.f - shape.values[i]; });
}

// Puts (colour, fill) into dst in `mode` at `coverage` × fill, through the exact special
// fill path where it applies.
void blend_with_fill(Rgba& dst, const Rgba& color, float coverage, float fill, BlendMode mode) {
    // The special path is tried only for a partial fill at full coverage over an opaque pixel;
    // when it returns false, the ordinary blend below does the work.
    if (fill < 1.f && coverage >= 1.f && dst.a >= 1.f &&
        blend_pixel_special_fill_exact(dst, Rgba{color.r, color.g, color.b, fill}, mode))
        return;
    const float strength = coverage * fill;
    if (strength > 0.f) blend_pixel_over(dst, Rgba{color.r, color.g, color.b, 1.f}, mode, std::min(strength, 1.f));
}

}  // namespace

void render_layer_effects(const TileMap& tiles, const LayerMask* mask, const VectorMask* vector_mask,
                          const LayerStyle& given, float fill, BlendMode mode, float opacity, bool blend_interior,
                          bool transparency_shapes, std::span<Rgba> destination, const Rect& rect) {
    if (rect.width <= 0 || rect.height <= 0) return;
    const size_t dst_w = size_t(rect.width), dst_h = size_t(rect.height);
    // The destination holds the rectangle's pixels row by row without gaps; a shorter span is left
    // untouched.
    if (destination.size() < dst_w * dst_h) return;
    const LayerStyle style = quantised_copy(given);

    EffectWork w;
    const int32_t m = effect_working_margin(style);
    w.tiles = &tiles;
    // Computed in double and saturated, since the margin may push the origin past the int32 range.
    // A 100 × 50 rectangle at (0, 0) with margin 12 works on 124 × 74 pixels from (−12, −12).
    w.full_x0 = saturate_cast<int32_t>(double(rect.x) - m);
    w.full_y0 = saturate_cast<int32_t>(double(rect.y) - m);
    w.full_width = dst_w + 2 * size_t(m);
    w.full_height = dst_h + 2 * size_t(m);
    // The planes cover only the part the effects can change, where the working rectangle
    // is a true one (not cut at the coordinate range).
    std::optional<Rect> part;
    // If saturation moved the origin, the first two tests fail and part stays unset, so the whole
    // working rectangle is used.
    if (int64_t(w.full_x0) == int64_t(rect.x) - m && int64_t(w.full_y0) == int64_t(rect.y) - m &&
        w.full_width <= size_t(INT32_MAX) && w.full_height <= size_t(INT32_MAX) &&
        int64_t(w.full_x0) + int64_t(w.full_width) <= int64_t(INT32_MAX) &&
        int64_t(w.full_y0) + int64_t(w.full_height) <= int64_t(INT32_MAX))
        part = effect_changed_rect(tiles, style, transparency_shapes,
                                   Rect{w.full_x0, w.full_y0, int32_t(w.full_width), int32_t(w.full_height)});
    // Where nothing is drawn the merge still mixes each pixel with itself.
    auto mix_untouched = [&](size_t r, size_t c0, size_t c1) {
        // By the formula of mix_pixels, mixing a pixel with itself can still round a channel or
        // reset the colour at alpha 0. Skipping it could make a limited render differ from a whole
        // one.
        if (!(opacity > 0.f) || c0 >= c1) return;
        float* d = &destination[r * dst_w + c0].r;
        mix_pixel_row_kernel(d, d, d, nullptr, opacity, c1 - c0);
    };
    if (part && part->empty()) {
        for_each_plane_row(dst_h, [&](size_t r) { mix_untouched(r, 0, dst_w); });
        return;
    }
    w.x0 = part ? part->x : w.full_x0;
    w.y0 = part ? part->y : w.full_y0;
    w.width = part ? size_t(part->width) : w.full_width;
    w.height = part ? size_t(part->height) : w.full_height;
    // The part's offset in the whole working rectangle; it reaches the right and bottom edges.
    const size_t px = size_t(int64_t(w.x0) - w.full_x0), py = size_t(int64_t(w.y0) - w.full_y0);
    w.eight_bit = composite_is_8bit();
    w.transparency_shapes = transparency_shapes;
    draw_content(w, tiles, mask, vector_mask, reads_inverted_shape(style));

    w.destination = destination;
    w.destination_width = dst_w;
    w.destination_height = dst_h;
    w.margin = size_t(m);
    w.outer = Pixels::made(w.count(), [&](size_t i) { return w.backdrop(i); });

    // Later paint covers earlier paint, so the outer glow lies over the drop shadows.
    draw_drop_shadows(w, style);
    if (style.outer_glow) draw_outer_glow(w, *style.outer_glow);

    std::optional<BevelLighting> l1, l2;
    if (style.bevel) {
        l1 = render_bevel_emboss(w.alpha, *style.bevel, w.x0, w.y0);
        // This style needs a second lighting with the direction reversed; paint_bevel gets both at
        // the very end.
        if (style.bevel->style == 3) {
            Bevel reversed = *style.bevel;
            reversed.up = !reversed.up;
            l2 = render_bevel_emboss(w.alpha, reversed, w.x0, w.y0);
        }
    }

    // Without transparency shapes the inner buffer starts as a copy of the outer one, shadows and
    // glow included, so this must follow the outer effects. With them it starts again from the
    // backdrop.
    w.inner = transparency_shapes ? Pixels::made(w.count(), [&](size_t i) { return w.backdrop(i); }) : w.outer;
    if (transparency_shapes) draw_drop_shadows_inside(w, style);

    if (blend_interior) {
        w.group = Pixels::made(w.count(), [&](size_t i) {
            if (!(w.alpha.values[i] > 0.f)) return Rgba{};
            const Rgba& c = w.content.pixels[i];
            // With transparency shapes the group is opaque wherever there is content, because the
            // final merge weights by the alpha. Using it here too would turn an edge of 0.5 into
            // 0.25.
            return Rgba{c.r, c.g, c.b, transparency_shapes ? 1.f : w.alpha.values[i]};
        });
        w.interior = &w.group;
    } else if (!(fill < 1.f)) {
        // Without the special fill path blend_with_fill paints at coverage × fill.
        paint_pixels(w, w.inner, Rgb{}, mode, [&](size_t i, Rgb& colour) {
            if (!(w.alpha.values[i] > 0.f)) return 0.f;
            const Rgba& c = w.content.pixels[i];
            colour = {c.r, c.g, c.b};
            return (transparency_shapes ? 1.f : w.alpha.values[i]) * fill;
        });
        w.interior = &w.inner;
    } else {
        // A fill below 1 goes pixel by pixel, since each pixel may qualify for the special fill
        // path.
        for_each_pixel(w, [&](size_t i) {
            if (!(w.alpha.values[i] > 0.f)) return;
            blend_with_fill(w.inner[i], w.content.pixels[i], transparency_shapes ? 1.f : w.alpha.values[i], fill, mode);
        });
        w.interior = &w.inner;
    }
    // The steps above were the last to read the content, so its memory is released before the
    // overlays run.
    w.content = DenseBuffer();

    // The interior effects run from bottom to top, and the order of these calls is their stacking
    // order.
    if (style.pattern_overlay) draw_pattern_overlay(w, *style.pattern_overlay);
    draw_gradient_overlays(w, style);
    draw_color_overlays(w, style);
    if (style.satin) draw_satin(w, *style.satin);
    if (style.inner_glow) draw_inner_glow(w, *style.inner_glow);

    // The group, content and interior effects together, now enters the inner buffer in the layer's
    // mode, so the fill fades the effects as well. Without blend_interior the fill has faded the
    // content alone.
    if (blend_interior && !(fill < 1.f)) {
        paint_pixels(w, w.inner, Rgb{}, mode, [&](size_t i, Rgb& colour) {
            const Rgba& g = w.group[i];
            if (!(g.a > 0.f)) return 0.f;
            colour = {g.r, g.g, g.b};
            return g.a * fill;
        });
        // w.interior is moved along with the release, so it does not stay on the emptied group.
        w.group = Pixels();
        w.interior = &w.inner;
    } else if (blend_interior) {
        for_each_pixel(w, [&](size_t i) {
            const Rgba& g = w.group[i];
            if (g.a > 0.f) blend_with_fill(w.inner[i], g, g.a, fill, mode);
        });
        w.group = Pixels();
        w.interior = &w.inner;
    }

    // These come after the group is blended in, so the fill does not fade them; the bevel goes on
    // last, over the strokes.
    draw_inner_shadows(w, style);
    draw_strokes(w, style);
    if (l1) paint_bevel(w, *style.bevel, *l1, l2 ? &*l2 : nullptr);

    for_each_plane_row(dst_h, [&](size_t r) {
        // Destination row r is row r + m of the whole working rectangle and row r + m − py of the
        // planes; rows above the planes have nothing to merge.
        const size_t row = r + size_t(m);
        if (row < py) {
            mix_untouched(r, 0, dst_w);
            return;
        }
        // The first destination column the planes cover: with margin 12 and px = 30 it is 18,
        // which is plane column 18 + 12 − 30 = 0.
        const size_t first = size_t(m) >= px ? 0 : std::min(dst_w, px - size_t(m));
        mix_untouched(r, 0, first);
        if (!(opacity > 0.f) || first >= dst_w) return;
        // The outer and inner buffers merged (by the shape's alpha with transparency
        // shapes), then mixed into the destination by the opacity, a row at a time.
        const size_t i = (row - py) * w.width + (first + size_t(m) - px), n = dst_w - first;
        // Rows run on several pool threads; one buffer per thread avoids both sharing and an
        // allocation for each row.
        thread_local std::vector<Rgba> merged;
        merged.resize(n);
        // At weight 0 the outer buffer shows and at 1 the inner one. Without transparency shapes
        // the weight is 1 throughout, so the inner buffer, which began as a copy of the outer,
        // stands alone.
        mix_pixel_row_kernel(&merged[0].r, &w.outer[i].r, &w.inner[i].r,
                             transparency_shapes ? &w.alpha.values[i] : nullptr, 1.f, n);
        float* d = &destination[r * dst_w + first].r;
        mix_pixel_row_kernel(d, d, &merged[0].r, nullptr, opacity, n);
    });
}

}  // namespace orvane
