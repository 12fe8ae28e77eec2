/*
 * Draws a gradient over a checkerboard as a row of filled rectangles, each in one sampled colour.
 * The gradient is normalised first, then sampled at evenly spaced positions, clamped to 0 … 1 and
 * packed into bytes; fully transparent steps are skipped, so the checks show through.
 */
#include "ui/gradient_swatch.h"

#include <algorithm>
#include <cmath>

#include "model/gradient_record.h"

namespace orvane::ui {
namespace {

constexpr ImU32 kSwatchGround = IM_COL32(0x99, 0x99, 0x99, 0xFF);
constexpr ImU32 kSwatchCheck = IM_COL32(0xD9, 0xD9, 0xD9, 0xFF);
constexpr float kCheck = 6.f;
constexpr int kMinSteps = 2, kMaxSteps = 256;

uint8_t display_byte(float v) {
    if (v > 1.f) return 255;
    if (!(v > 0.f)) return 0;  // negative or not a number
    return uint8_t(std::min(int(v * 255.f + 0.5f), 255));
}

}  // namespace

ImU32 rgba_to_display_color(float r, float g, float b, float a) {
    // Judged after rounding: alpha 0.001 becomes byte 0, and so the whole colour 0.
    const uint8_t alpha = display_byte(a);
    if (alpha == 0) return 0;
    return IM_COL32(display_byte(r), display_byte(g), display_byte(b), alpha);
}

void paint_gradient_swatch(ImDrawList& painter, ImVec2 min, ImVec2 max, const Gradient& gradient,
                           const Rgb& foreground, const Rgb& background, int32_t method) {
    // Checks at the right and bottom edges and the widened last step can overrun the rectangle;
    // this clip cuts them off.
    painter.PushClipRect(min, max, true);
    painter.AddRectFilled(min, max, kSwatchGround);
    for (int row = 0; min.y + kCheck * float(row) < max.y; ++row) {
        const float y = min.y + kCheck * float(row);
        for (float x = min.x + (row % 2 ? kCheck : 0.f); x < max.x; x += 2.f * kCheck)
            painter.AddRectFilled(ImVec2(x, y), ImVec2(x + kCheck, y + kCheck), kSwatchCheck);
    }
    const float width = max.x - min.x;
    // Bounded before the cast, as converting an out-of-range float to int is undefined; width
    // 100.7 gives 100 steps, while 0 or NaN gives 2.
    const int whole = std::isfinite(width) && width > 0.f ? int(std::min(width, 1e6f)) : 0;
    const int steps = std::clamp(whole, kMinSteps, kMaxSteps);
    const float step = width / float(steps);
    // Sampling needs a colour and an opacity stop: the normalised gradient has both.
    const Gradient sampled = gradient_normalized(gradient);
    for (int i = 0; i < steps; ++i) {
        // Dividing by steps - 1 puts the ends at exactly 0 and 1; kMinSteps keeps the divisor
        // above zero.
        const float t = float(i) / float(steps - 1);
        const Rgba c = gradient_sample(sampled, t, foreground, background, method);
        const ImU32 colour = rgba_to_display_color(std::clamp(c.r, 0.f, 1.f), std::clamp(c.g, 0.f, 1.f),
                                                   std::clamp(c.b, 0.f, 1.f), std::clamp(c.a, 0.f, 1.f));
        if (colour == 0) continue;
        const float x = min.x + float(i) * step;
        painter.AddRectFilled(ImVec2(x, min.y), ImVec2(x + step + 0.5f, max.y), colour);
    }
    painter.PopClipRect();
}

}  // namespace orvane::ui
