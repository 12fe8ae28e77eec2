/*
 * Lights the layer as a surface facing the viewer: a normal per pixel, a direction to the light,
 * then ambient, diffuse and specular terms on the straight colour. The parameters are converted
 * once into pixel units of the canvas rectangle, and an infinite light's direction is found before
 * the frame runs, since it is the same for the whole layer. Spot and point lights compute
 * direction and falloff per pixel. The one-pixel margin supplies the neighbours from which the
 * bump normal is taken.
 */
#include "filters/extended/lighting_op.h"

#include <algorithm>
#include <cmath>

#include "base/parallel.h"
#include "filters/extended/extended_frames.h"
#include "filters/extended/extended_params.h"

namespace orvane {

namespace {

struct Light {
    // The numeric values select the branches of the falloff below.
    uint32_t type = 0;  // 0 spot, 2 infinite, any other point
    // In canvas pixels, with the rectangle's origin included.
    float lx = 0.f, ly = 0.f;
    float intensity = 0.f, reach = 1.f, ambience = 0.f, gloss = 0.f, exponent = 8.f, bump = 0.f;
    float colour[3] = {1.f, 1.f, 1.f};
};

Light light_params(const ParamMap& params, const OpContext& context) {
    const Rect& c = context.rect;
    Light l;
    l.type = truncated_count(param_or(params, "light", 0.f));
    // Percent of the canvas: x = 50 on a rectangle 800 wide starting at 100 gives 500.
    l.lx = param_or(params, "x", 0.f) / 100.f * float(c.width) + float(c.x);
    l.ly = param_or(params, "y", 0.f) / 100.f * float(c.height) + float(c.y);
    l.intensity = param_or(params, "intensity", 0.f) / 100.f;
    // A share of the longer side, at least one pixel because distances are divided by it.
    l.reach = std::max(param_or(params, "radius", 0.f) / 100.f * float(std::max(c.width, c.height)), 1.f);
    l.ambience = param_or(params, "ambience", 0.f) / 100.f;
    l.gloss = param_or(params, "gloss", 0.f) / 100.f;
    // Gloss sets both the highlight's strength and its sharpness: exponent 8 at gloss 0, 64 at
    // 100.
    l.exponent = 56.f * l.gloss + 8.f;
    l.bump = param_or(params, "height", 0.f) / 100.f * 8.f;
    const uint32_t colour = truncated_count(param_or(params, "color", 0.f));
    const float presets[3][3] = {{1.f, 1.f, 1.f}, {1.f, 0.85f, 0.65f}, {0.7f, 0.85f, 1.f}};
    // Numbers above 3 match neither branch and keep the white default.
    if (colour < 3) {
        std::copy(presets[colour], presets[colour] + 3, l.colour);
    } else if (colour == 3) {
        l.colour[0] = context.foreground.r;
        l.colour[1] = context.foreground.g;
        l.colour[2] = context.foreground.b;
    }
    return l;
}

void normalise(float v[3]) {
    const float n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero vector is left as it is instead of being divided by zero.
    if (n > 0.f)
        for (int i = 0; i < 3; ++i) v[i] /= n;
}

float luminance_at(std::span<const float> buffer, int32_t w, int32_t h, int64_t x, int64_t y) {
    // Coordinates past the frame repeat its border pixel, so callers may pass x - 1 and x + 1
    // unchecked.
    x = std::clamp<int64_t>(x, 0, w - 1);
    y = std::clamp<int64_t>(y, 0, h - 1);
    const float* p = buffer.data() + (size_t(y) * size_t(w) + size_t(x)) * 4;
    // Transparent pixels count as black, hence the edge of a layer acts as a step in the bump map.
    if (!(p[3] > 0.f)) return 0.f;
    return (0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]) / p[3];
}

}  // namespace

