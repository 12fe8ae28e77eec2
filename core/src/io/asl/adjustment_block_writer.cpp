/*
 * Turns an adjustment's operation and parameters into Photoshop adjustment blocks, the counterpart
 * of the block reader. encode_psd_adjustment_block normalises the operation id and picks a
 * builder, which writes big-endian fields, a descriptor or a preset's bytes. Numbers pass through
 * rounded_in before they are narrowed, so out-of-range parameters saturate instead of wrapping. An
 * empty optional means that the adjustment has no block form, and it is passed up unchanged.
 */
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "base/byte_writer.h"
#include "io/asl/adjustment_blocks.h"
#include "io/descriptor/descriptor_writer.h"
#include "io/psd_adjust/psd_lab.h"
#include "model/param_value.h"
#include "pixels/colour_transfer.h"
#include "model/gradient_library.h"
#include "model/gradient_record.h"
#include "model/gradient_segments.h"
#include "presets/gradient_params.h"
#include "presets/preset_writer.h"

namespace orvane {
namespace {

using Bytes = std::vector<uint8_t>;

// Rounded half away from zero into lo … hi; NaN gives 0 held to the range.
int64_t rounded_in(double v, int64_t lo, int64_t hi) {
    // NaN is handled first because it fails both comparisons below and would reach the integer
    // cast.
    if (std::isnan(v)) return std::clamp<int64_t>(0, lo, hi);
    const double r = std::round(v);
    // The limits are compared as doubles before the cast, so infinities and huge values return lo
    // or hi and are not converted. For put_i16, 40000 gives 32767 and -2.5 gives -3.
    if (r <= double(lo)) return lo;
    if (r >= double(hi)) return hi;
    return int64_t(r);
}
// Negative and NaN parameters select index 0.
uint64_t index_of(float v) { return uint64_t(rounded_in(v, 0, std::numeric_limits<int64_t>::max())); }
bool flag(float v) { return v >= 0.5f; }

void put_i16(ByteWriter& w, double v) { w.put_i16_be(int16_t(rounded_in(v, -32768, 32767))); }
void put_u16(ByteWriter& w, double v) { w.put_u16_be(uint16_t(rounded_in(v, 0, 65535))); }
void put_u32(ByteWriter& w, double v) { w.put_u32_be(uint32_t(rounded_in(v, 0, 4294967295ll))); }
int32_t i32(float v) { return int32_t(rounded_in(v, INT32_MIN, INT32_MAX)); }

// Moves the curves of a preset behind a block head, the reverse of what the block reader does.
// Each length is checked against the preset's size before it is copied; a preset that is too short
// gives no block.
std::optional<Bytes> curves_data(const ParamMap& params) {
    auto preset = write_adjustment_preset("image.adjust.curves", params);
    if (!preset) return std::nullopt;
    // One zero byte, the 16-bit version 1 and the 32-bit channel mask 0x0F, which announces the
    // four curves copied below.
    Bytes out = {0, 0, 1, 0, 0, 0, 0x0F};
    // The curves start after the preset's own 4-byte head.
    size_t at = 4;
    for (int c = 0; c < 4; ++c) {
        if (at + 2 > preset->size()) return std::nullopt;
        const size_t n = size_t((*preset)[at] << 8 | (*preset)[at + 1]);
        if (at + 2 + 4 * n > preset->size()) return std::nullopt;
        out.insert(out.end(), preset->begin() + long(at), preset->begin() + long(at + 2 + 4 * n));
        at += 2 + 4 * n;
    }
    return out;
}

Bytes vibrance_data(const ParamMap& params) {
    DescriptorWriter w;
    // The version word that the reader expects ahead of the descriptor.
    w.put_u32(16);
    w.begin_descriptor("null");
    // Descriptor longs hold whole numbers, so a fractional setting such as 12.6 is stored as 13.
    w.write_long("vibrance", i32(param_or(params, "vibrance", 0.f)));
    w.write_long("Strt", i32(param_or(params, "saturation", 0.f)));
    w.end_descriptor();
    return w.take_bytes();
}

Bytes brightness_contrast_data(const ParamMap& params) {
    DescriptorWriter w;
    w.put_u32(16);
    w.begin_descriptor("null");
    w.write_long("Vrsn", 1);
    w.write_long("Brgh", i32(param_or(params, "brightness", 0.f)));
    w.write_long("Cntr", i32(param_or(params, "contrast", 0.f)));
    w.write_long("means", 127);
    w.write_bool("Lab ", false);
    w.write_bool("useLegacy", flag(param_or(params, "use_legacy", 0.f)));
    w.write_bool("Auto", false);
    w.end_descriptor();
    return w.take_bytes();
}

// 8-bit RGB colours looked up by the "color" parameter. The order is part of the parameter's
// meaning and must not change.
constexpr std::array<std::array<uint8_t, 3>, 20> kPhotoFilters = {{
    {236, 138, 0}, {250, 150, 0}, {235, 177, 19}, {0, 109, 255}, {0, 93, 255},  {0, 181, 255}, {234, 26, 26},
    {243, 132, 23}, {249, 227, 28}, {25, 201, 25}, {29, 203, 234}, {29, 53, 234}, {155, 29, 234}, {227, 24, 227},
    {172, 122, 51}, {255, 0, 0},   {0, 34, 205},  {0, 140, 0},   {255, 213, 0}, {0, 194, 177},
}};

// sRGB to CIE Lab with the D50 white point (0.9642, 1, 0.8249). For white, all three f values are
// about 1, which gives L = 100 and a = b = 0.
std::array<double, 3> lab_of(Rgb c) {
    const auto xyz = rgb_to_xyz_d50(srgb_to_linear(c.r), srgb_to_linear(c.g), srgb_to_linear(c.b));
    // The straight line near black replaces the cube root, whose slope grows without limit towards
    // 0; the two parts meet at the threshold.
    auto f = [](float t) { return t > 0.008856453f ? std::cbrt(t) : t / 0.12841856f + 0.13793103f; };
    const float fx = f(xyz[0] / 0.9642f), fy = f(xyz[1]), fz = f(xyz[2] / 0.8249f);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

Bytes photo_filter_data(const ParamMap& params) {
    Bytes out;
    ByteWriter w(out);
    w.put_u16_be(2);
    w.put_u16_be(7);
    const uint64_t index = index_of(param_or(params, "color", 0.f));
    // Index 0 is written as fixed Lab numbers, not computed, so the reader recognises it and
    // returns index 0 again.
    if (index == 0) {
        w.put_u16_be(6706);
        w.put_i16_be(3200);
        w.put_i16_be(12000);
    } else {
        Rgb c;
        // Indices 1 to 19 come from the table. From 20 on the colour is the custom one, with
        // defaults close to 236, 138, 0 in 8 bits.
        if (index < 20) {
            const auto& e = kPhotoFilters[index];
            c = Rgb{float(e[0]) / 255.f, float(e[1]) / 255.f, float(e[2]) / 255.f};
        } else {
            c = Rgb{param_or(params, "color_r", 0.925f), param_or(params, "color_g", 0.541f),
                    param_or(params, "color_b", 0.f)};
        }
        const auto lab = lab_of(c);
        // Lab goes out in hundredths: L unsigned, a and b signed. White is stored as 10000, 0, 0.
        put_u16(w, 100.0 * lab[0]);
        put_i16(w, 100.0 * lab[1]);
        put_i16(w, 100.0 * lab[2]);
    }
    // Fills the fourth colour component, which puts the density at offset 12, where the reader
    // looks for it.
    w.put_u16_be(0);
    put_u32(w, param_or(params, "density", 25.f));
    w.put_u8(flag(param_or(params, "preserve", 1.f)) ? 1 : 0);
    w.put_zeros(3);
    return out;
}

Bytes color_balance_data(const ParamMap& params) {
    static const std::array<const char*, 3> ranges = {"shadows", "midtones", "highlights"};
    static const std::array<const char*, 3> parts = {"cyan_red", "magenta_green", "yellow_blue"};
    const uint64_t tone = index_of(param_or(params, "tone", 1.f));
    Bytes out;
    ByteWriter w(out);
    for (size_t r = 0; r < 3; ++r)
        for (const char* part : parts)
            put_i16(w, param_or(params, r == tone ? std::string(part) : std::string(ranges[r]) + "_" + part, 0.f));
    w.put_u8(flag(param_or(params, "preserve", 1.f)) ? 1 : 0);
    w.put_u8(0);
    return out;
}

Bytes selective_color_data(const ParamMap& params) {
    static const std::array<const char*, 9> colours = {"reds",  "yellows",  "greens",  "cyans", "blues",
                                                       "magentas", "whites", "neutrals", "blacks"};
    static const std::array<const char*, 4> parts = {"cyan", "magenta", "yellow", "black"};
    const uint64_t selected = index_of(param_or(params, "colors", 0.f));
    Bytes out;
    ByteWriter w(out);
    w.put_u16_be(1);
    put_u16(w, param_or(params, "method", 0.f));
    // Pads the head to 12 bytes; with 9 · 4 values of 2 bytes the block comes to 84 bytes.
    w.put_zeros(8);
    for (size_t k = 0; k < colours.size(); ++k)
        for (const char* part : parts)
            put_i16(w, param_or(params, k == selected ? std::string(part) : std::string(colours[k]) + "_" + part, 0.f));
    return out;
}

// Choice 2 is the gradient kept in the parameters, and 3 and above index the library from 0, so 5
// is entry 2. Choice 0, unreadable parameters and an index past the library's end all give builtin
// gradient 0.
Gradient chosen_gradient(const ParamMap& params) {
    const uint64_t choice = index_of(param_or(params, "gradient", 0.f));
    if (choice == 1) return builtin_basic_gradient(2);
    if (choice == 2) return gradient_normalized(gradient_map_from_params(params).value_or(builtin_basic_gradient(0)));
    if (choice >= 3) {
        const auto library = gradient_library_snapshot();
        if (choice - 3 < library.size()) return library[choice - 3];
    }
    return builtin_basic_gradient(0);
}

// Constant bytes appended after the last stop whatever the parameters are; the block reader stops
// before them.
constexpr std::array<uint8_t, 63> kGradientMapTail = {
    0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x32, 0x00, 0xFF, 0x00, 0x00, 0x10, 0x00,
    0x00, 0x00, 0x00, 0x32, 0x00, 0xFF, 0x00, 0x02, 0x10, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x1A,
    0xE9, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00};

std::optional<Bytes> gradient_map_data(const Adjustment& adj) {
    const ParamMap& params = adj.params;
    const Gradient g = chosen_gradient(params);
    // An absent method is accepted; one that does not round to 2 leaves the adjustment without a
    // block.
    if (const auto m = params.find("method"); m != params.end() && rounded_in(m->second, INT32_MIN, INT32_MAX) != 2)
        return std::nullopt;
    // The stop count is a 16-bit field: a longer gradient has no block (the layer is stamped).
    if (g.stops.size() > 65535) return std::nullopt;
    Bytes out;
    ByteWriter w(out);
    w.put_u16_be(3);
    w.put_u8(flag(param_or(params, "reverse", 0.f)) ? 1 : 0);
    w.put_u8(flag(param_or(params, "dither", 0.f)) ? 1 : 0);
    w.put_text("Gcls");
    // A name of zero length, so the stop count follows directly.
    w.put_u32_be(0);
    w.put_u16_be(uint16_t(g.stops.size()));
    for (const GradientStop& s : g.stops) {
        // Stops tied to the foreground or background are resolved to the adjustment's own colours
        // here, since each stop is written as plain RGB.
        const Rgb c = s.kind == 1 ? adj.foreground : s.kind == 2 ? adj.background : s.color;
        // Each stop takes 20 bytes, the stride the reader uses. Position 0.5 becomes 2048,
        // midpoint 0.5 becomes 50 and a full channel 65535.
        put_u32(w, double(s.pos) * 4096.0);
        put_u32(w, double(s.mid) * 100.0);
        w.put_u16_be(0);
        put_u16(w, 65535.0 * double(c.r));
        put_u16(w, 65535.0 * double(c.g));
        put_u16(w, 65535.0 * double(c.b));
        w.put_zeros(4);
    }
    w.put_bytes(kGradientMapTail);
    return out;
}

// Tells missing data from empty data: no value means no block, while empty bytes still make a
// valid block, as for invert.
std::optional<std::vector<PsdBlock>> one(std::string key, std::optional<Bytes> data) {
    if (!data) return std::nullopt;
    return std::vector<PsdBlock>{PsdBlock{std::move(key), std::move(*data)}};
}

std::optional<Bytes> preset(std::string_view id, const ParamMap& params) {
    auto b = write_adjustment_preset(id, params);
    if (!b) return std::nullopt;
    return std::move(*b);
}

// Lets layer and image operations share one set of comparisons: "layer.adjust.curves" becomes
// "image.adjust.curves". The search resumes behind each replacement, so it moves forward and ends.
std::string image_form(std::string id) {
    static const std::string from = "layer.adjust.", to = "image.adjust.";
    for (size_t at = id.find(from); at != std::string::npos; at = id.find(from, at + to.size()))
        id.replace(at, from.size(), to);
    return id;
}

}  // namespace

std::optional<std::vector<PsdBlock>> encode_psd_adjustment_block(const Adjustment& adjustment) {
    const std::string id = image_form(adjustment.op);
    const ParamMap& p = adjustment.params;
    if (id == "image.adjust.levels") {
        auto b = preset(id, p);
        // The block has a fixed size of 292 bytes. A shorter preset is refused first, so the
        // resize can only cut and does not pad with zeros.
        if (!b || b->size() < 292) return std::nullopt;
        b->resize(292);
        return one("levl", std::move(b));
    }
    if (id == "image.adjust.curves") return one("curv", curves_data(p));
    if (id == "image.adjust.invert") return one("nvrt", Bytes{});
    if (id == "image.adjust.exposure") return one("expA", preset(id, p));
    if (id == "image.adjust.vibrance") return one("vibA", vibrance_data(p));
    if (id == "image.adjust.posterize" || id == "image.adjust.threshold") {
        const bool posterize = id == "image.adjust.posterize";
        Bytes out;
        ByteWriter w(out);
        // Without a parameter, posterize uses 4 levels and threshold uses level 128. The zero
        // after the value makes the block 4 bytes long.
        put_u16(w, param_or(p, posterize ? "levels" : "level", posterize ? 4.f : 128.f));
        w.put_u16_be(0);
        return one(posterize ? "post" : "thrs", std::move(out));
    }
    if (id == "image.adjust.black_white") return one("blwh", preset(id, p));
    if (id == "image.adjust.photo_filter") return one("phfl", photo_filter_data(p));
    if (id == "image.adjust.gradient_map") return one("grdm", gradient_map_data(adjustment));
    if (id == "image.adjust.channel_mixer") return one("mixr", preset(id, p));
    if (id == "image.adjust.color_balance") return one("blnc", color_balance_data(p));
    if (id == "image.adjust.hue_saturation") return one("hue2", preset(id, p));
    if (id == "image.adjust.selective_color") return one("selc", selective_color_data(p));
    if (id == "image.adjust.brightness_contrast")
        return std::vector<PsdBlock>{PsdBlock{"brit", Bytes(8, 0)}, PsdBlock{"CgEd", brightness_contrast_data(p)}};
    return std::nullopt;
}

}  // namespace orvane
