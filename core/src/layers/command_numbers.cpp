#include "layers/command_numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace orvane {
namespace {

float fit_zoom_within(uint32_t iw, uint32_t ih, float vw, float vh, float upper) {
    if (iw == 0 || ih == 0 || !(vw > 0.f) || !(vh > 0.f)) return 1.f;
    const float factor = std::min(vw * 0.96f / float(iw), vh * 0.96f / float(ih));
    return std::clamp(factor, 0.01f, upper);
}

}  // namespace

std::optional<uint8_t> parse_small_number(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + unsigned(c - '0');
        if (value > 255) return std::nullopt;
    }
    return uint8_t(value);
}

std::string format_percent(float fraction) {
    const double v = double(fraction) * 100.0;
    const double whole = std::round(v);
    char text[64];
    if (std::fabs(v - whole) < 0.005)
        std::snprintf(text, sizeof text, "%.0f%%", whole);
    else
        std::snprintf(text, sizeof text, "%.2f%%", v);
    return text;
}

float fit_zoom_factor(uint32_t image_width, uint32_t image_height, float view_width, float view_height) {
    return fit_zoom_within(image_width, image_height, view_width, view_height, 64.f);
}

float fit_zoom_factor_no_enlarge(uint32_t image_width, uint32_t image_height, float view_width, float view_height) {
    return fit_zoom_within(image_width, image_height, view_width, view_height, 1.f);
}

}  // namespace orvane
