/*
 * Converts between the items of a "blendOptions" object and the flat float map of the dialog
 * command. The tables pair item keys with parameter names, and both directions walk the same
 * tables. Reading starts from a copy of the defaults and overwrites what it finds; writing falls
 * back to the defaults for absent parameters and omits what is unchanged. A missing item thus
 * means the default, so both directions need the same defaults to agree.
 */
#include "io/asl/blending_options.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "io/descriptor/descriptor_lookup.h"
#include "ops/op_registry.h"
#include "pixels/blend/blend_mode.h"

namespace orvane {

namespace {

struct FlagItem {
    std::string_view item;
    std::string_view param;
};
constexpr std::array<FlagItem, 5> kFlags = {{{"blendInterior", "blend_interior"},
                                             {"blendClipped", "blend_clipped"},
                                             {"transparencyShapesLayer", "transparency_shapes"},
                                             {"layerMaskAsGlobalMask", "mask_hides"},
                                             {"vectorMaskAsGlobalMask", "vmask_hides"}}};
constexpr std::array<FlagItem, 8> kRanges = {{{"SrcB", "this_black"},
                                              {"Srcl", "this_black_split"},
                                              {"Srcm", "this_white_split"},
                                              {"SrcW", "this_white"},
                                              {"DstB", "under_black"},
                                              {"Dstl", "under_black_split"},
                                              {"Dstt", "under_white_split"},
                                              {"DstW", "under_white"}}};
// The position in this table is the value of "blend_if": "Grn " is 2. Reordering it would change
// the meaning of stored maps.
constexpr std::array<std::string_view, 4> kChannels = {"Gry ", "Rd  ", "Grn ", "Bl  "};

float value_of(const ParamMap& values, const ParamMap& defaults, std::string_view key) {
    const std::string k(key);
    if (auto it = values.find(k); it != values.end()) return it->second;
    if (auto it = defaults.find(k); it != defaults.end()) return it->second;
    return 0.f;
}

// Rounds to the nearest integer, halves away from zero, and limits the result before the cast, so
// the conversion cannot overflow. With limits 0 and 255, 127.5 gives 128 and 300 gives 255.
int32_t held(float v, int32_t lo, int32_t hi) {
    const double r = std::round(double(v));
    if (!(r >= lo)) return lo;  // NaN too
    return r > hi ? hi : int32_t(r);
}

}  // namespace

ParamMap default_blending_options() {
    // The Blending Options dialog's command is the one source of these defaults.
    const std::optional<OpSpec> spec = find_op_spec(kBlendingOptionsCommand);
    if (!spec) return {};
    return resolve_op_params(spec->params, {});
}

bool param_differs(const ParamMap& values, const ParamMap& defaults, std::string_view key) {
    const float v = value_of(values, defaults, key);
    const float d = value_of(defaults, {}, key);
    return std::fabs(v - d) > 0.001f;
}

// Numbers are stored as read, without limits; the 0 to 255 range of the blend-if values is applied
// when writing.
ParamMap blending_options_from_descriptor(std::span<const DescItem> items, const ParamMap& defaults) {
    ParamMap out = defaults;
    if (auto v = descriptor_number_at(items, "Opct")) out["opacity"] = *v;
    if (auto v = descriptor_number_at(items, "fillOpacity")) out["fill"] = *v;
    // Presence is tested first, because the lookup below falls back to Normal and would overwrite
    // the default when the key is missing.
    if (descriptor_enum_at(items, "Md  ")) {
        const BlendMode m = descriptor_blend_mode(items, "Md  ", BlendMode::Normal);
        // From Dissolve on, the parameter is the mode's number less one, so mode 5 is stored as 4
        // and the writer adds the one back. Modes before Dissolve all become 0.
        out["blend"] = m >= BlendMode::Dissolve ? float(int(m) - 1) : 0.f;
    }
    for (const FlagItem& f : kFlags)
        if (auto v = descriptor_bool_at(items, f.item)) out[std::string(f.param)] = *v ? 1.f : 0.f;
    if (const DescValue::List* channels = descriptor_list_at(items, "channelRestrictions"); channels && !channels->empty()) {
        const auto has = [&](std::string_view id) {
            return std::any_of(channels->begin(), channels->end(), [&](const DescValue& e) {
                const std::string* v = e.as_enum();
                return v && *v == id;
            });
        };
        // The list states the whole set: channels it names are on and the others off, so a list of
        // only "Rd  " gives 1, 0, 0.
        out["ch_r"] = has("Rd  ") ? 1.f : 0.f;
        out["ch_g"] = has("Grn ") ? 1.f : 0.f;
        out["ch_b"] = has("Bl  ") ? 1.f : 0.f;
    }
    if (const DescValue::List* blnd = descriptor_list_at(items, "Blnd")) {
        // The map has room for one channel's ranges, so only the first object in the list is used.
        // A missing or unknown channel counts as index 0.
        const auto first = std::find_if(blnd->begin(), blnd->end(), [](const DescValue& e) { return e.as_object(); });
        if (first != blnd->end()) {
            const Descriptor& range = *first->as_object();
            const std::string* channel = descriptor_enum_at(range.items, "Chnl");
            float index = 0.f;
            for (size_t i = 0; channel && i < kChannels.size(); ++i)
                if (*channel == kChannels[i]) index = float(i);
            out["blend_if"] = index;
            for (const FlagItem& r : kRanges)
                if (auto v = descriptor_number_at(range.items, r.item)) out[std::string(r.param)] = *v;
        }
    }
    return out;
}

void write_blending_options(DescriptorWriter& w, const ParamMap& values, const ParamMap& defaults) {
    const auto differs = [&](std::string_view key) { return param_differs(values, defaults, key); };
    const auto v = [&](std::string_view key) { return value_of(values, defaults, key); };
    if (differs("opacity")) w.write_unit_float("Opct", "#Prc", double(v("opacity")));
    if (differs("blend")) {
        const float b = v("blend");
        // The cap comes before the cast because converting a huge float to int is undefined.
        // Values 1 to 26 become modes 2 to 27; anything else, NaN included, becomes Normal.
        const int k = b > 0.f ? int(std::min(b, 1000.f)) : 0;
        const BlendMode mode = k >= 1 && k <= 26 ? BlendMode(k + 1) : BlendMode::Normal;
        w.write_enum("Md  ", "BlnM", blend_mode_descriptor_key(mode));
    }
    if (differs("fill")) w.write_unit_float("fillOpacity", "#Prc", double(v("fill")));
    for (const FlagItem& f : kFlags)
        if (differs(f.param)) w.write_bool(f.item, v(f.param) >= 0.5f);
    // One changed channel writes the full set of those switched on, since the reader turns off
    // whatever the list leaves out. With all on by default and "ch_g" at 0, the list is "Rd  ",
    // "Bl  ".
    if (differs("ch_r") || differs("ch_g") || differs("ch_b")) {
        std::vector<std::string_view> on;
        if (v("ch_r") >= 0.5f) on.push_back("Rd  ");
        if (v("ch_g") >= 0.5f) on.push_back("Grn ");
        if (v("ch_b") >= 0.5f) on.push_back("Bl  ");
        // The count precedes the elements in the file, which is why the channels are collected
        // first.
        w.begin_list("channelRestrictions", uint32_t(on.size()));
        for (std::string_view id : on) {
            w.put_type("enum");
            w.write_id("Chnl");
            w.write_id(id);
        }
    }
    // One changed limit is enough to write all eight, together with the channel they belong to.
    if (std::any_of(kRanges.begin(), kRanges.end(), [&](const FlagItem& r) { return differs(r.param); })) {
        w.begin_list("Blnd", 1);
        w.begin_list_object("Blnd");
        // A reference written by hand: one "Enmr" entry made of an empty class name, the class id,
        // the enum type and the value. The order of these calls is the layout of the file.
        w.write_key("Chnl", "obj ");
        w.put_u32(1);
        w.put_type("Enmr");
        w.write_unicode_string("");
        w.write_id("Chnl");
        w.write_id("Chnl");
        // Limiting the index to 0 to 3 keeps the table access in bounds whatever the map holds.
        w.write_id(kChannels[size_t(held(v("blend_if"), 0, 3))]);
        for (const FlagItem& r : kRanges) w.write_long(r.item, held(v(r.param), 0, 255));
        w.end_descriptor();
    }
}

}  // namespace orvane