ApplyOpResult lighting_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                             const OpContext& context) {
    const Light light = light_params(params, context);
    const Rect& canvas = context.rect;
    float infinite[3] = {0.f, 0.f, 0.f};
    if (light.type == 2) {
        // Points from the canvas centre to the light, raised by half the longer side. A light
        // placed at the centre gives (0, 0, 1), straight from the viewer.
        infinite[0] = light.lx - (float(canvas.x) + float(canvas.width) / 2.f);
        infinite[1] = light.ly - (float(canvas.y) + float(canvas.height) / 2.f);
        infinite[2] = float(std::max(canvas.width, canvas.height)) / 2.f;
        normalise(infinite);
    }
    return run_padded_frame(
        tiles, selection, context, 1, 0,
        [&](std::span<const float> input, std::span<float> output, const Rect& padded) -> Status {
            const int32_t w = padded.width, h = padded.height;
            parallel_for_index(size_t(h), [&](size_t row) {
                const int32_t y = int32_t(row);
                for (int32_t x = 0; x < w; ++x) {
                    const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
                    const float a = input[i + 3];
                    // Skipping here also protects the division by alpha below.
                    if (!(a > 0.f)) continue;
                    float n[3] = {0.f, 0.f, 1.f};
                    if (light.bump > 0.f) {
                        // Bright areas are high, so the normal leans away from the brighter
                        // neighbour. Left 0.5, right 0.6 and bump 8 give -0.8, and after
                        // normalising with z = 1 the normal is (-0.62, 0, 0.78).
                        n[0] = (luminance_at(input, w, h, int64_t(x) - 1, y) - luminance_at(input, w, h, int64_t(x) + 1, y)) *
                               light.bump;
                        n[1] = (luminance_at(input, w, h, x, int64_t(y) - 1) - luminance_at(input, w, h, x, int64_t(y) + 1)) *
                               light.bump;
                        normalise(n);
                    }
                    float l[3];
                    float attenuation = 1.f;
                    if (light.type == 2) {
                        std::copy(infinite, infinite + 3, l);
                    } else {
                        const float dx = light.lx - (float(padded.x + x) + 0.5f);
                        const float dy = light.ly - (float(padded.y + y) + 0.5f);
                        const float r = std::sqrt(dx * dx + dy * dy) / light.reach;
                        // r is the distance in units of the reach. A spot falls to 0.75 at r = 0.5
                        // and to nothing at 1; a point light still has a third at 1 and fades
                        // without an end.
                        attenuation = light.type == 0 ? std::clamp(1.f - r * r, 0.f, 1.f) : 1.f / (1.f + 2.f * r * r);
                        l[0] = dx;
                        l[1] = dy;
                        // The light hangs half its reach above the layer, so even a pixel right
                        // under it has a defined direction.
                        l[2] = light.reach / 2.f;
                        normalise(l);
                    }
                    const float diffuse =
                        std::max(n[0] * l[0] + n[1] * l[1] + n[2] * l[2], 0.f) * light.intensity * attenuation;
                    // Length of the light direction plus the view direction (0, 0, 1). The z part
                    // is at least 1 here, so the division cannot meet zero.
                    const float half_len = std::sqrt(l[0] * l[0] + l[1] * l[1] + (l[2] + 1.f) * (l[2] + 1.f));
                    // Negative values are cut off before the power, which would be NaN for a
                    // negative base and a fractional exponent.
                    const float s = std::max((n[0] * l[0] + n[1] * l[1] + n[2] * (l[2] + 1.f)) / half_len, 0.f);
                    const float specular = std::pow(s, light.exponent) * light.gloss * attenuation * light.intensity;
                    for (size_t c = 0; c < 3; ++c) {
                        const float colour = input[i + c] / a;
                        // Ambient and diffuse light scale the layer's colour, while the highlight
                        // is added in the light's colour alone. Diffuse 0.5, ambience 0.1 and
                        // white light without gloss turn 0.6 into 0.48.
                        const float lit = (1.4f * diffuse * light.colour[c] + light.ambience) * colour +
                                          specular * light.colour[c];
                        output[i + c] = std::clamp(lit, 0.f, 1.f) * a;
                    }
                    output[i + 3] = a;
                }
            });
            return {};
        });
}

}  // namespace orvane
