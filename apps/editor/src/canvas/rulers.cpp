/*
 * Draws the two ruler bands, their ticks and labels, the pointer's markers and the corner, in that
 * order, so that later parts cover earlier ones. One walk along an axis finds the major ticks for
 * both rulers and hands each to a callback that draws it with its nine minor ticks and its label.
 */
#include "canvas/rulers.h"

#include <imgui.h>

#include <cmath>
#include <string>

#include "base/numeric.h"
#include "canvas/ruler_tick_step.h"
#include "ui/exact_line.h"

namespace orvane {

namespace {

constexpr ImU32 kBandColour = IM_COL32(22, 22, 22, 255);
constexpr ImU32 kTickColour = IM_COL32(110, 110, 110, 255);
constexpr ImU32 kMarkerColour = IM_COL32(214, 214, 214, 255);
constexpr ImU32 kCornerColour = IM_COL32(11, 11, 11, 255);
constexpr float kLabelSize = 8.f;
// Minor ticks reach 3 points into the band, the middle one 6.
constexpr float kMinorTick = 13.f, kMiddleTick = 10.f;

std::string tick_label(double at) {
    // The fraction is dropped towards zero, so 2.5 reads 2 and -2.5 reads -2. NaN has no whole
    // value and reads 0.
    const int64_t whole = std::isnan(at) ? 0 : saturate_cast<int64_t>(std::trunc(at));
    return std::to_string(whole);
}

// One ruler's walk along its axis: `start` is where its band begins past the corner
// (screen), `origin` the canvas edge plus the pan, `end` the canvas's far edge.
template <typename DrawStep>
void walk_ticks(double scale, double band_start, double origin, double end, DrawStep draw_step) {
    const double step = ruler_tick_step(scale);
    // Starts at the multiple of the step at or before the band's start. With scale 2 the step is
    // 50; a band starting at 16 with its origin at 30 gives -7 document pixels, and floor takes
    // that to -50, where truncation would give 0 and lose the minor ticks before it.
    double at = std::floor(((band_start - origin) / scale) / step) * step;
    // The screen place is worked out from the document position each time, so rounding to the
    // pixel does not add up along the ruler.
    for (double screen = scale * at + origin; screen < end; at += step, screen = scale * at + origin) {
        const double major = std::floor(screen) + 0.5;
        // A step whose major tick lies on the band's start or under the corner draws nothing.
        if (major <= band_start) continue;
        draw_step(at, step, float(major));
    }
}

}  // namespace

void draw_rulers(const DocView& v, ImDrawList& dl, const CanvasRect& canvas, const std::optional<ViewPoint>& pointer) {
    const ImVec2 a(canvas.min.x, canvas.min.y), m(canvas.max.x, canvas.max.y);
    const float top = a.y + kRulerBand, left = a.x + kRulerBand;
    // Points on screen per document pixel: zoom 1 at 2 pixels per point gives 0.5.
    const double s = double(v.zoom) / double(v.pixels_per_point);
    // Written as a negation so that NaN is turned away along with zero and negative scales; the
    // tick step divides by this value and takes a logarithm.
    if (!(s > 0.0)) return;
    ImFont* font = ImGui::GetFont();
    dl.AddRectFilled(a, ImVec2(m.x, top), kBandColour);
    dl.AddRectFilled(a, ImVec2(left, m.y), kBandColour);

    const double ox = double(a.x) + double(v.pan.x), oy = double(a.y) + double(v.pan.y);
    // Rounds down to a whole point and adds a half, as for major ticks. With step 50, scale 2 and
    // origin 30, the fifth tick after 0 lies at 80.5.
    const auto minor = [&](double at, double step, int k, double origin) {
        return float(std::floor((at + double(k) * step / 10.0) * s + origin) + 0.5);
    };
    walk_ticks(s, left, ox, m.x, [&](double at, double step, float x) {
        ui::add_exact_line(dl, ImVec2(x, a.y), ImVec2(x, top), kTickColour, 1.f);
        for (int k = 1; k <= 9; ++k) {
            const float mx = minor(at, step, k, ox);
            ui::add_exact_line(dl, ImVec2(mx, a.y + (k == 5 ? kMiddleTick : kMinorTick)), ImVec2(mx, top), kTickColour, 1.f);
        }
        const std::string label = tick_label(at);
        dl.AddText(font, kLabelSize, ImVec2(x + 2.f, a.y + 1.f), kTickColour, label.c_str());
    });
    walk_ticks(s, top, oy, m.y, [&](double at, double step, float y) {
        ui::add_exact_line(dl, ImVec2(a.x, y), ImVec2(left, y), kTickColour, 1.f);
        for (int k = 1; k <= 9; ++k) {
            const float my = minor(at, step, k, oy);
            ui::add_exact_line(dl, ImVec2(a.x + (k == 5 ? kMiddleTick : kMinorTick), my), ImVec2(left, my), kTickColour, 1.f);
        }
        // Written downwards, one character under the other (digits and the minus sign).
        const std::string label = tick_label(at);
        for (size_t i = 0; i < label.size(); ++i)
            dl.AddText(font, kLabelSize, ImVec2(a.x + 2.f, y + 1.f + kLabelSize * float(i)), kTickColour,
                       label.c_str() + i, label.c_str() + i + 1);
    });

    // The pointer is compared in screen points, edges included; outside the canvas neither marker
    // is drawn.
    if (pointer && a.x <= pointer->x && pointer->x <= m.x && a.y <= pointer->y && pointer->y <= m.y) {
        ui::add_exact_line(dl, ImVec2(pointer->x, a.y), ImVec2(pointer->x, top), kMarkerColour, 1.f);
        ui::add_exact_line(dl, ImVec2(a.x, pointer->y), ImVec2(left, pointer->y), kMarkerColour, 1.f);
    }
    // Drawn last to hide the part of a marker that falls in the corner when the pointer is within
    // a band's width of an edge.
    dl.AddRectFilled(a, ImVec2(left, top), kCornerColour);
}

}  // namespace orvane
