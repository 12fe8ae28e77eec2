/*
 * Builds the swatch lists as named sets of colour codes and turns a code back into three channel
 * fractions. Fixed sets come from literal codes or from numbers formatted by codes, and one set is
 * computed by stepping the hue. swatch_tab_sets starts from the built-in list and appends what the
 * settings hold.
 */
#include "settings/swatch_sets.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "settings/settings.h"
#include "ui/text_utilities.h"

namespace orvane {

namespace {

std::vector<std::string> codes(std::initializer_list<uint32_t> values) {
    std::vector<std::string> out;
    for (uint32_t v : values) out.push_back(ui::rgb_hex_text(v));
    return out;
}

}  // namespace

std::array<float, 3> parse_hex_color(std::string_view text) {
    while (text.starts_with('#')) text.remove_prefix(1);
    if (text.starts_with('+')) text.remove_prefix(1);
    uint32_t value = 0;
    bool ok = !text.empty();
    // Checking each character first refuses a second sign or a blank. The cast matters because
    // isxdigit is undefined for negative char values.
    for (char c : text) ok = ok && std::isxdigit(static_cast<unsigned char>(c));
    if (ok) {
        const auto r = std::from_chars(text.data(), text.data() + text.size(), value, 16);
        // More than 32 bits, as in "1FFFFFFFF", is out of range and gives black. Length is
        // otherwise free: "#FFF" is 0x000FFF, so red 0, green 15/255 and blue 1, and in
        // "#80FF8040" the top byte is ignored.
        ok = r.ec == std::errc() && r.ptr == text.data() + text.size();
    }
    if (!ok) value = 0;
    return {float((value >> 16) & 0xFF) / 255.f, float((value >> 8) & 0xFF) / 255.f, float(value & 0xFF) / 255.f};
}

void generate_hue_swatches(uint32_t first, uint32_t end, std::vector<std::string>& out) {
    for (uint32_t i = first; i < end; ++i) {
        // Hue in sixths of a turn: the whole part picks the sector, the rest blends within it. For
        // i = 3, h is 1.125, so sector 1 with f = 0.125, q = 0.8847 and the colour {0.8847, 0.95,
        // 0.4275}. Step 16 wraps round to the colour of step 0.
        const float h = float(i) * 0.0625f * 6.f;
        const float whole = std::trunc(h);
        const uint32_t sector = uint32_t(whole) % 6;
        const float f = h - whole, v = 0.95f, s = 0.55f;
        // p is v * (1 - s), written out as 0.4275; it must change along with v or s.
        const float p = 0.4275f, q = (1.f - f * s) * v, t = (1.f - (1.f - f) * s) * v;
        const std::array<float, 3> rgb = sector == 0   ? std::array{v, t, p}
                                         : sector == 1 ? std::array{q, v, p}
                                         : sector == 2 ? std::array{p, v, t}
                                         : sector == 3 ? std::array{p, q, v}
                                         : sector == 4 ? std::array{t, p, v}
                                                       : std::array{v, p, q};
        out.push_back(ui::swatch_hex_texts({rgb}).front());
    }
}

std::vector<SwatchSet> default_swatch_sets() {
    std::vector<SwatchSet> sets;
    sets.push_back({"RGB", {"#FF0000", "#FFFF00", "#00FF00", "#00FFFF", "#0000FF", "#FF00FF", "#FFFFFF", "#000000"}});
    sets.push_back({"CMYK", {"#00AEEF", "#EC008C", "#FFF200", "#231F20", "#2E3192", "#00A651", "#ED1C24", "#FFFFFF"}});
    sets.push_back({"Grayscale", codes({0xFFFFFF, 0xEBEBEB, 0xD6D6D6, 0xC2C2C2, 0xADADAD, 0x999999, 0x858585, 0x707070,
                                        0x5C5C5C, 0x474747, 0x333333, 0x000000})});
    sets.push_back({"Pastel", codes({0xF7977A, 0xF9AD81, 0xFDC689, 0xFFF799, 0xC4DF9B, 0xA3D39C, 0x82CA9C, 0x7ACCC8,
                                     0x6DCFF6, 0x7DA7D9, 0x8393CA, 0x8781BD, 0xA187BE, 0xBC8DBF, 0xF49AC1, 0xF6989D})});
    SwatchSet light{"Light", {}};
    // Sixteen steps of 1/16 make one full turn without repeating the first hue.
    generate_hue_swatches(0, 16, light.colors);
    sets.push_back(std::move(light));
    sets.push_back({"Pure", codes({0xED1C24, 0xF26522, 0xF7941D, 0xFFF200, 0x8DC63F, 0x39B54A, 0x00A651, 0x00A99D,
                                   0x00AEEF, 0x0072BC, 0x0054A6, 0x2E3192, 0x662D91, 0x92278F, 0xEC008C, 0xED145B})});
    sets.push_back({"Dark", codes({0x9E0B0F, 0xA0410D, 0xA36209, 0xABA000, 0x598527, 0x197B30, 0x007236, 0x00746B,
                                   0x0076A3, 0x004B80, 0x003471, 0x1B1464, 0x440E62, 0x630460, 0x9E005D, 0x9E0039,
                                   0x8C6239, 0x754C24, 0x603913, 0x3C2415})});
    return sets;
}

std::vector<SwatchSet> swatch_tab_sets(const Settings& settings) {
    std::vector<SwatchSet> sets = default_swatch_sets();
    // Names are not compared, so a library called "RGB" appears as a second set beside the
    // built-in one.
    for (const auto& [name, colours] : settings.swatch_libraries) sets.push_back({name, colours});
    if (!settings.custom_swatches.empty()) sets.push_back({"Custom", settings.custom_swatches});
    return sets;
}

}  // namespace orvane
