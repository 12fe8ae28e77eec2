/*
 * Turns a fill description into tiles by first building a rule that gives the colour of one canvas
 * pixel, then running that rule over the canvas tiles in parallel. Gradients and patterns work out
 * their constants once, when the rule is built, and the rule captures them by value. A rule is
 * called from several threads at once, so it must depend on x and y alone and change no shared
 * state. A pattern that can't be found ends the render before any tile is made.
 */
#include "layers/fill_source_render.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/parallel.h"
#include "model/gradient_record.h"
#include "model/param_value.h"
#include "model/pattern_library.h"
#include "pixels/tile_region_ops.h"

namespace orvane {
namespace {

using PixelRule = std::function<Rgba(int32_t x, int32_t y)>;

// Every canvas pixel from the rule, tile by tile on the pool; tiles left without alpha
// are dropped.
TileMap render_tiles(const Rect& canvas, const PixelRule& rule) {
    const std::vector<TileCoord> coords = tile_coords_of_rect(canvas);
    std::vector<ColorTileRef> tiles = parallel_collect(coords.size(), [&](size_t i) -> ColorTileRef {
        // The tile starts at zero and only its overlap with the canvas is written, so pixels of an
        // edge tile beyond the canvas stay transparent.
        auto tile = make_zero_tile<kColorTileFloats>();
        float* px = tile->floats();
        const Rect o = tile_overlap(coords[i], canvas);
        for (int32_t y = o.y; y < o.y + o.height; ++y)
            for (int32_t x = o.x; x < o.x + o.width; ++x) {
                const Rgba p = rule(x, y);
                float* d = px + (size_t(in_tile(y)) * kTileSize + size_t(in_tile(x))) * 4;
                d[0] = p.r, d[1] = p.g, d[2] = p.b, d[3] = p.a;
            }
        return color_tile_has_content(px) ? tile : nullptr;
    });
    TileMap out;
    // The map is filled here on one thread, in coordinate order, after the parallel part is done;
    // the workers never touch it.
    for (size_t i = 0; i < coords.size(); ++i)
        if (tiles[i]) out.put_tile(coords[i].tx, coords[i].ty, std::move(tiles[i]));
    return out;
}

// A small hash per pixel and channel, spread ±0.5/255 (alpha never dithered).
float dither_offset(int32_t x, int32_t y, uint32_t salt) {
    const uint32_t m = (uint32_t(x) * 0x8DA6B343u) ^ (uint32_t(y) * 0xD8163841u);
    uint32_t h = m ^ salt;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    // Both operands fit in 24 bits, so v is below 2^24, converts to float exactly and scales to 0
    // … 1 with 1 excluded. The result depends on position and salt alone, so a repeated render
    // gives the same noise.
    const uint32_t v = (h & 0xFFFFFFu) ^ (h >> 15);
    return (float(v) * 0x1p-24f - 0.5f) / 255.f;
}

PixelRule gradient_rule(const FillSource& fill, uint32_t width, uint32_t height) {
    const ParamMap& p = fill.params;
    const Gradient gradient = fill.gradient ? *fill.gradient : builtin_basic_gradient(0);
    const int32_t style = int32_t(std::clamp(param_or(p, "style", 0.f), 0.f, 255.f));
    const float angle = param_or(p, "angle", 0.f) * 0.017453292f;
    // The percentage becomes a factor of at least 0.1; a missing scale reads as 0 and so also ends
    // up at 0.1.
    const float scale = std::max(param_or(p, "scale", 0.f) / 100.f, 0.1f);
    // Rounded, then limited to 0 … 3, which keeps the index into kSamplerCode in range; a NaN
    // fails the comparison below and becomes method 0.
    const float method_value = p.count("method") ? std::round(param_or(p, "method", 0.f)) : 0.f;
    const int32_t method = method_value > 0.f ? int32_t(std::min(method_value, 3.f)) : 0;
    const bool reverse = param_or(p, "reverse", 0.f) >= 0.5f;
    const bool dither = param_or(p, "dither", 0.f) >= 0.5f;
    // Perceptual 0, Linear 1, Classic 2, Smooth 3 → the sampler's codes 1, 2, 3, 0.
    static constexpr int32_t kSamplerCode[4] = {1, 2, 3, 0};
    const int32_t code = kSamplerCode[method];
    std::optional<float> exponent;
    if (method == 0) exponent = 0.55f;
    if (method == 1) exponent = 1.55f;
    // Methods 0 and 1 interpolate alpha in a power curve: the stops are raised to the exponent
    // here and the sampled alpha is raised to its inverse in the rule. The two cancel for a stop's
    // own value, e.g. 0.5 becomes about 0.683 with 0.55 and returns to 0.5, so only the values
    // between stops shift.
    Gradient shaped = gradient;
    if (exponent)
        for (AlphaStop& stop : shaped.alpha_stops) stop.alpha = std::pow(stop.alpha, *exponent);

    const float w = float(width), h = float(height);
    const float cx = w * 0.5f, cy = h * 0.5f;
    const float c = std::cos(angle), sn = std::sin(angle);
    // Half the length of the line through the centre at this angle, cut off by the canvas edges.
    // For 200 × 100 at scale 1, angle 0 gives 100 and 90 degrees gives 50. The 1e-6 keeps the
    // division finite when the line is parallel to an edge, and the floor of 1 keeps the divisions
    // by radius valid.
    const float radius =
        std::max(scale * 0.5f * std::min(w / std::max(std::fabs(c), 1e-6f), h / std::max(std::fabs(sn), 1e-6f)), 1.f);
    const float base_angle = std::atan2(-sn, c);
    return [=](int32_t x, int32_t y) {
        const float dx = float(x) - cx, dy = float(y) - cy;
        // The position along the gradient line, -1 to 1 across its length. The minus sign turns
        // the downward y axis round, so 90 degrees runs from bottom to top.
        const float u = (c * dx - sn * dy) / radius;
        float t;
        switch (style) {
            case 1: t = std::sqrt(dx * dx + dy * dy) / radius; break;
            case 2: {
                t = std::fmod((std::atan2(dy, dx) - base_angle) / 6.2831855f, 1.f);
                // fmod keeps the sign of its input, so a quarter turn backwards gives -0.25 and
                // becomes 0.75.
                if (t < 0.f) t += 1.f;
                break;
            }
            case 3: t = std::fabs(u); break;
            case 4: t = std::fabs(u) + std::fabs((sn * dx + c * dy) / radius); break;
            // Maps -1 … 1 to 0 … 1: with width 200, angle 0 and radius 100, x = 0 gives 0, x = 100
            // gives 0.5.
            default: t = (u + 1.f) * 0.5f; break;
        }
        t = std::clamp(t, 0.f, 1.f);
        if (reverse) t = 1.f - t;
        Rgba px = gradient_sample(gradient, t, fill.foreground, fill.background, code);
        if (exponent) {
            const float a = gradient_sample(shaped, t, fill.foreground, fill.background, 3).a;
            px.a = std::pow(std::max(a, 0.f), 1.f / *exponent);
        }
        if (dither) {
            // A different salt per channel keeps the noise of red, green and blue from moving
            // together, which would show as brightness grain.
            px.r = std::clamp(px.r + dither_offset(x, y, 0x9DAA4AC9u), 0.f, 1.f);
            px.g = std::clamp(px.g + dither_offset(x, y, 0x68C4FDE8u), 0.f, 1.f);
            px.b = std::clamp(px.b + dither_offset(x, y, 0x33DFB107u), 0.f, 1.f);
        }
        return px;
    };
}

int32_t floor_to_i32(float v) {
    // Converting a float outside the int32 range is undefined, so both ends are caught first; the
    // negated test also sends NaN to INT32_MIN.
    if (!(v > -2147483648.f)) return INT32_MIN;
    if (v >= 2147483647.f) return INT32_MAX;
    return int32_t(std::floor(v));
}

Result<PixelRule> pattern_rule(const FillSource& fill) {
    std::optional<Pattern> found = find_library_pattern(fill.pattern);
    if (!found) found = find_library_pattern("");
    if (!found) return CoreError::message("no pattern");
    const float f = std::max(param_or(fill.params, "scale", 0.f) / 100.f, 0.01f);
    const float angle = param_or(fill.params, "angle", 0.f) * 0.017453292f;
    float c = std::cos(angle), sn = std::sin(angle);
    // Snaps the rounding residue of quarter turns to exactly 0, so at 90 degrees and factor 1 the
    // sample points fall on whole pattern pixels and are not blurred.
    if (std::fabs(c) < 1e-6f) c = 0.f;
    if (std::fabs(sn) < 1e-6f) sn = 0.f;
    // Shared ownership lets copies of the rule use one scaled pattern and keeps it alive after
    // this function returns.
    auto scaled = std::make_shared<const ScaledPattern>(scale_pattern(*found, f, false));
    const float g = scaled->factor;
    const uint32_t pw = std::max(scaled->pattern.width, 1u), ph = std::max(scaled->pattern.height, 1u);
    return PixelRule([=](int32_t x, int32_t y) {
        // The canvas position is turned back and divided by the scaled pattern's own factor, which
        // gives a position in its pixels. The four neighbours are then mixed by the fractions;
        // with both fractions 0 the result is p00 unchanged.
        const float u = (float(x) * c - float(y) * sn) / g, v = (float(x) * sn + float(y) * c) / g;
        const int32_t i = floor_to_i32(u), j = floor_to_i32(v);
        const float fx = u - float(i), fy = v - float(j);
        const Pattern& pat = scaled->pattern;
        const Rgba p00 = pattern_pixel_wrapped(pat, pw, ph, i, j);
        const Rgba p10 = pattern_pixel_wrapped(pat, pw, ph, i + 1, j);
        const Rgba p01 = pattern_pixel_wrapped(pat, pw, ph, i, j + 1);
        const Rgba p11 = pattern_pixel_wrapped(pat, pw, ph, i + 1, j + 1);
        auto mix = [&](float a00, float a10, float a01, float a11) {
            const float top = a00 + (a10 - a00) * fx, bottom = a01 + (a11 - a01) * fx;
            return top + (bottom - top) * fy;
        };
        return Rgba{mix(p00.r, p10.r, p01.r, p11.r), mix(p00.g, p10.g, p01.g, p11.g), mix(p00.b, p10.b, p01.b, p11.b),
                    mix(p00.a, p10.a, p01.a, p11.a)};
    });
}

}  // namespace

Result<TileMap> render_fill_source(const FillSource& fill, uint32_t width, uint32_t height) {
    const Rect canvas{0, 0, int32_t(width), int32_t(height)};
    if (fill.kind == "gradient") return render_tiles(canvas, gradient_rule(fill, width, height));
    if (fill.kind == "pattern") {
        Result<PixelRule> rule = pattern_rule(fill);
        ORVANE_TRY(rule);
        return render_tiles(canvas, *rule);
    }
    const Rgba solid{fill.color.r, fill.color.g, fill.color.b, 1.f};
    return render_tiles(canvas, [solid](int32_t, int32_t) { return solid; });
}

}  // namespace orvane
