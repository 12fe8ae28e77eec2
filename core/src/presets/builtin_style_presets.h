#pragma once
// The 21 built-in layer style presets, in display order: a name (shown translated) and
// its style text ("null" for "None", no style). The Styles panel and the dock's Styles
// tab show these, then the user's imported styles.
#include <span>
#include <string_view>

namespace orvane {

struct StylePreset {
    std::string_view name;
    std::string_view style_text;
};

std::span<const StylePreset> builtin_style_presets();

}  // namespace orvane
