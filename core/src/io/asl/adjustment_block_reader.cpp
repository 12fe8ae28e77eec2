/*
 * Turns the payload of a Photoshop adjustment block into an operation id with named values.
 * decode_psd_adjustment_block picks a reader by the four-character key. Some readers take
 * big-endian fields at fixed offsets, some parse a descriptor, and others pass the bytes,
 * rearranged if needed, to the preset reader. A payload that a reader cannot follow gives
 * Unconverted, while an unknown key gives NotAdjustment.
 */
#include <array>
#include <cmath>
#include <string>

#include "base/byte_reader.h"
#include "io/asl/adjustment_blocks.h"
#include "io/descriptor/descriptor_lookup.h"
#include "io/descriptor/descriptor_reader.h"
#include "io/psd_adjust/psd_lab.h"
#include "model/gradient_record.h"
#include "pixels/channel_rules.h"
#include "presets/gradient_params.h"
#include "presets/preset_reader.h"

namespace orvane {
namespace {

using Values = std::vector<NamedValue>;
using Read = AdjustmentBlockRead;

Read converted(std::string op, Values values) { return ConvertedAdjustment{std::move(op), std::move(values)}; }

// Big-endian fields at fixed offsets; none beyond the payload.
struct Fields {
    std::span<const uint8_t> p;
    // Compares against the space left instead of adding at + n, so a huge offset or length read
    // from the payload cannot wrap around and pass.
    bool fits(size_t at, size_t n) const { return at <= p.size() && n <= p.size() - at; }
    std::optional<uint16_t> u16(size_t at) const {
        if (!fits(at, 2)) return std::nullopt;
        return uint16_t(p[at] << 8 | p[at + 1]);
    }
    std::optional<int16_t> i16(size_t at) const {
        auto v = u16(at);
        if (!v) return std::nullopt;
        // Reinterprets the 16 bits as two's complement: 0xFFFE becomes -2.
        return int16_t(*v);
    }
    std::optional<uint32_t> u32(size_t at) const {
        if (!fits(at, 4)) return std::nullopt;
        return uint32_t(p[at]) << 24 | uint32_t(p[at + 1]) << 16 | uint32_t(p[at + 2]) << 8 | p[at + 3];
    }
};

// Reuses the preset parser for blocks whose payload has the layout of a preset file; a parse error
// becomes Unconverted.
Read from_preset(std::string op, std::span<const uint8_t> bytes) {
    auto values = read_adjustment_preset(op, bytes);
    if (!values) return Unconverted{};
    return converted(std::move(op), std::move(*values));
}

std::optional<Descriptor> versioned_descriptor(std::span<const uint8_t> payload) {
    // The descriptor must be preceded by the 32-bit big-endian version 16; any other version is
    // refused before parsing.
    if (payload.size() < 4 || payload[0] != 0 || payload[1] != 0 || payload[2] != 0 || payload[3] != 16)
        return std::nullopt;
    ByteReader in(payload.subspan(4));
    auto d = read_descriptor(in);
    if (!d) return std::nullopt;
    return std::move(*d);
}

Read brightness_contrast_descriptor(std::span<const uint8_t> payload) {
    auto d = versioned_descriptor(payload);
    if (!d) return Unconverted{};
    return converted("image.adjust.brightness_contrast", read_brightness_contrast_descriptor(d->items));
}

Read vibrance(std::span<const uint8_t> payload) {
    auto d = versioned_descriptor(payload);
    if (!d) return Unconverted{};
    Values v;
    // A missing key counts as 0, so only an unreadable descriptor fails. Saturation is stored
    // under the key "Strt".
    push_named_value(v, "vibrance", descriptor_number_at(d->items, "vibrance").value_or(0.f));
    push_named_value(v, "saturation", descriptor_number_at(d->items, "Strt").value_or(0.f));
    return converted("image.adjust.vibrance", std::move(v));
}

Read photo_filter(std::span<const uint8_t> payload) {
    const Fields f{payload};
    // The size test comes first and covers the fixed-offset reads below, whose optionals are
    // dereferenced unchecked; the last byte used is at 16. Only version 2 with colour space 7
    // (Lab) is accepted.
    if (payload.size() < 17 || *f.u16(0) != 2 || *f.u16(2) != 7) return Unconverted{};
    // Components are stored in hundredths: 6706 is L = 67.06. The value at offset 10 is passed
    // over.
    const float l = float(*f.u16(4)) / 100.f, a = float(*f.i16(6)) / 100.f, b = float(*f.i16(8)) / 100.f;
    const Rgb rgb = lab_to_srgb(l, a, b);
    // This is the Lab triple the writer stores for colour index 0. The tolerance absorbs float
    // rounding and a difference of one hundredth. Any other colour becomes index 20, for which the
    // writer uses color_r, color_g and color_b.
    const bool warming = std::abs(l - 67.06f) < 0.02f && std::abs(a - 32.f) < 0.02f && std::abs(b - 120.f) < 0.02f;
    Values v;
    push_named_value(v, "color", warming ? 0.f : 20.f);
    push_named_value(v, "density", float(*f.u32(12)));
    push_named_value(v, "preserve", payload[16] != 0 ? 1.f : 0.f);
    push_named_value(v, "color_r", rgb.r);
    push_named_value(v, "color_g", rgb.g);
    push_named_value(v, "color_b", rgb.b);
    return converted("image.adjust.photo_filter", std::move(v));
}

Read color_balance(std::span<const uint8_t> payload) {
    if (payload.size() < 19) return Unconverted{};
    const Fields f{payload};
    static const std::array<const char*, 3> ranges = {"shadows", "midtones", "highlights"};
    static const std::array<const char*, 3> parts = {"cyan_red", "magenta_green", "yellow_blue"};
    Values v;
    for (size_t r = 0; r < 3; ++r)
        for (size_t c = 0; c < 3; ++c) {
            // Three ranges of three 16-bit values: highlights / magenta_green has r = 2, c = 1 and
            // sits at offset 14. The values fill bytes 0 … 17, so byte 18 is the preserve flag and
            // 19 bytes are the minimum.
            const float value = float(*f.i16(6 * r + 2 * c));
            push_named_value(v, std::string(ranges[r]) + "_" + parts[c], value);
            // Midtones are stored under the bare names too, matching tone = 1 below: the writer
            // takes the selected range from the bare names.
            if (r == 1) push_named_value(v, parts[c], value);
        }
    push_named_value(v, "tone", 1);
    push_named_value(v, "preserve", payload[18] != 0 ? 1.f : 0.f);
    return converted("image.adjust.color_balance", std::move(v));
}

Read selective_color(std::span<const uint8_t> payload) {
    // Four bytes are needed for the method field at offset 2; the values further on are checked
    // one by one.
    if (payload.size() <= 3) return Unconverted{};
    const Fields f{payload};
    static const std::array<const char*, 9> colours = {"reds",  "yellows",  "greens",  "cyans", "blues",
                                                       "magentas", "whites", "neutrals", "blacks"};
    static const std::array<const char*, 4> parts = {"cyan", "magenta", "yellow", "black"};
    Values v;
    push_named_value(v, "method", *f.u16(2) != 0 ? 1.f : 0.f);
    push_named_value(v, "colors", 0);
    for (size_t k = 0; k < colours.size(); ++k)
        for (size_t j = 0; j < parts.size(); ++j) {
            // Nine colours of four values follow a 12-byte head. The last one (k = 8, j = 3) is at
            // 12 + 64 + 6 = 82, so a payload under 84 bytes ends as Unconverted.
            const auto value = f.i16(12 + 8 * k + 2 * j);
            if (!value) return Unconverted{};
            push_named_value(v, std::string(colours[k]) + "_" + parts[j], float(*value));
            // The first colour is repeated under the bare names because colors = 0 selects it.
            if (k == 0) push_named_value(v, parts[j], float(*value));
        }
    return converted("image.adjust.selective_color", std::move(v));
}

// Rebuilds a curves preset with exactly four channels from a block that stores only the channels
// whose bit is set, then lets the preset parser read it.
Read curves(std::span<const uint8_t> payload) {
    const Fields f{payload};
    if (payload.size() < 7) return Unconverted{};
    const uint32_t bits = *f.u32(3);
    // Preset head: version 4 and a count of 4 curves, each as a big-endian 16-bit number.
    std::vector<uint8_t> preset = {0, 4, 0, 4};
    size_t at = 7;
    for (uint32_t bit = 0; bit < 4; ++bit) {
        if (bits & (1u << bit)) {
            const auto n = f.u16(at);
            // A curve is a point count and 4 bytes per point, so 3 points take 14 bytes. The whole
            // curve must fit before it is copied.
            if (!n || !f.fits(at, 2 + 4 * size_t(*n))) return Unconverted{};
            preset.insert(preset.end(), payload.begin() + long(at), payload.begin() + long(at + 2 + 4 * size_t(*n)));
            at += 2 + 4 * size_t(*n);
        } else {
            // A channel without its bit gets the identity curve: two points, (0, 0) and (255,
            // 255).
            preset.insert(preset.end(), {0, 2, 0, 0, 0, 0, 0, 0xFF, 0, 0xFF});
        }
    }
    // Curves of higher bits are stepped over, not converted, but a count that cannot be read still
    // fails the block.
    for (uint32_t bit = 4; bit < 32; ++bit) {
        if (!(bits & (1u << bit))) continue;
        const auto n = f.u16(at);
        if (!n) return Unconverted{};
        at += 2 + 4 * size_t(*n);
    }
    return from_preset("image.adjust.curves", preset);
}

Read gradient_map(std::span<const uint8_t> payload) {
    if (payload.size() < 8) return Unconverted{};
    const Fields f{payload};
    const bool reverse = payload[2] != 0, dither = payload[3] != 0;
    // The "Gcls" tag is optional; when present, it moves all later fields by 4 bytes.
    const size_t skip = f.fits(4, 4) && std::string_view(reinterpret_cast<const char*>(&payload[4]), 4) == "Gcls" ? 4 : 0;
    const auto name_units = f.u32(4 + skip);
    if (!name_units) return Unconverted{};
    // The name is counted in 16-bit units, hence the factor 2. With the tag and an empty name, the
    // stop count is at offset 12 and the stops start at 14.
    const size_t count_at = 8 + skip + 2 * size_t(*name_units);
    const auto count = f.u16(count_at);
    if (!count) return Unconverted{};
    Gradient g;
    g.name = "Custom";
    g.smoothness = 1.f;
    for (size_t i = 0; i < *count; ++i) {
        const size_t at = count_at + 2 + 20 * i;
        const auto location = f.u32(at), mid = f.u32(at + 4);
        const auto space = f.u16(at + 8);
        const Rgb16Color c = read_rgb16_color(payload, {at + 10, at + 12, at + 14});
        // A stop cut off by the end of the payload, or one whose colour space is not 0 (RGB),
        // rejects the whole gradient instead of dropping the stop.
        if (!location || !mid || !space || *space != 0 || !c.present[0] || !c.present[1] || !c.present[2])
            return Unconverted{};
        // Positions run to 4096 and midpoints are percentages: 2048 and 50 both become 0.5.
        g.stops.push_back(GradientStop{float(*location) / 4096.f, float(*mid) / 100.f, 0,
                                       Rgb{c.value[0], c.value[1], c.value[2]}});
    }
    ParamMap map;
    gradient_to_params(gradient_normalized(g), map);
    Values v;
    for (const auto& [key, value] : map) push_named_value(v, key, value);
    // Choice 2 makes the writer rebuild the gradient from these parameters, and method 2 is the
    // one it accepts.
    push_named_value(v, "gradient", 2);
    push_named_value(v, "method", 2);
    push_named_value(v, "reverse", reverse ? 1.f : 0.f);
    push_named_value(v, "dither", dither ? 1.f : 0.f);
    return converted("image.adjust.gradient_map", std::move(v));
}

}  // namespace

// Shared through the header; missing keys fall back to 0 and to the non-legacy mode.
std::vector<NamedValue> read_brightness_contrast_descriptor(std::span<const DescItem> items) {
    std::vector<NamedValue> v;
    push_named_value(v, "brightness", descriptor_number_at(items, "Brgh").value_or(0.f));
    push_named_value(v, "contrast", descriptor_number_at(items, "Cntr").value_or(0.f));
    push_named_value(v, "use_legacy", descriptor_bool_at(items, "useLegacy").value_or(false) ? 1.f : 0.f);
    return v;
}

// The size tests before the direct field reads are what allow their optionals to be dereferenced.
// Too short a payload for "thrs", "brit" or "post", or an empty "CgEd", is reported as
// NotAdjustment, not as Unconverted. "clrL" is recognised but has no conversion.
AdjustmentBlockRead decode_psd_adjustment_block(std::string_view key, std::span<const uint8_t> payload) {
    const Fields f{payload};
    if (key == "CgEd") return payload.empty() ? Read{NotAdjustment{}} : brightness_contrast_descriptor(payload);
    if (key == "selc") return selective_color(payload);
    if (key == "grdm") return gradient_map(payload);
    if (key == "vibA") return vibrance(payload);
    if (key == "hue2") return from_preset("image.adjust.hue_saturation", payload);
    if (key == "thrs") {
        if (payload.size() < 2) return NotAdjustment{};
        return converted("image.adjust.threshold", {{"level", float(*f.u16(0))}});
    }
    if (key == "expA") return from_preset("image.adjust.exposure", payload);
    if (key == "clrL") return Unconverted{};
    if (key == "curv") return curves(payload);
    if (key == "blnc") return color_balance(payload);
    if (key == "blwh") return from_preset("image.adjust.black_white", payload);
    if (key == "brit") {
        if (payload.size() < 4) return NotAdjustment{};
        // The older block holds just the two numbers, so the legacy mode is set here and not read.
        return converted("image.adjust.brightness_contrast",
                         {{"brightness", float(*f.i16(0))}, {"contrast", float(*f.i16(2))}, {"use_legacy", 1.f}});
    }
    if (key == "levl") return from_preset("image.adjust.levels", payload);
    if (key == "mixr") return from_preset("image.adjust.channel_mixer", payload);
    if (key == "phfl") return photo_filter(payload);
    if (key == "post") {
        if (payload.size() < 2) return NotAdjustment{};
        return converted("image.adjust.posterize", {{"levels", float(*f.u16(0))}});
    }
    if (key == "nvrt") return converted("image.adjust.invert", {});
    return NotAdjustment{};
}

}  // namespace orvane
