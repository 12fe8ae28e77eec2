#include "dialogs/selected_range_params.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

namespace {

struct SelectedRange {
    std::string_view op_suffix;  // after "image." or "layer."
    std::string_view selector;
    std::vector<std::string_view> picks;     // each pick's key prefix
    std::string_view joiner;                 // between prefix and setting
    std::vector<std::string_view> shown;     // the shown keys
    std::vector<std::string_view> settings;  // the same settings under a pick's prefix
};

const std::vector<SelectedRange>& selected_ranges() {
    static const std::vector<SelectedRange> table = {
        {"adjust.levels",
         "channel",
         {"rgb", "red", "green", "blue"},
         "_",
         {"in_black", "gamma", "in_white", "out_black", "out_white"},
         {"in_black", "gamma", "in_white", "out_black", "out_white"}},
        {"adjust.hue_saturation",
         "edit",
         {"master", "reds", "yellows", "greens", "cyans", "blues", "magentas"},
         "_",
         {"hue", "saturation", "lightness"},
         {"hue", "saturation", "lightness"}},
        {"adjust.color_balance",
         "tone",
         {"shadows", "midtones", "highlights"},
         "_",
         {"cyan_red", "magenta_green", "yellow_blue"},
         {"cyan_red", "magenta_green", "yellow_blue"}},
        {"adjust.selective_color",
         "colors",
         {"reds", "yellows", "greens", "cyans", "blues", "magentas", "whites", "neutrals", "blacks"},
         "_",
         {"cyan", "magenta", "yellow", "black"},
         {"cyan", "magenta", "yellow", "black"}},
        // The mixer's rows: red, green, blue, then monochrome's (the pick is worked out below).
        {"adjust.channel_mixer",
         "output",
         {"r", "g", "b", "m"},
         "",
         {"red", "green", "blue", "constant"},
         {"r", "g", "b", "c"}},
    };
    return table;
}

const SelectedRange* range_of(const OpDialog& d) {
    const std::string_view id = d.op_id;
    if (!id.starts_with("image.") && !id.starts_with("layer.")) return nullptr;
    for (const SelectedRange& r : selected_ranges())
        if (id.substr(6) == r.op_suffix) return &r;
    return nullptr;
}

float value_or(const ParamMap& m, std::string_view key, float fallback) {
    const auto it = m.find(std::string(key));
    return it == m.end() ? fallback : it->second;
}

// The pick as the adjustment's work reads it.
int pick_of(const SelectedRange& r, const ParamMap& values) {
    const int last = int(r.picks.size()) - 1;
    if (r.op_suffix == "adjust.channel_mixer") {
        if (value_or(values, "monochrome", 0.f) >= 0.5f) return 3;
        const float v = std::round(value_or(values, r.selector, 0.f));
        return v >= 2.f ? 2 : v > 0.f ? int(v) : 0;  // NaN too
    }
    const float v = std::round(value_or(values, r.selector, 0.f));
    return v >= float(last) ? last : v > 0.f ? int(v) : 0;
}

std::string own_key(const SelectedRange& r, int pick, size_t setting) {
    return std::string(r.picks[size_t(pick)]) + std::string(r.joiner) + std::string(r.settings[setting]);
}

// A pick's own value; one the values lack is its parameter's default, as the work reads it.
float own_value(const OpDialog& d, const std::string& key) {
    if (const auto it = d.values.find(key); it != d.values.end()) return it->second;
    for (const ParamSpec& s : d.specs)
        if (s.key == key) return s.default_value;
    return 0.f;
}

// Gray chosen as the output switches Monochrome on and Monochrome switched on shows Gray;
// leaving either (another output, Monochrome off) leaves the other, back on Red.
void follow_gray_output(OpDialog& d, bool was_gray) {
    const bool monochrome = value_or(d.values, "monochrome", 0.f) >= 0.5f;
    const bool gray_output = std::round(value_or(d.values, "output", 0.f)) >= 3.f;
    if (was_gray) {
        if (!monochrome)
            d.values["output"] = 0.f;
        else if (!gray_output)
            d.values["monochrome"] = 0.f;
    } else if (monochrome) {
        d.values["output"] = 3.f;
    } else if (gray_output) {
        d.values["monochrome"] = 1.f;
    }
}

}  // namespace

SelectedRangeState selected_range_before(const OpDialog& dialog) {
    SelectedRangeState s;
    const SelectedRange* r = range_of(dialog);
    // A selector not drawn yet has no pick to leave: its row puts in the default.
    if (!r || !dialog.values.contains(std::string(r->selector))) return s;
    s.applies = true;
    s.pick = pick_of(*r, dialog.values);
    s.gray = s.pick == 3;
    for (std::string_view key : r->shown)
        if (const auto it = dialog.values.find(std::string(key)); it != dialog.values.end())
            s.shown[it->first] = it->second;
    return s;
}

void follow_selected_range(OpDialog& dialog, const SelectedRangeState& before) {
    const SelectedRange* r = range_of(dialog);
    if (!r || !before.applies) return;
    if (r->op_suffix == "adjust.channel_mixer") follow_gray_output(dialog, before.gray);
    const int pick = pick_of(*r, dialog.values);
    if (pick != before.pick) {
        for (size_t i = 0; i < r->shown.size(); ++i) {
            const std::string shown(r->shown[i]);
            if (const auto it = before.shown.find(shown); it != before.shown.end())
                dialog.values[own_key(*r, before.pick, i)] = it->second;
            dialog.values[shown] = own_value(dialog, own_key(*r, pick, i));
        }
        return;
    }
    for (size_t i = 0; i < r->shown.size(); ++i) {
        const std::string shown(r->shown[i]);
        const auto now = dialog.values.find(shown);
        if (now == dialog.values.end()) continue;
        const auto was = before.shown.find(shown);
        if (was == before.shown.end() || !(was->second == now->second))
            dialog.values[own_key(*r, pick, i)] = now->second;
    }
}

}  // namespace orvane
