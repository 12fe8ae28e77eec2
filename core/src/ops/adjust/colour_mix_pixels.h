#pragma once
// Channel Mixer, Black & White and Photo Filter: their settings read from the parameter
// map and their pixel functions. Each keeps alpha; Channel Mixer and Photo Filter take an
// exact 8-bit path when the pixel's colour lies on the 8-bit grid.
#include <array>
#include <cstdint>

#include "model/param_map.h"
#include "pixels/colour_transfer.h"
#include "pixels/pixel.h"

namespace orvane {

// Rows for output red, green, blue: (from red, from green, from blue, constant), as
// fractions and as 10-bit fixed point (fraction · 1024 truncated).
struct ChannelMixerMatrix {
    std::array<std::array<float, 4>, 3> f{};
    std::array<std::array<int64_t, 4>, 3> i{};
};

// "rr" … "bc" (percentages), or the row "mr" … "mc" for all three with "monochrome".
ChannelMixerMatrix channel_mixer_matrix(const ParamMap& params);
Rgba channel_mixer_pixel(const ChannelMixerMatrix& m, const Rgba& p);

struct BlackWhiteSettings {
    // "reds", "yellows", "greens", "cyans", "blues", "magentas" ÷ 100.
    std::array<float, 6> weights{};
    bool tint = false;
    Rgb3 tint_color{};
};

// The tint colour from "tint_hue" ÷ 360, "tint_saturation" ÷ 100, "tint_brightness" ÷ 100.
Rgb3 tint_color_from_hsb(const ParamMap& params);
BlackWhiteSettings black_white_settings(const ParamMap& params);
Rgba black_white_pixel(const BlackWhiteSettings& s, const Rgba& p);

struct PhotoFilterSettings {
    Rgb3 gains{1.f, 1.f, 1.f};
    bool preserve = false;
};

// The built-in filter colour of index 0 … 19 in 8-bit levels.
std::array<uint8_t, 3> photo_filter_preset(size_t index);
// The filter colour: preset round(max("color", 0)) ÷ 255, or from index 20 on the stored
// fractions "color_r", "color_g", "color_b".
Rgb3 photo_filter_color(const ParamMap& params);
// Per XYZ component 1 − density · (1 − Fᵢ / Wᵢ), F the decoded filter colour in XYZ and W white's.
Rgb3 photo_filter_gains(const Rgb3& filter_color, float density);
PhotoFilterSettings photo_filter_settings(const ParamMap& params);
Rgba photo_filter_pixel(const PhotoFilterSettings& s, const Rgba& p);

}  // namespace orvane
