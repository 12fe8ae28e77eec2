#include "ui/window_border.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace orvane::ui {

namespace {

// The toolkit's own figures: it resizes from 4 points either side of an edge, and a
// corner grip reaches three quarters of its drawn size, which follows the font size.
constexpr float kSideGrab = 4.f;

}  // namespace

BorderGrab window_border_grab(float rounding) {
    const float font = ImGui::GetFontSize();
    const float drawn = std::floor(std::max(font * 1.35f, rounding + 1.f + font * 0.2f));
    return BorderGrab{kSideGrab, std::floor(drawn * 0.75f)};
}

bool pointer_on_window_border(const std::array<float, 4>& body, float x, float y, BorderGrab grab) {
    const auto [x0, y0, x1, y1] = body;
    const float r = grab.side, c = grab.corner;
    if (y < y0 || x < x0 - r || x > x1 + r || y > y1 + r) return false;
    const float left = std::abs(x - x0), right = std::abs(x - x1), bottom = std::abs(y - y1);
    if (left <= r || right <= r || bottom <= r) return true;
    return bottom <= c && (left <= c || right <= c);
}

}  // namespace orvane::ui
