/*
 * Judges pixels by their RGB distance from one sample colour per dab, then recolours or erases
 * them by a given weight. prepare_color_sample picks the colour and, for contiguous strokes,
 * floods the dab box from its centre with color_similarity as the test; region_factor looks the
 * result up. The two pixel functions return a new pixel and write no tiles.
 */
#include "paint/color_replace_dabs.h"

#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "paint/brush_stroke.h"
#include "pixels/blend/pixel_compositing.h"

namespace orvane {
namespace {

// The RGB distance from black to white, so dividing by it puts distances between colours in 0 … 1
// on a 0 … 1 scale.
constexpr float kSqrt3 = 1.7320508f;

float rgb_distance(const Rgba& c, float r, float g, float b) {
    return std::sqrt((c.r - r) * (c.r - r) + (c.g - g) * (c.g - g) + (c.b - b) * (c.b - b));
}

}  // namespace

float ColorSample::region_factor(int32_t i, int32_t j) const {
    if (!contiguous) return 1.f;
    // Canvas coordinates become box-relative without a bounds check. For a box at (10, 20) of
    // width 8, pixel (12, 21) reads byte 1 · 8 + 2 = 10.
    return region[size_t(j - box.y) * size_t(box.width) + size_t(i - box.x)] ? 1.f : 0.f;
}

float color_similarity(const Rgba& c, const Rgba& k, float tolerance) {
    if (!(k.a > 0.f)) return 0.f;
    // The floor keeps the divisor above zero. At tolerance 0.5 a distance of 0.433 gives 1 − 0.433
    // / 0.866 = 0.5.
    const float tol = std::max(tolerance, 0.01f);
    return std::clamp(1.f - rgb_distance(c, k.r, k.g, k.b) / (kSqrt3 * tol), 0.f, 1.f);
}

ColorSample prepare_color_sample(const BrushStroke& s, float x, float y, const Rect& box) {
    ColorSample out;
    out.box = box;
    const BrushParams& p = s.params;
    auto read_at = [&](float px, float py) {
        // Reading the start pixels keeps paint from earlier dabs out of the sample. It needs a
        // stroke that fills start_tiles, which stays empty when writes_in_place is set.
        return s.start_tiles.read_pixel(saturate_cast<int32_t>(std::floor(double(px))),
                                        saturate_cast<int32_t>(std::floor(double(py))));
    };
    if (p.color_sampling == 2)
        out.color = Rgba{p.background[0], p.background[1], p.background[2], 1.f};
    else if (p.color_sampling == 1 && s.first_point)
        out.color = read_at((*s.first_point)[0], (*s.first_point)[1]);
    else
        out.color = read_at(x, y);
    out.contiguous = p.contiguous;
    if (!p.contiguous || box.empty()) return out;

    // The box is clipped to the canvas, so its bytes are bounded by the canvas area.
    out.region.assign(size_t(box.width) * size_t(box.height), 0);
    const int64_t sx = int64_t(saturate_cast<int32_t>(std::floor(double(x)))) - box.x;
    const int64_t sy = int64_t(saturate_cast<int32_t>(std::floor(double(y)))) - box.y;
    // With the dab centre outside the box the region stays all zero, so region_factor is 0
    // throughout.
    if (sx < 0 || sy < 0 || sx >= box.width || sy >= box.height) return out;
    auto index = [&](int64_t bx, int64_t by) { return size_t(by) * size_t(box.width) + size_t(bx); };
    std::vector<std::pair<int32_t, int32_t>> stack{{int32_t(sx), int32_t(sy)}};
    // The seed is marked without a colour test, and pixels are marked as they are pushed, so none
    // enters the stack twice.
    out.region[index(sx, sy)] = 1;
    constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    while (!stack.empty()) {
        const auto [cx, cy] = stack.back();
        stack.pop_back();
        for (const auto& st : kSteps) {
            const int64_t nx = int64_t(cx) + st[0], ny = int64_t(cy) + st[1];
            if (nx < 0 || ny < 0 || nx >= box.width || ny >= box.height || out.region[index(nx, ny)]) continue;
            Rgba c = s.start_tiles.read_pixel(int32_t(box.x + nx), int32_t(box.y + ny));
            c.a = 1.f;  // only the colour channels count
            // A sample with zero alpha has similarity 0 to everything, which leaves the seed alone
            // in the region.
            if (!(color_similarity(c, out.color, p.tolerance) > 0.f)) continue;
            out.region[index(nx, ny)] = 1;
            stack.emplace_back(int32_t(nx), int32_t(ny));
        }
    }
    return out;
}

Rgba color_replacement_pixel(const Rgba& o, float alpha, const std::array<float, 3>& paint, float w, BlendMode mode) {
    if (!(o.a > 0.f) || !(w > 0.f)) return o;
    const bool colour_mode =
        mode == BlendMode::Hue || mode == BlendMode::Saturation || mode == BlendMode::Color || mode == BlendMode::Luminosity;
    Rgba base{o.r, o.g, o.b, 1.f};
    // Modes other than the four above fall back to Color. Both sides are opaque here, so the
    // pixel's own alpha plays no part until it is put back in the result.
    blend_pixel_over_unit(base, Rgba{paint[0], paint[1], paint[2], 1.f}, colour_mode ? mode : BlendMode::Color);
    const float f = alpha * w;
    return Rgba{o.r + f * (base.r - o.r), o.g + f * (base.g - o.g), o.b + f * (base.b - o.b), o.a};
}

Rgba background_eraser_pixel(const Rgba& o, float alpha, const std::array<float, 3>& paint, float w,
                             bool protect_foreground, float tolerance) {
    if (protect_foreground)
        w *= std::min(1.f, rgb_distance(o, paint[0], paint[1], paint[2]) / (kSqrt3 * std::max(tolerance, 0.01f)));
    return Rgba{o.r, o.g, o.b, o.a * (1.f - alpha * w)};
}

}  // namespace orvane
