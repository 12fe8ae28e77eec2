/*
 * Converts a flat map of numbers into blending options, scaling 0 … 255 levels and percentages to
 * fractions and turning numbers of at least 0.5 into true flags. A missing key reads as 0, so an
 * empty map gives zero opacity and fill, not neutral settings.
 */
#include "model/records/blending_options.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/numeric.h"

namespace orvane {
namespace {

float param(const ParamMap& params, const std::string& key) {
    const auto it = params.find(key);
    return it == params.end() ? 0.f : it->second;
}

bool flag(const ParamMap& params, const std::string& key) { return param(params, key) >= 0.5f; }

// Black, black split, white split, white from "<prefix>_black" … "<prefix>_white".
std::array<float, 4> blend_range(const ParamMap& params, const std::string& prefix) {
    const float b = param(params, prefix + "_black") / 255.f;
    const float bs = param(params, prefix + "_black_split") / 255.f;
    const float ws = param(params, prefix + "_white_split") / 255.f;
    const float w = param(params, prefix + "_white") / 255.f;
    // Each split is kept from falling below the point before it: black 100, black split 50, white
    // split 80 and white 200 become 100, 100, 100, 200 (over 255).
    const float second = std::max(b, bs);
    const float third = std::max(second, std::min(ws, w));
    return {b, second, third, w};
}

uint8_t rounded_clamped(float v, int32_t hi) {
    // Clamping comes before narrowing: with `hi` 255, a 300 gives 255, where the cast alone would
    // wrap to 44.
    return uint8_t(std::clamp(round_to_i32(double(v)), int32_t(0), hi));
}

// Position 0 is normal, 1 … 26 the codes 2 … 27; anything else normal.
BlendMode blend_from_position(float v) {
    const int32_t position = std::max(to_i32(v), int32_t(0));  // truncated toward zero
    // The upper bound keeps `position + 1` below kBlendModeCount. A value of 1.9 truncates to 1
    // and gives code 2.
    if (position == 0 || position >= kBlendModeCount - 1) return BlendMode::Normal;
    return BlendMode(uint8_t(position + 1));
}

}  // namespace

BlendingOptions blending_options_from_params(const ParamMap& params) {
    constexpr std::array<float, 4> kAll{0.f, 0.f, 1.f, 1.f};
    BlendingOptions out;
    const std::array<float, 4> this_range = blend_range(params, "this");
    const std::array<float, 4> under = blend_range(params, "under");
    // Exact comparison works because 0 / 255 and 255 / 255 are exactly 0 and 1. When both ranges
    // are full, "blend_if" is not read.
    if (this_range != kAll || under != kAll)
        out.blend_if = BlendIf{this_range, under, rounded_clamped(param(params, "blend_if"), 3)};
    out.opacity = param(params, "opacity") / 100.f;
    out.fill = param(params, "fill") / 100.f;
    out.blend_mode = blend_from_position(param(params, "blend"));
    out.knockout = rounded_clamped(param(params, "knockout"), 255);
    // One bit per channel: red and blue without green give 1 | 4 = 5.
    out.channels = uint8_t((flag(params, "ch_r") ? 1u : 0u) | (flag(params, "ch_g") ? 2u : 0u) |
                           (flag(params, "ch_b") ? 4u : 0u));
    out.blend_interior = flag(params, "blend_interior");
    out.blend_clipped = flag(params, "blend_clipped");
    out.transparency_shapes = flag(params, "transparency_shapes");
    out.mask_hides_effects = flag(params, "mask_hides");
    out.vector_mask_hides_effects = flag(params, "vmask_hides");
    return out;
}

}  // namespace orvane
