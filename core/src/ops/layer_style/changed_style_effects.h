#pragma once
// Which effects of a table a test picks: the Layer Style dialog's commit asks which of
// the ten effects it changed, which decides its history label.
#include <array>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace orvane {

// The ten effect ids in the order of the Layer Style dialog's list.
inline constexpr std::array<std::string_view, 10> kStyleDialogEffectIds = {
    "layer.style.bevel_emboss",   "layer.style.stroke",           "layer.style.inner_shadow",
    "layer.style.inner_glow",     "layer.style.satin",            "layer.style.color_overlay",
    "layer.style.gradient_overlay", "layer.style.pattern_overlay", "layer.style.outer_glow",
    "layer.style.drop_shadow",
};

// The ids for which the test holds, in table order.
std::vector<std::string_view> list_changed_style_effects(std::span<const std::string_view> ids,
                                                         const std::function<bool(std::string_view)>& changed);

}  // namespace orvane
