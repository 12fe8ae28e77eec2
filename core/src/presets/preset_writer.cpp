/*
 * Builds preset files as byte vectors from a parameter map. write_adjustment_preset picks the kind
 * from the id and calls one function per kind, which appends big-endian fields through a
 * ByteWriter in the order the reader takes them. Missing parameters fall back to a default given
 * at the lookup. Where an adjustment edits one output or band at a time, the selected one is read
 * from unprefixed keys and the others from prefixed ones.
 */
#include "presets/preset_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "base/byte_writer.h"
#include "base/numeric.h"
#include "model/param_value.h"
#include "presets/adjustment_preset_records.h"
#include "presets/preset_kinds.h"

namespace orvane {
namespace {

// Rounded half away from zero into lo … hi; NaN gives 0 (then held to the range).
int64_t rounded_in(double v, int64_t lo, int64_t hi) {
    if (std::isnan(v)) return std::clamp<int64_t>(0, lo, hi);
    const double r = std::round(v);
    // The limits are tested on the double, because casting an out-of-range double to an integer is
    // undefined.
    if (r <= double(lo)) return lo;
    if (r >= double(hi)) return hi;
    return int64_t(r);
}

// Counts and selectors: rounded, a negative value 0.
size_t selector(const ParamMap& params, const std::string& key) {
    return size_t(rounded_in(param_or(params, key, 0.f), 0, 1 << 20));
}

bool flag(const ParamMap& params, const std::string& key) { return param_or(params, key, 0.f) >= 0.5f; }

void put_i16(ByteWriter& w, double v) { w.put_i16_be(int16_t(rounded_in(v, -32768, 32767))); }

std::vector<uint8_t> curves(const ParamMap& params) {
    std::vector<uint8_t> out;
    ByteWriter w(out);
    w.put_u16_be(4);
    w.put_u16_be(5);
    // Five curves are written, with the composite in the first and last slot; the reader stops
    // after four.
    static const std::array<std::string_view, 5> prefixes = {"", "r", "g", "b", ""};
    for (size_t slot = 0; slot < prefixes.size(); ++slot) {
        const std::string prefix(prefixes[slot]);
        const bool composite = prefix.empty();
        const size_t count = selector(params, prefix + "n");
        std::vector<CurvePoint> points;
        // Without a point list, the composite takes five fixed x positions with y from p0 … p100,
        // each defaulting to its own x, while a colour channel becomes the straight line from 0 to
        // 255.
        if (count < 2) {
            if (composite) {
                static const std::array<std::pair<const char*, float>, 5> simple = {
                    {{"p0", 0}, {"p25", 64}, {"p50", 128}, {"p75", 191}, {"p100", 255}}};
                for (const auto& [key, x] : simple) points.push_back(CurvePoint{x, param_or(params, key, x)});
            } else {
                points = {CurvePoint{0, 0}, CurvePoint{255, 255}};
            }
        } else {
            points = curve_points_from_params(params, prefix, 0, std::min<size_t>(count, 14));
        }
        // The stable sort keeps points of equal x in their given order, so the first of them
        // survives the thinning below. There a point closer than 0.5 to the last kept one is
        // dropped: of 10, 10.3 and 10.6, the values 10 and 10.6 stay.
        std::stable_sort(points.begin(), points.end(), [](const CurvePoint& a, const CurvePoint& b) { return a.x < b.x; });
        std::vector<CurvePoint> kept;
        for (const CurvePoint& p : points)
            if (kept.empty() || !(std::abs(p.x - kept.back().x) < 0.5f)) kept.push_back(p);
        // The reader refuses a curve with fewer than two points, so one that collapses becomes the
        // straight line.
        if (kept.size() < 2) kept = {CurvePoint{0, 0}, CurvePoint{255, 255}};
        w.put_u16_be(uint16_t(kept.size()));
        for (const CurvePoint& p : kept) {
            w.put_u16_be(uint16_t(rounded_in(p.y, 0, 255)));
            w.put_u16_be(uint16_t(rounded_in(p.x, 0, 255)));
        }
    }
    return out;
}

// Each record in its stored order; every field fits a signed 16-bit number (levels 0 …
// 255, gamma 10 … 999).
I16Record stored_levels_record(const LevelsRecord& r) {
    return {int16_t(r.in_black), int16_t(r.in_white), int16_t(r.out_black), int16_t(r.out_white), int16_t(r.gamma)};
}

void put_level_records(ByteWriter& w, const std::array<LevelsRecord, 4>& records, size_t n) {
    std::array<I16Record, 4> stored;
    for (size_t i = 0; i < records.size(); ++i) stored[i] = stored_levels_record(records[i]);
    write_be_i16_records(stored, stored_levels_record(LevelsRecord{}), w, n);
}

std::vector<uint8_t> levels(const ParamMap& params) {
    const auto records = levels_preset_records(params, selector(params, "channel"));
    std::vector<uint8_t> out;
    ByteWriter w(out);
    w.put_u16_be(2);
    put_level_records(w, records, 29);
    w.put_text("Lvls");
    w.put_u16_be(3);
    w.put_u16_be(62);
    put_level_records(w, records, 33);
    return out;
}

// Copies the bit pattern, so the value goes out unrounded and the reader's f32 rebuilds the same
// float.
void put_f32(ByteWriter& w, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    w.put_u32_be(bits);
}

std::vector<uint8_t> exposure(const ParamMap& params) {
    std::vector<uint8_t> out;
    ByteWriter w(out);
    w.put_u16_be(1);
    put_f32(w, param_or(params, "exposure", 0.f));
    put_f32(w, param_or(params, "offset", 0.f));
    put_f32(w, param_or(params, "gamma", 1.f));
    return out;
}

std::vector<uint8_t> channel_mixer(const ParamMap& params) {
    const bool mono = flag(params, "monochrome");
    const size_t selected = selector(params, "output");
    std::vector<uint8_t> out;
    ByteWriter w(out);
    w.put_u16_be(1);
    w.put_u16_be(mono ? 1 : 0);
    static const char* letters = "rgb";
    for (size_t k = 0; k < 3; ++k) {
        if (mono && k > 0) {
            // Ten zero bytes fill one record of five 16-bit numbers, so the file keeps its length
            // in monochrome.
            w.put_zeros(10);
            continue;
        }
        const std::string letter = mono ? "m" : std::string(1, letters[k]);
        // The selected output has its values under red, green, blue and constant. With output 1 in
        // colour mode, record 1 reads "green" while record 0 reads "rg". Monochrome counts as
        // selected at output 3; otherwise its keys start with m.
        const bool plain = mono ? selected == 3 : selected == k;
        auto value = [&](const char* plain_key, const char* suffix) {
            return param_or(params, plain ? std::string(plain_key) : letter + suffix, 0.f);
        };
        put_i16(w, value("red", "r"));
        put_i16(w, value("green", "g"));
        put_i16(w, value("blue", "b"));
        w.put_i16_be(0);
        put_i16(w, value("constant", "c"));
    }
    w.put_zeros(10);
    return out;
}

void put_key_id(ByteWriter& w, std::string_view key) {
    // A length of 0 marks a four-byte key, as read_key expects; "tintColor" is preceded by 9.
    w.put_u32_be(key.size() == 4 ? 0 : uint32_t(key.size()));
    w.put_text(key);
}

void put_empty_name(ByteWriter& w) {
    w.put_u32_be(1);
    w.put_u16_be(0);
}

void put_f64(ByteWriter& w, double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    w.put_u32_be(uint32_t(bits >> 32));
    w.put_u32_be(uint32_t(bits));
}

// The tint as red, green and blue on a 0 … 255 scale, from a hue in degrees and two percentages.
// The default trio is answered with exact numbers; the formula would give about 224.4, 210.9 and
// 179.5.
std::array<double, 3> tint_rgb(const ParamMap& params) {
    const float hue = param_or(params, "tint_hue", 42.f);
    const float sat = param_or(params, "tint_saturation", 20.f);
    const float bri = param_or(params, "tint_brightness", 88.f);
    if (hue == 42.f && sat == 20.f && bri == 88.f) return {225, 211, 179};
    float h = std::fmod(hue / 360.f, 1.f);
    if (h < 0.f) h += 1.f;
    const float s = sat / 100.f, v = bri / 100.f;
    const float h6 = h * 6.f;
    float fi = std::floor(h6);
    if (std::isnan(fi)) fi = 0.f;
    // Adding 1 to a tiny negative h can round to exactly 1, which makes h6 equal 6. The cap puts
    // that into sector 5 with f = 1, where q equals p, the same colour as hue 0.
    const int i = fi > 4.f ? 5 : int(fi);
    const float f = h6 - float(i);
    const float p = v * (1.f - s), q = v * (1.f - s * f), t = v * (1.f - s * (1.f - f));
    float r, g, b;
    switch (i) {
        case 0: r = v, g = t, b = p; break;
        case 1: r = q, g = v, b = p; break;
        case 2: r = p, g = v, b = t; break;
        case 3: r = p, g = q, b = v; break;
        case 4: r = t, g = p, b = v; break;
        default: r = v, g = p, b = q; break;
    }
    return {double(r) * 255.0, double(g) * 255.0, double(b) * 255.0};
}

std::vector<uint8_t> black_white(const ParamMap& params) {
    std::vector<uint8_t> out;
    ByteWriter w(out);
    w.put_u32_be(16);
    put_empty_name(w);
    put_key_id(w, "null");
    // Must equal the number of items below: six sliders, useTint, tintColor, bwPresetKind and the
    // file name make ten. The reader loops by this count.
    w.put_u32_be(10);
    static const std::array<std::pair<const char*, const char*>, 6> longs = {
        {{"Rd  ", "reds"}, {"Yllw", "yellows"}, {"Grn ", "greens"}, {"Cyn ", "cyans"}, {"Bl  ", "blues"}, {"Mgnt", "magentas"}}};
    for (const auto& [key, param] : longs) {
        put_key_id(w, key);
        w.put_text("long");
        w.put_i32_be(int32_t(rounded_in(param_or(params, param, 0.f), INT32_MIN, INT32_MAX)));
    }
    put_key_id(w, "useTint");
    w.put_text("bool");
    w.put_u8(flag(params, "tint") ? 1 : 0);
    put_key_id(w, "tintColor");
    w.put_text("Objc");
    // The nested descriptor has its own name, key and count. It is written even with the tint off,
    // so the colour is there when the file is read back.
    put_empty_name(w);
    put_key_id(w, "RGBC");
    w.put_u32_be(3);
    const auto rgb = tint_rgb(params);
    for (size_t i = 0; i < 3; ++i) {
        put_key_id(w, std::array<const char*, 3>{"Rd  ", "Grn ", "Bl  "}[i]);
        w.put_text("doub");
        put_f64(w, rgb[i]);
    }
    put_key_id(w, "bwPresetKind");
    w.put_text("long");
    w.put_i32_be(3);
    put_key_id(w, "blackAndWhitePresetFileName");
    w.put_text("TEXT");
    put_empty_name(w);
    return out;
}

constexpr std::array<const char*, 6> kRanges = {"reds", "yellows", "greens", "cyans", "blues", "magentas"};
// Four bounds for each range. The last two equal the first two of the next range, and those of
// magentas equal the start of reds, which closes the circle.
constexpr std::array<std::array<int16_t, 4>, 6> kDefaultRanges = {{{315, 345, 15, 45},
                                                                   {15, 45, 75, 105},
                                                                   {75, 105, 135, 165},
                                                                   {135, 165, 195, 225},
                                                                   {195, 225, 255, 285},
                                                                   {255, 285, 315, 345}}};

std::vector<uint8_t> hue_saturation(const ParamMap& params) {
    const bool colorize = flag(params, "colorize");
    const size_t selected = selector(params, "edit");
    // The three values of one band, where 0 is master and 1 … 6 are the ranges. With edit 1, reds
    // reads "hue" while master reads "master_hue".
    auto band = [&](size_t number, const std::string& prefix) {
        std::array<double, 3> v{};
        const char* keys[] = {"hue", "saturation", "lightness"};
        for (size_t i = 0; i < 3; ++i)
            v[i] = double(param_or(params, number == selected ? std::string(keys[i]) : prefix + "_" + keys[i], 0.f));
        return v;
    };
    std::vector<uint8_t> out;
    ByteWriter w(out);
    w.put_u16_be(2);
    w.put_u8(colorize ? 1 : 0);
    w.put_u8(0);
    const auto master = band(0, "master");
    // Both triples are written in either mode, and the unused one gets fixed values. The mode byte
    // above tells the reader which to take.
    const std::array<double, 3> colorize_triple = colorize ? master : std::array<double, 3>{0, 25, 0};
    const std::array<double, 3> master_triple = colorize ? std::array<double, 3>{0, 0, 0} : master;
    for (double v : colorize_triple) put_i16(w, v);
    for (double v : master_triple) put_i16(w, v);
    for (size_t r = 0; r < kRanges.size(); ++r) {
        const std::string name = kRanges[r];
        for (size_t i = 0; i < 4; ++i)
            put_i16(w, param_or(params, name + "_r" + std::to_string(i), float(kDefaultRanges[r][i])));
        for (double v : band(r + 1, name)) put_i16(w, v);
    }
    return out;
}

}  // namespace

Result<std::vector<uint8_t>> write_adjustment_preset(std::string_view id, const ParamMap& params) {
    const auto kind = preset_kind_of(id);
    if (!kind) return CoreError::message("this adjustment has no preset files");
    switch (*kind) {
        case PresetKind::Curves: return curves(params);
        case PresetKind::Levels: return levels(params);
        case PresetKind::Exposure: return exposure(params);
        case PresetKind::BlackWhite: return black_white(params);
        case PresetKind::ChannelMixer: return channel_mixer(params);
        case PresetKind::HueSaturation: return hue_saturation(params);
    }
    return CoreError::message("this adjustment has no preset files");
}

}  // namespace orvane
