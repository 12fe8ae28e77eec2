/*
 * Turns the bytes of a preset file into an ordered list of named parameter values.
 * read_adjustment_preset picks the kind from the id and hands a PresetCursor to one function per
 * kind, which checks a version number, reads big-endian fields in file order and pushes the
 * values. Short data is remembered in the cursor, so a reader may take several fields in a row and
 * test short_read once afterwards. Black & White goes through a keyed descriptor instead,
 * collected into PresetItems before its parameters are looked up. An error return drops whatever
 * had been pushed so far.
 */
#include "presets/preset_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "base/utf16.h"
#include "base/utf8.h"
#include "presets/preset_kinds.h"

namespace orvane {
namespace {

CoreError short_error() { return CoreError::message("preset file ends early"); }
CoreError refused(PresetKind kind) {
    return CoreError::message("not a Photoshop " + std::string(preset_kind_name(kind)) + " preset file");
}

// The data, a read position and the first failure; reads past the end give 0 and mark
// the cursor short.
struct PresetCursor {
    std::span<const uint8_t> data;
    size_t pos = 0;
    bool short_read = false;

    // Every read passes through here and pos stays within data.size(), so the subtraction cannot
    // wrap the way pos + n could for a huge n. A failure sticks and leaves pos alone: with 10
    // bytes and pos 8, take(4) fails, and a later take(1) fails too although two bytes are left.
    bool take(size_t n) {
        if (short_read || n > data.size() - pos) {
            short_read = true;
            return false;
        }
        pos += n;
        return true;
    }
    uint8_t u8() { return take(1) ? data[pos - 1] : 0; }
    uint16_t u16() { return take(2) ? uint16_t(data[pos - 2] << 8 | data[pos - 1]) : 0; }
    uint32_t u32() {
        if (!take(4)) return 0;
        const uint8_t* p = &data[pos - 4];
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }
    int16_t i16() { return int16_t(u16()); }
    float f32() {
        const uint32_t bits = u32();
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    }
    double f64() {
        const uint64_t hi = u32(), lo = u32();
        const uint64_t bits = hi << 32 | lo;
        double v;
        std::memcpy(&v, &bits, 8);
        return v;
    }
    // Gives a view into data, not a copy. A failed read and n = 0 both give an empty span, so
    // callers test short_read.
    std::span<const uint8_t> bytes(size_t n) {
        if (!take(n)) return {};
        return data.subspan(pos - n, n);
    }
};

float held(float v, float lo, float hi) { return std::clamp(v, lo, hi); }

// Descriptor values by type, in file order, with nested descriptors poured into the same lists.
// The types must stay apart because "Rd  " names both a long (the reds slider) and a doub (the red
// of the tint colour).
struct PresetItems {
    std::vector<std::pair<std::string, int32_t>> longs;
    std::vector<std::pair<std::string, bool>> bools;
    std::vector<std::pair<std::string, double>> doubs;
};

std::string text_of(std::span<const uint8_t> bytes) {
    return lossy_utf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// A key starts with a four-byte length, where 0 stands for a four-byte key: 0 then "Grn " gives
// "Grn ", and 7 then "useTint" gives "useTint".
std::optional<std::string> read_key(PresetCursor& in) {
    uint32_t n = in.u32();
    if (n == 0) n = 4;
    auto b = in.bytes(n);
    if (in.short_read) return std::nullopt;
    return text_of(b);
}

// A Unicode string, read and dropped.
bool skip_unicode(PresetCursor& in) {
    const uint32_t units = in.u32();
    in.bytes(size_t(units) * 2);
    return !in.short_read;
}

// Reads a name and a key that are both dropped, a count, then that many items of key, type and
// value. The top level enters with depth 1, so 64 nested levels pass and the 65th is refused. The
// refusal names Black & White because black_white is the caller.
Status read_preset_descriptor(PresetCursor& in, PresetItems& items, int depth) {
    if (depth > kMaxPresetDescriptorDepth) return refused(PresetKind::BlackWhite);
    if (!skip_unicode(in)) return short_error();
    if (!read_key(in)) return short_error();
    const uint32_t count = in.u32();
    if (in.short_read) return short_error();
    // count needs no check up front: each item has to consume bytes, so an oversized count runs
    // out of data and ends in short_error.
    for (uint32_t i = 0; i < count; ++i) {
        auto key = read_key(in);
        if (!key) return short_error();
        auto type_bytes = in.bytes(4);
        if (in.short_read) return short_error();
        const std::string type = text_of(type_bytes);
        if (type == "long") {
            const int32_t v = int32_t(in.u32());
            if (in.short_read) return short_error();
            items.longs.emplace_back(*key, v);
        } else if (type == "bool") {
            const uint8_t v = in.u8();
            if (in.short_read) return short_error();
            items.bools.emplace_back(*key, v != 0);
        } else if (type == "doub") {
            const double v = in.f64();
            if (in.short_read) return short_error();
            items.doubs.emplace_back(*key, v);
        } else if (type == "TEXT") {
            if (!skip_unicode(in)) return short_error();
        } else if (type == "Objc") {
            if (Status s = read_preset_descriptor(in, items, depth + 1); !s) return s;
        } else {
            // The stream gives no length for an unknown type, so the next item could not be found
            // and the whole read stops.
            return CoreError::message("unsupported preset item type " + type);
        }
    }
    return {};
}

// The first doub of exactly that four-byte key, / 255 and held to 0 … 1.
std::optional<float> find_four_char_key(const std::vector<std::pair<std::string, double>>& items, std::string_view key) {
    for (const auto& [k, v] : items)
        if (k == key) return std::clamp(float(v) / 255.f, 0.f, 1.f);
    return std::nullopt;
}

// Hue, saturation and value, each as a fraction of 1. For 225, 211, 179 over 255 the chroma is 46
// / 255, so h is 32 / 46 = 0.696 and the hue 0.116, about 41.7 degrees, with saturation 0.204 and
// value 0.882.
std::array<float, 3> rgb_to_hsv(float r, float g, float b) {
    const float mx = std::max({r, g, b}), mn = std::min({r, g, b});
    const float chroma = mx - mn;
    if (!(chroma > 0.f)) return {0.f, 0.f, mx};
    float h;
    if (mx == r) {
        h = std::fmod((g - b) / chroma, 6.f);
        // When red leads and blue exceeds green the quotient is negative; adding 6 moves it to the
        // end of the circle, as −0.5 to 5.5, or 330 degrees.
        if (h < 0.f) h += 6.f;
    } else if (mx == g) {
        h = (b - r) / chroma + 2.f;
    } else {
        h = (r - g) / chroma + 4.f;
    }
    return {h / 6.f, chroma / mx, mx};
}

using Out = std::vector<NamedValue>;

Result<Out> curves(PresetCursor& in) {
    Out out;
    const uint16_t version = in.u16();
    if (in.short_read) return short_error();
    if (version != 1 && version != 4) return refused(PresetKind::Curves);
    const uint16_t count = in.u16();
    if (in.short_read) return short_error();
    static const std::array<std::string_view, 4> prefixes = {"", "r", "g", "b"};
    // Composite first, then red, green and blue. Further curves are left unread, and when count is
    // below 4 the remaining channels get no parameters at all.
    for (size_t k = 0; k < 4 && k < count; ++k) {
        const std::string prefix(prefixes[k]);
        const uint16_t p = in.u16();
        if (in.short_read) return short_error();
        if (p < 2 || p > 19) return refused(PresetKind::Curves);
        std::vector<std::pair<float, float>> points;
        for (uint16_t i = 0; i < p; ++i) {
            // The file stores y before x, and the two declarators are evaluated in this order;
            // swapping them would exchange input and output.
            const uint16_t y = in.u16(), x = in.u16();
            if (in.short_read) return short_error();
            points.emplace_back(float(std::min<uint16_t>(x, 255)), float(std::min<uint16_t>(y, 255)));
        }
        // A straight colour channel is passed on as n = 0, which the writer turns back into the
        // same line. The composite is exempt because the writer takes a low count there as a sign
        // to use p0 … p100.
        if (k >= 1 && p == 2 && points[0] == std::pair{0.f, 0.f} && points[1] == std::pair{255.f, 255.f}) {
            push_named_value(out, prefix + "n", 0);
            continue;
        }
        // Up to 19 points are accepted but at most 14 passed on. The rest still had to be read,
        // since the next curve starts after them.
        const size_t kept = std::min<size_t>(points.size(), 14);
        push_named_value(out, prefix + "n", float(kept));
        for (size_t i = 0; i < kept; ++i) {
            push_named_value(out, prefix + "x" + std::to_string(i), points[i].first);
            push_named_value(out, prefix + "y" + std::to_string(i), points[i].second);
        }
    }
    return out;
}

Result<Out> levels(PresetCursor& in) {
    Out out;
    const uint16_t version = in.u16();
    if (in.short_read) return short_error();
    if (version != 2) return refused(PresetKind::Levels);
    static const std::array<const char*, 4> names = {"rgb", "red", "green", "blue"};
    for (size_t k = 0; k < 4; ++k) {
        uint16_t w[5];
        for (uint16_t& v : w) v = in.u16();
        if (in.short_read) return short_error();
        // The integers are limited first: in_black ends at 253 and in_white starts at 2. Gamma is
        // stored in hundredths, so 100 gives 1.0, while 1000 would give 10 and is held to 9.99.
        const float values[5] = {float(std::min<uint16_t>(w[0], 253)),
                                 float(std::min<uint16_t>(std::max<uint16_t>(w[1], 2), 255)),
                                 float(std::min<uint16_t>(w[2], 255)), float(std::min<uint16_t>(w[3], 255)),
                                 held(float(w[4]) / 100.f, 0.1f, 9.99f)};
        static const std::array<const char*, 5> keys = {"in_black", "in_white", "out_black", "out_white", "gamma"};
        for (size_t i = 0; i < 5; ++i) {
            push_named_value(out, std::string(names[k]) + "_" + keys[i], values[i]);
            if (k == 0) push_named_value(out, keys[i], values[i]);
        }
    }
    push_named_value(out, "channel", 0);
    return out;
}

Result<Out> exposure(PresetCursor& in) {
    Out out;
    const uint16_t version = in.u16();
    if (in.short_read) return short_error();
    if (version != 1) return refused(PresetKind::Exposure);
    const float e = in.f32(), o = in.f32(), g = in.f32();
    if (in.short_read) return short_error();
    push_named_value(out, "exposure", held(e, -20.f, 20.f));
    push_named_value(out, "offset", held(o, -0.5f, 0.5f));
    push_named_value(out, "gamma", held(g, 0.01f, 9.99f));
    return out;
}

Result<Out> channel_mixer(PresetCursor& in) {
    Out out;
    const uint16_t version = in.u16();
    if (in.short_read) return short_error();
    if (version != 1) return refused(PresetKind::ChannelMixer);
    const bool mono = in.u16() != 0;
    std::array<std::array<float, 5>, 3> rec{};
    // All three records of five numbers are read even for monochrome, which uses the first. Index
    // 3 is read but not pushed; index 4 is the constant.
    for (auto& r : rec)
        for (float& v : r) v = held(float(in.i16()), -200.f, 200.f);
    if (in.short_read) return short_error();
    push_named_value(out, "monochrome", mono ? 1.f : 0.f);
    push_named_value(out, "output", mono ? 3.f : 0.f);
    auto push_record = [&](const std::string& letter, const std::array<float, 5>& r) {
        push_named_value(out, letter + "r", r[0]);
        push_named_value(out, letter + "g", r[1]);
        push_named_value(out, letter + "b", r[2]);
        push_named_value(out, letter + "c", r[4]);
    };
    if (mono) {
        push_record("m", rec[0]);
    } else {
        push_record("r", rec[0]);
        push_record("g", rec[1]);
        push_record("b", rec[2]);
    }
    // The unprefixed keys repeat record 0 to agree with output, 0 for red or 3 for monochrome: the
    // writer takes the selected output from these keys.
    push_named_value(out, "red", rec[0][0]);
    push_named_value(out, "green", rec[0][1]);
    push_named_value(out, "blue", rec[0][2]);
    push_named_value(out, "constant", rec[0][4]);
    return out;
}

Result<Out> black_white(PresetCursor& in) {
    Out out;
    const uint32_t version = in.u32();
    if (in.short_read) return short_error();
    if (version != 16) return refused(PresetKind::BlackWhite);
    PresetItems items;
    if (Status s = read_preset_descriptor(in, items, 1); !s) return s.error();
    static const std::array<std::pair<const char*, const char*>, 6> longs = {
        {{"Rd  ", "reds"}, {"Yllw", "yellows"}, {"Grn ", "greens"}, {"Cyn ", "cyans"}, {"Bl  ", "blues"}, {"Mgnt", "magentas"}}};
    // All six sliders must be present, or the file is refused. If a key occurs twice, the first
    // one wins.
    for (const auto& [long_key, param] : longs) {
        const std::string_view key = long_key;
        const auto it = std::find_if(items.longs.begin(), items.longs.end(), [&](const auto& l) { return l.first == key; });
        if (it == items.longs.end()) return refused(PresetKind::BlackWhite);
        push_named_value(out, param, held(float(it->second), -200.f, 300.f));
    }
    const bool tint = std::any_of(items.bools.begin(), items.bools.end(),
                                  [](const auto& b) { return b.first == "useTint" && b.second; });
    push_named_value(out, "tint", tint ? 1.f : 0.f);
    const auto r = find_four_char_key(items.doubs, "Rd  ");
    const auto g = find_four_char_key(items.doubs, "Grn ");
    const auto b = find_four_char_key(items.doubs, "Bl  ");
    // The tint colour is optional; it is pushed when all three parts were found, whatever the tint
    // flag says.
    if (r && g && b) {
        const auto hsv = rgb_to_hsv(*r, *g, *b);
        push_named_value(out, "tint_hue", hsv[0] * 360.f);
        push_named_value(out, "tint_saturation", hsv[1] * 100.f);
        push_named_value(out, "tint_brightness", hsv[2] * 100.f);
    }
    return out;
}

Result<Out> hue_saturation(PresetCursor& in) {
    Out out;
    const uint16_t version = in.u16();
    if (in.short_read) return short_error();
    if (version != 2) return refused(PresetKind::HueSaturation);
    const uint8_t mode = in.u8();
    in.u8();
    std::array<float, 6> triples;
    for (float& v : triples) v = float(in.i16());
    if (in.short_read) return short_error();
    const bool colorize = mode != 0;
    push_named_value(out, "colorize", colorize ? 1.f : 0.f);
    push_named_value(out, "colorize_exact", colorize ? 1.f : 0.f);
    push_named_value(out, "edit", 0);
    // The six numbers form two triples, the first used with colorize and the second without it.
    const size_t at = colorize ? 0 : 3;
    const char* keys[] = {"hue", "saturation", "lightness"};
    for (size_t i = 0; i < 3; ++i) {
        push_named_value(out, keys[i], triples[at + i]);
        // Pushed under both names because edit 0 selects master, and the writer reads the selected
        // band from the unprefixed keys.
        push_named_value(out, std::string("master_") + keys[i], triples[at + i]);
    }
    static const std::array<const char*, 6> ranges = {"reds", "yellows", "greens", "cyans", "blues", "magentas"};
    for (const char* range : ranges) {
        std::array<float, 7> v;
        for (float& x : v) x = float(in.i16());
        if (in.short_read) return short_error();
        const std::string name = range;
        for (size_t i = 0; i < 4; ++i) push_named_value(out, name + "_r" + std::to_string(i), v[i]);
        push_named_value(out, name + "_hue", v[4]);
        push_named_value(out, name + "_saturation", v[5]);
        push_named_value(out, name + "_lightness", v[6]);
    }
    return out;
}

}  // namespace

Result<std::vector<NamedValue>> read_adjustment_preset(std::string_view id, std::span<const uint8_t> bytes) {
    const auto kind = preset_kind_of(id);
    if (!kind) return CoreError::message("this adjustment has no preset files");
    PresetCursor in{bytes};
    switch (*kind) {
        case PresetKind::Curves: return curves(in);
        case PresetKind::Levels: return levels(in);
        case PresetKind::Exposure: return exposure(in);
        case PresetKind::BlackWhite: return black_white(in);
        case PresetKind::ChannelMixer: return channel_mixer(in);
        case PresetKind::HueSaturation: return hue_saturation(in);
    }
    return CoreError::message("this adjustment has no preset files");
}

}  // namespace orvane
