/*
 * Reduces a layer style to the part that is drawn and measures how far effects reach.
 * visible_style works on a clone and leaves the caller's style as it was. The two measuring
 * functions do not look at `hidden` or `off`, so they must be given the result of visible_style to
 * count drawn effects only.
 */
#include "ops/layer_style/style_visibility.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ops/layer_style/style_effect_list.h"
#include "base/numeric.h"

namespace orvane {

std::optional<LayerStyle> visible_style(const LayerStyle& style) {
    if (style.hidden) return std::nullopt;
    LayerStyle copy = style.clone();
    // The loop below runs over its own list, whatever a removal does to copy.off.
    std::vector<std::string> off = copy.off;
    std::stable_sort(off.begin(), off.end(), [](const std::string& a, const std::string& b) {
        return split_effect_instance_id(a).number > split_effect_instance_id(b).number;
    });
    for (const std::string& id : off) remove_effect_instance(copy, id);
    copy.off.clear();
    if (style_is_empty(copy)) return std::nullopt;
    return copy;
}

std::optional<LayerStyle> visible_style(const std::optional<LayerStyle>& style) {
    if (!style) return std::nullopt;
    return visible_style(*style);
}

int32_t style_effect_margin(const LayerStyle& s) {
    double m = 0.0;
    // Starting from 0 makes a style without outward effects give 0, without the extra 2 pixels.
    auto widen = [&](double v) {
        if (v == v) m = std::max(m, v);
    };
    auto shadow = [&](const Shadow& d) { widen(double(d.distance) + double(d.size) + 2.0); };
    if (s.drop_shadow) shadow(*s.drop_shadow);
    for (const Shadow& d : s.copies.drop_shadow) shadow(d);
    if (s.outer_glow) widen(double(s.outer_glow->size) + 2.0);
    if (s.stroke) widen(double(s.stroke->size) + 2.0);
    for (const Stroke& st : s.copies.stroke) widen(double(st.size) + 2.0);
    if (s.bevel) widen(double(s.bevel->size) + double(s.bevel->soften) + 2.0);
    // A drop shadow of distance 5 and size 5.5 gives 12.5, hence 13.
    return saturate_cast<int32_t>(std::ceil(m));
}

int32_t interior_effect_reach(const LayerStyle& s) {
    double m = 0.0;
    auto widen = [&](double v) {
        if (v == v) m = std::max(m, v);
    };
    // A satin of distance 11 and size 14 gives 27 and outweighs an inner glow of size 20, which
    // gives 22.
    auto shadow = [&](const Shadow& d) { widen(double(d.distance) + double(d.size) + 2.0); };
    if (s.inner_shadow) shadow(*s.inner_shadow);
    for (const Shadow& d : s.copies.inner_shadow) shadow(d);
    if (s.inner_glow) widen(double(s.inner_glow->size) + 2.0);
    if (s.satin) widen(double(s.satin->distance) + double(s.satin->size) + 2.0);
    return saturate_cast<int32_t>(std::ceil(m));
}

}  // namespace orvane
