/*
 * Decides how much of the working rectangle an effect render has to compute. effect_changed_rect
 * tests the switch, the size, the style's behaviour on empty ground and its reach, and a failed
 * test gives nullopt, meaning the whole rectangle. When all hold, it moves the content's left and
 * top edges out by the reach. An empty rectangle is a different answer: there is nothing to draw.
 */
#include "composite/effect_region.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "composite/contours.h"
#include "composite/effect_renderer.h"
#include "composite/effect_renderer_work.h"

namespace orvane {
namespace {

// Room beyond the sum of an effect's extents: the offset's rounding, the 2 × 2 smoothing,
// the bevel's gradient and the chamfer's reach past the last value that counts.
constexpr double kReachSlack = 8.0;

// The working rectangles above which the coverage bands' double sums might round.
constexpr int64_t kMaxExactBandPixels = int64_t(1) << 28;

// Relaxed access is enough because the flag guards no other data.
std::atomic<bool> g_limiting{true};

}  // namespace

std::optional<int32_t> effect_content_reach(const LayerStyle& style) {
    double m = 0.0;
    bool bounded = true;
    auto widen = [&](double v) {
        // v == v fails only for NaN. One NaN or oversized extent removes the bound for the whole
        // style, whereas effect_working_margin ignores the first and caps the second.
        if (!(v == v) || v > double(kMaxEffectMargin)) bounded = false;
        else m = std::max(m, v);
    };
    auto size = [](float v) { return std::max(double(v), 0.0); };
    effects::for_each_instance(style.drop_shadow, style.copies.drop_shadow,
                               [&](const Shadow& s) { widen(size(s.distance) + size(s.size)); });
    if (style.outer_glow) widen(size(style.outer_glow->size));
    effects::for_each_instance(style.stroke, style.copies.stroke, [&](const Stroke& s) { widen(size(s.size)); });
    if (style.satin) widen(size(style.satin->distance) + size(style.satin->size));
    if (style.bevel) widen(size(style.bevel->size) + size(style.bevel->soften));
    if (!bounded) return std::nullopt;
    // The extents are not added across effects: a shadow of distance 10 and size 5 beside a stroke
    // of 3 gives 15 + 8 = 23.
    return int32_t(std::ceil(m + kReachSlack));
}

bool effects_stay_near_content(const LayerStyle& style, bool transparency_shapes) {
    if (!transparency_shapes) return false;  // the shape is then the whole rectangle
    if (const std::optional<Bevel>& b = style.bevel) {
        if (b->gloss != 0) return false;  // flat ground lit to a highlight or shadow
        if (b->texture && b->soften > 0.f) return false;  // textured ground blurred in
        if (b->shape) {
            // Flat ground is height 0; a contour that maps it to another value would change the
            // ground far from the content.
            const float ground = 0.f;
            const std::vector<float> mapped =
                apply_contour_with_range(std::span<const float>(&ground, 1), b->shape->range, b->shape->contour, b->style);
            if (mapped.empty() || mapped[0] != 0.f) return false;
        }
    }
    return true;
}

std::optional<Rect> effect_changed_rect(const TileMap& tiles, const LayerStyle& style, bool transparency_shapes,
                                        const Rect& working) {
    if (!effect_rect_limiting() || working.empty()) return std::nullopt;
    if (int64_t(working.width) * int64_t(working.height) > kMaxExactBandPixels) return std::nullopt;
    if (!effects_stay_near_content(style, transparency_shapes)) return std::nullopt;
    const std::optional<int32_t> reach = effect_content_reach(style);
    if (!reach) return std::nullopt;
    const std::optional<Rect> bounds = tiles.alpha_bounds();
    if (!bounds) return Rect{};
    const Rect content = Rect::intersection(*bounds, working);
    if (content.empty()) return Rect{};
    // The subtraction is done in 64 bits so that content near the lowest coordinate cannot
    // overflow. With working x from −15 to 115, content at 40 and reach 23, the result starts at
    // 17 and is 98 wide.
    const int64_t x0 = std::max<int64_t>(working.x, int64_t(content.x) - *reach);
    const int64_t y0 = std::max<int64_t>(working.y, int64_t(content.y) - *reach);
    return Rect{int32_t(x0), int32_t(y0), int32_t(working.right() - x0), int32_t(working.bottom() - y0)};
}

void set_effect_rect_limiting(bool on) { g_limiting.store(on, std::memory_order_relaxed); }
bool effect_rect_limiting() { return g_limiting.load(std::memory_order_relaxed); }

}  // namespace orvane
