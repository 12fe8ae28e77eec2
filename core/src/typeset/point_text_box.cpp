#include "typeset/point_text_box.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "typeset/text_layout.h"

namespace orvane {

namespace {

// Whether every glyph stands on the baseline it has in `drawn`: the same lines.
bool same_lines(const TextLayout& laid, const TextLayout& drawn) {
    if (laid.glyphs.size() != drawn.glyphs.size()) return false;
    for (size_t i = 0; i < laid.glyphs.size(); ++i)
        if (laid.glyphs[i].y != drawn.glyphs[i].y) return false;
    return true;
}

// The smallest whole-pixel value from `from` on that `fits` accepts, `fits` turning true
// as the value grows; none when even a very large one is refused.
std::optional<float> least_fitting(float from, const std::function<bool(float)>& fits) {
    if (fits(from)) return from;
    float refused = from, accepted = std::max(std::ceil(from) * 2.f, 16.f);
    for (int i = 0; !fits(accepted); ++i) {
        if (i == 24 || !std::isfinite(accepted)) return std::nullopt;
        refused = accepted;
        accepted *= 2.f;
    }
    while (accepted - refused > 1.f) {
        const float middle = std::floor((refused + accepted) / 2.f);
        if (middle <= refused) break;
        (fits(middle) ? accepted : refused) = middle;
    }
    return accepted;
}

}  // namespace

TextMeta point_text_in_box(FontRegistry& registry, const TextMeta& point, float min_width, float min_height) {
    TextMeta box = point;
    box.box_width = min_width;
    box.box_height = min_height;
    if (point.vertical || !(min_width > 0.f)) return box;
    TextMeta as_point = point;
    as_point.box_width = as_point.box_height = 0.f;
    const std::optional<TextLayout> drawn = layout_text_lines(registry, as_point, true);
    if (!drawn) return box;

    TextMeta unbounded = box;
    unbounded.box_height = 0.f;
    const std::optional<float> width = least_fitting(min_width, [&](float w) {
        unbounded.box_width = w;
        const std::optional<TextLayout> laid = layout_text_lines(registry, unbounded, true);
        return laid && same_lines(*laid, *drawn);
    });
    if (!width) return box;
    box.box_width = unbounded.box_width = *width;
    // Box text starts its lines at x; move the box so the first glyph lands where it was.
    if (!drawn->glyphs.empty())
        if (const std::optional<TextLayout> laid = layout_text_lines(registry, unbounded, true);
            laid && !laid->glyphs.empty())
            box.x += drawn->glyphs.front().x - laid->glyphs.front().x;

    if (min_height > 0.f) {
        TextMeta bounded = box;
        const std::optional<float> height = least_fitting(min_height, [&](float h) {
            bounded.box_height = h;
            return !text_overflows_box(registry, bounded);
        });
        if (height) box.box_height = *height;
    }
    return box;
}

}  // namespace orvane
