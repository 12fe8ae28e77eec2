#pragma once
// Swatch sets and colour codes ("#" and six upper-case hex digits): the built-in sets the
// Swatches tab shows before the user's own, and the codes read back into colours.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

struct Settings;

struct SwatchSet {
    std::string name;
    std::vector<std::string> colors;
};

// Leading "#"s skipped, the rest read as an unsigned 32-bit hex number (one leading "+"
// allowed); red bits 16–23, green 8–15, blue 0–7, each / 255. Text that does not read: black.
std::array<float, 3> parse_hex_color(std::string_view text);
// The codes of hue steps first … end − 1 (1/16 turn each, value 0.95, saturation 0.55).
void generate_hue_swatches(uint32_t first, uint32_t end, std::vector<std::string>& out);
// "RGB", "CMYK", "Grayscale", "Pastel", "Light", "Pure", "Dark", built anew at each call.
std::vector<SwatchSet> default_swatch_sets();
// The Swatches tab's list: the built-in sets, the loaded libraries, then "Custom" with the
// custom swatches when there are any.
std::vector<SwatchSet> swatch_tab_sets(const Settings& settings);

}  // namespace orvane
