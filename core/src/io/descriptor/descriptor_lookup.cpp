/*
 * Reads typed values out of a parsed descriptor's items and turns them into colours, blend modes
 * and overlays. The typed lookups all go through descriptor_value_at and treat a missing key and a
 * value of the wrong type alike, as nothing found. The converters build on them, and
 * overlays_from_descriptors puts defaults in place of what is absent. One key table serves both
 * directions of the blend mode mapping.
 */
#include "io/descriptor/descriptor_lookup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace orvane {

namespace {

// Every mode's key, in the order of BlendMode's codes.
constexpr std::array<std::string_view, kBlendModeCount> kBlendKeys = {
    "Nrml",        "Nrml",       "Dslv",        "Drkn",         "Mltp",     "CBrn",
    "linearBurn",  "darkerColor", "Lghn",       "Scrn",         "CDdg",     "linearDodge",
    "lighterColor", "Ovrl",       "SftL",        "HrdL",         "vividLight", "linearLight",
    "pinLight",    "hardMix",    "Dfrn",        "Xclu",         "blendSubtraction", "blendDivide",
    "H   ",        "Strt",       "Clr ",        "Lmns",
};

}  // namespace

// Scans in file order, so the first of several equal keys wins. The pointer refers into the
// caller's items and is valid only while they stay alive and unmodified.
const DescValue* descriptor_value_at(std::span<const DescItem> items, std::string_view key) {
    for (const DescItem& item : items)
        if (item.key == key) return &item.value;
    return nullptr;
}

// Accepts plain doubles, unit floats and integers, since a number may be stored as any of them;
// the unit is not available here. Booleans and text give nothing.
std::optional<float> descriptor_number_at(std::span<const DescItem> items, std::string_view key) {
    const DescValue* v = descriptor_value_at(items, key);
    if (!v) return std::nullopt;
    if (const double* d = std::get_if<double>(&v->value)) return float(*d);
    if (const auto* u = std::get_if<DescValue::UnitFloat>(&v->value)) return float(u->value);
    if (const int64_t* i = v->as_integer()) return float(*i);
    return std::nullopt;
}

std::optional<bool> descriptor_bool_at(std::span<const DescItem> items, std::string_view key) {
    const DescValue* v = descriptor_value_at(items, key);
    // Tests the pointer, not the flag, so a stored false is returned as false and not as missing.
    if (!v || !v->as_bool()) return std::nullopt;
    return *v->as_bool();
}

const std::string* descriptor_text_at(std::span<const DescItem> items, std::string_view key) {
    const DescValue* v = descriptor_value_at(items, key);
    return v ? v->as_text() : nullptr;
}

const std::string* descriptor_enum_at(std::span<const DescItem> items, std::string_view key) {
    const DescValue* v = descriptor_value_at(items, key);
    return v ? v->as_enum() : nullptr;
}

const Descriptor* descriptor_object_at(std::span<const DescItem> items, std::string_view key) {
    const DescValue* v = descriptor_value_at(items, key);
    return v ? v->as_object() : nullptr;
}

const DescValue::List* descriptor_list_at(std::span<const DescItem> items, std::string_view key) {
    const DescValue* v = descriptor_value_at(items, key);
    return v ? v->as_list() : nullptr;
}

// The keys present decide the colour model, tried as RGB, grey, HSB, then CMYK. A model counts
// only when all its components are numbers; otherwise the next is tried. Results are not clamped
// to 0 … 1.
std::optional<Rgb> descriptor_color(std::span<const DescItem> items, std::string_view key) {
    const Descriptor* obj = descriptor_object_at(items, key);
    if (!obj) return std::nullopt;
    const auto num = [&](std::string_view k) { return descriptor_number_at(obj->items, k); };
    if (auto r = num("Rd  "), g = num("Grn "), b = num("Bl  "); r && g && b)
        return Rgb{*r / 255.f, *g / 255.f, *b / 255.f};
    if (auto g = num("Gry ")) {
        // Grey is an amount of ink: 25 gives 0.75, and 100 gives black.
        const float v = 1.f - *g / 100.f;
        return Rgb{v, v, v};
    }
    if (auto h = num("H   "), s = num("Strt"), br = num("Brgh"); h && s && br) {
        // Brings the hue into one turn, then into sixths: -30 becomes 330, then 5.5. fmod keeps
        // the sign, hence the correction for negative values.
        float hue = std::fmod(*h, 360.f);
        if (hue < 0.f) hue += 360.f;
        hue /= 60.f;
        const float sat = *s / 100.f;
        const float val = *br / 100.f;
        // The offsets 5, 3 and 1 give red, green and blue. For hue 120 (2 sixths) at full
        // saturation and brightness, k is 1, 5 and 1 + 2 = 3, which gives 0, 1 and 0: pure green.
        const auto channel = [&](float n) {
            const float k = std::fmod(n + hue, 6.f);
            return val - val * sat * std::min(1.f, std::max(0.f, std::min(k, 4.f - k)));
        };
        return Rgb{channel(5.f), channel(3.f), channel(1.f)};
    }
    if (auto c = num("Cyn "), m = num("Mgnt"), y = num("Ylw "), k = num("Blck"); c && m && y && k) {
        // Black scales what each ink leaves: cyan 20 with black 50 gives red 0.8 · 0.5 = 0.4.
        const float black = 1.f - *k / 100.f;
        return Rgb{(1.f - *c / 100.f) * black, (1.f - *m / 100.f) * black, (1.f - *y / 100.f) * black};
    }
    return std::nullopt;
}

std::vector<Overlay> overlays_from_descriptors(std::span<const Descriptor> descriptors) {
    std::vector<Overlay> out;
    for (const Descriptor& d : descriptors) {
        Overlay o;
        o.blend = descriptor_blend_mode(d.items, "Md  ", BlendMode::Normal);
        o.color = descriptor_color(d.items, "Clr ").value_or(Rgb{1.f, 0.f, 0.f});
        // Opacity is a percentage: 40 becomes 0.4, and a missing value becomes 1.
        o.opacity = descriptor_number_at(d.items, "Opct").value_or(100.f) / 100.f;
        o.color_choice = ColorChoice::Custom;
        out.push_back(o);
    }
    return out;
}

// The fallback covers a missing key, a value that is not an enumeration and an unknown mode name.
BlendMode descriptor_blend_mode(std::span<const DescItem> items, std::string_view key, BlendMode fallback) {
    const std::string* value = descriptor_enum_at(items, key);
    if (!value) return fallback;
    return blend_mode_from_descriptor_key(*value).value_or(fallback);
}

// A code outside the table gets the first key, "Nrml".
std::string_view blend_mode_descriptor_key(BlendMode mode) {
    const size_t code = size_t(mode);
    return code < kBlendKeys.size() ? kBlendKeys[code] : kBlendKeys[0];
}

std::optional<BlendMode> blend_mode_from_descriptor_key(std::string_view key) {
    // "Nrml" occurs twice in the table; leaving out PassThrough ensures that no key read from a
    // descriptor turns into that mode.
    for (size_t code = 0; code < kBlendKeys.size(); ++code)
        if (code != size_t(BlendMode::PassThrough) && kBlendKeys[code] == key) return BlendMode(code);
    return std::nullopt;
}

}  // namespace orvane
