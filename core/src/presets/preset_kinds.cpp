/*
 * Answers what preset kind an adjustment id has, which file extension goes with it and which
 * built-in presets it offers. Id lookups go through normalize_adjustment_id and then one table, so
 * spellings with "layer.adjust.", "adjust." or "image.adjust." give the same result. Preset lists
 * are built afresh on each call as name and value pairs, by one function per kind. Levels, channel
 * mixer and hue/saturation write their main settings under two sets of keys.
 */
#include "presets/preset_kinds.h"

#include <array>
#include <initializer_list>

namespace orvane {
namespace {

struct KindRow {
    std::string_view id;
    PresetKind kind;
    std::string_view extension;
    std::string_view name;
};

// Ids are stored in their normalised form, since row_of compares whole strings after normalising
// its argument. A new kind needs a row and a larger array size here, an enumerator in PresetKind
// and a case in preset_kind_for_adjustment.
constexpr std::array<KindRow, 6> kKinds = {{
    {"image.adjust.curves", PresetKind::Curves, "acv", "Curves"},
    {"image.adjust.levels", PresetKind::Levels, "alv", "Levels"},
    {"image.adjust.exposure", PresetKind::Exposure, "eap", "Exposure"},
    {"image.adjust.black_white", PresetKind::BlackWhite, "blw", "Black & White"},
    {"image.adjust.channel_mixer", PresetKind::ChannelMixer, "cha", "Channel Mixer"},
    {"image.adjust.hue_saturation", PresetKind::HueSaturation, "ahu", "Hue/Saturation"},
}};

// The pointer leads into the constant table, so it stays valid; null means the id has no row.
const KindRow* row_of(std::string_view id) {
    const std::string n = normalize_adjustment_id(id);
    for (const KindRow& r : kKinds)
        if (r.id == n) return &r;
    return nullptr;
}

using Point = std::pair<int, int>;

// The count key and the x and y keys of one curve.
void add_curve(BuiltinPreset& p, const std::string& prefix, std::initializer_list<Point> points) {
    p.values.emplace_back(prefix + "n", float(points.size()));
    int i = 0;
    for (const Point& pt : points) {
        p.values.emplace_back(prefix + "x" + std::to_string(i), float(pt.first));
        p.values.emplace_back(prefix + "y" + std::to_string(i), float(pt.second));
        ++i;
    }
}

// Channels left out are written as curves of 0 points, so each curves preset states all four
// counts and replaces whatever count was set before.
BuiltinPreset curve(std::string name, std::initializer_list<Point> rgb, std::initializer_list<Point> r = {},
                    std::initializer_list<Point> g = {}, std::initializer_list<Point> b = {}) {
    BuiltinPreset p{std::move(name), {}};
    add_curve(p, "", rgb);
    add_curve(p, "r", r);
    add_curve(p, "g", g);
    add_curve(p, "b", b);
    return p;
}

// Points are input and output levels from 0 to 255 in rising input order. "Darker" takes 130 down
// to 101; "Color Negative" leaves the main curve straight and inverts in the channels.
std::vector<BuiltinPreset> curves_presets() {
    return {
        curve("Color Negative", {{0, 0}, {255, 255}}, {{33, 255}, {119, 127}, {185, 0}},
              {{28, 255}, {77, 127}, {132, 0}}, {{25, 255}, {60, 127}, {108, 0}}),
        curve("Cross Process", {{0, 0}, {255, 255}}, {{0, 0}, {64, 40}, {128, 125}, {175, 190}, {255, 255}},
              {{0, 0}, {64, 48}, {97, 128}, {190, 208}, {255, 208}}, {{0, 0}, {59, 24}, {181, 223}, {255, 255}}),
        curve("Darker", {{0, 0}, {130, 101}, {255, 255}}),
        curve("Increase Contrast", {{0, 0}, {38, 17}, {212, 231}, {231, 250}, {255, 255}}),
        curve("Lighter", {{0, 0}, {103, 125}, {255, 255}}),
        curve("Linear Contrast", {{0, 0}, {78, 73}, {177, 182}, {255, 255}}),
        curve("Medium Contrast", {{0, 0}, {73, 56}, {163, 164}, {255, 255}}),
        curve("Negative", {{0, 255}, {255, 0}}),
        curve("Strong Contrast", {{0, 0}, {77, 50}, {151, 153}, {175, 188}, {255, 255}}),
    };
}

std::vector<BuiltinPreset> levels_presets() {
    struct Row {
        const char* name;
        float in_black, gamma, in_white;
    };
    static const Row rows[] = {{"Darker", 15, 1, 255},          {"Increase Contrast 1", 10, 1, 245},
                               {"Increase Contrast 2", 20, 1, 235}, {"Increase Contrast 3", 30, 1, 225},
                               {"Lighten Shadows", 0, 1.6f, 255},  {"Lighter", 0, 1, 230},
                               {"Midtones Brighter", 0, 1.25f, 255}, {"Midtones Darker", 0, 0.75f, 255}};
    std::vector<BuiltinPreset> out;
    // Each row goes out under the plain keys, with channel 0, and again under the "rgb_" keys.
    // Both copies come from the same fields, so they agree; a setting added to one set has to be
    // added to the other. The output range stays 0 to 255.
    for (const Row& r : rows)
        out.push_back({r.name,
                       {{"channel", 0}, {"in_black", r.in_black}, {"gamma", r.gamma}, {"in_white", r.in_white},
                        {"out_black", 0}, {"out_white", 255}, {"rgb_in_black", r.in_black}, {"rgb_gamma", r.gamma},
                        {"rgb_in_white", r.in_white}, {"rgb_out_black", 0}, {"rgb_out_white", 255}}});
    return out;
}

std::vector<BuiltinPreset> exposure_presets() {
    std::vector<BuiltinPreset> out;
    // The first element names std::pair to give the list its type; the others are converted to it.
    for (auto [name, stops] : {std::pair{"Minus 1.0", -1.f}, {"Minus 2.0", -2.f}, {"Plus 1.0", 1.f}, {"Plus 2.0", 2.f}})
        out.push_back({name, {{"exposure", stops}, {"offset", 0}, {"gamma", 1}}});
    return out;
}

std::vector<BuiltinPreset> black_white_presets() {
    struct Row {
        const char* name;
        float v[6];
    };
    static const Row rows[] = {
        {"Blue Filter", {0, 0, 0, 110, 110, 110}},
        {"Darker", {30, 50, 30, 50, 10, 70}},
        {"Green Filter", {50, 120, 90, 50, 0, 0}},
        {"High Contrast Blue Filter", {-50, -50, -50, 150, 150, 150}},
        {"High Contrast Red Filter", {120, 120, -10, -50, -50, 120}},
        {"Infrared", {-40, 235, 144, -68, -3, -107}},
        {"Lighter", {50, 70, 50, 70, 30, 90}},
        {"Maximum Black", {0, 0, 0, 0, 0, 0}},
        {"Maximum White", {100, 100, 100, 100, 100, 100}},
        {"Neutral Density", {128, 128, 100, 100, 128, 100}},
        {"Red Filter", {120, 110, -10, -50, 0, 120}},
        {"Yellow Filter", {120, 110, 40, -30, 0, 70}},
    };
    // This order must match the columns of Row::v, as the loop below pairs them by index:
    // "Infrared" sets reds to −40 and yellows to 235.
    static const char* keys[] = {"reds", "yellows", "greens", "cyans", "blues", "magentas"};
    std::vector<BuiltinPreset> out;
    for (const Row& r : rows) {
        BuiltinPreset p{r.name, {}};
        for (int i = 0; i < 6; ++i) p.values.emplace_back(keys[i], r.v[i]);
        out.push_back(std::move(p));
    }
    return out;
}

std::vector<BuiltinPreset> channel_mixer_presets() {
    struct Row {
        const char* name;
        float r, g, b, c;
    };
    // Red, green and blue add up to 100 in each row, as in −70 + 200 − 30. The loop writes them
    // under the long names and again as "mr", "mg" and "mb".
    static const Row rows[] = {{"Black & White Infrared", -70, 200, -30, 0},
                               {"Black & White with Blue Filter", 0, 0, 100, 0},
                               {"Black & White with Green Filter", 0, 100, 0, 0},
                               {"Black & White with Orange Filter", 50, 50, 0, 0},
                               {"Black & White with Red Filter", 100, 0, 0, 0},
                               {"Black & White with Yellow Filter", 34, 66, 0, 0}};
    std::vector<BuiltinPreset> out;
    for (const Row& r : rows)
        out.push_back({r.name,
                       {{"output", 3}, {"monochrome", 1}, {"red", r.r}, {"green", r.g}, {"blue", r.b},
                        {"constant", r.c}, {"mr", r.r}, {"mg", r.g}, {"mb", r.b}, {"mc", r.c}}});
    return out;
}

std::vector<BuiltinPreset> hue_saturation_presets() {
    struct Row {
        const char* name;
        float colorize, hue, saturation, lightness;
    };
    // Only "Cyanotype" and "Sepia" set colorize. Hue, saturation and lightness are repeated under
    // "master_" keys, next to edit 0; colorize has no such copy.
    static const Row rows[] = {{"Cyanotype", 1, -145, 25, 0},           {"Increase Saturation More", 0, 0, 30, 0},
                               {"Increase Saturation", 0, 0, 10, 0},     {"Old Style", 0, 0, -40, 5},
                               {"Red Boost", 0, -5, 20, 0},              {"Sepia", 1, 35, 25, 0},
                               {"Strong Saturation", 0, 0, 50, 0},       {"Yellow Boost", 0, 5, 20, 0}};
    std::vector<BuiltinPreset> out;
    for (const Row& r : rows)
        out.push_back({r.name,
                       {{"edit", 0}, {"colorize", r.colorize}, {"hue", r.hue}, {"saturation", r.saturation},
                        {"lightness", r.lightness}, {"master_hue", r.hue}, {"master_saturation", r.saturation},
                        {"master_lightness", r.lightness}}});
    return out;
}

}  // namespace

std::string normalize_adjustment_id(std::string_view id) {
    // "layer.adjust.curves" becomes "adjust.curves" here and "image.adjust.curves" below. The
    // order matters: with the steps swapped, the "adjust." test would not find its text at the
    // front.
    if (id.starts_with("layer.")) id.remove_prefix(6);
    if (id.starts_with("adjust.")) return "image." + std::string(id);
    return std::string(id);
}

std::optional<PresetKind> preset_kind_of(std::string_view id) {
    const KindRow* r = row_of(id);
    if (!r) return std::nullopt;
    return r->kind;
}

std::optional<std::string> preset_extension_for(std::string_view id) {
    const KindRow* r = row_of(id);
    if (!r) return std::nullopt;
    return std::string(r->extension);
}

std::string_view preset_kind_name(PresetKind kind) {
    for (const KindRow& r : kKinds)
        if (r.kind == kind) return r.name;
    return "";
}

std::vector<BuiltinPreset> preset_kind_for_adjustment(std::string_view id) {
    const auto kind = preset_kind_of(id);
    if (!kind) return {};
    // With no default case, compilers can warn when an enumerator is not handled; the return after
    // the switch covers a value outside the enumeration.
    switch (*kind) {
        case PresetKind::Curves: return curves_presets();
        case PresetKind::Levels: return levels_presets();
        case PresetKind::Exposure: return exposure_presets();
        case PresetKind::BlackWhite: return black_white_presets();
        case PresetKind::ChannelMixer: return channel_mixer_presets();
        case PresetKind::HueSaturation: return hue_saturation_presets();
    }
    return {};
}

}  // namespace orvane
