/*
 * Holds the built-in brushes as one static table and answers questions about presets from it.
 * default_brush_sets() and builtin_tip_names() both derive from that table, so a row added there
 * reaches the sets, the tip names and the display-name lookup together. Searching takes two steps:
 * brush_search_query() normalizes the typed text once, then brush_preset_matches_query() tests
 * each preset against the result.
 */
#include "settings/brush_sets.h"

#include <algorithm>

#include "base/text/text_lookup.h"
#include "base/text/unicode_lower.h"
#include "base/utf8.h"

namespace orvane {

namespace {

struct BuiltinRow {
    const char* name;
    // False leaves the preset's tip unset, which preset_tip_index() answers with no index.
    bool has_tip;  // the tip is the brush of the preset's own name
    float size;
    float hardness;
};

struct BuiltinSetRows {
    const char* name;
    std::vector<BuiltinRow> rows;
};

// Built once, on the first call, and shared by reference afterwards; the order of the rows is the
// order the sets are returned in.
const std::vector<BuiltinSetRows>& builtin_rows() {
    static const std::vector<BuiltinSetRows> rows{
        {"General Brushes",
         {{"Soft Round", false, 30.f, 0.f},
          {"Hard Round", false, 30.f, 1.f},
          {"Square", true, 30.f, 1.f},
          {"Rough Round", true, 40.f, 1.f},
          {"Calligraphic", true, 30.f, 1.f}}},
        {"Dry Media Brushes",
         {{"Chalk", true, 60.f, 1.f},
          {"Charcoal", true, 60.f, 1.f},
          {"Dry Brush", true, 60.f, 1.f},
          {"Hatching", true, 50.f, 1.f},
          {"Stipple", true, 60.f, 1.f}}},
        {"Wet Media Brushes", {{"Sponge", true, 60.f, 1.f}, {"Spatter", true, 70.f, 1.f}, {"Ink Splash", true, 80.f, 1.f}}},
        {"Special Effects Brushes",
         {{"Grass", true, 90.f, 1.f}, {"Leaf", true, 60.f, 1.f}, {"Star", true, 50.f, 1.f}, {"Smoke", true, 100.f, 1.f}}},
    };
    return rows;
}

}  // namespace

std::vector<BrushSet> default_brush_sets() {
    std::vector<BrushSet> sets;
    for (const BuiltinSetRows& s : builtin_rows()) {
        BrushSet set{s.name, {}};
        for (const BuiltinRow& r : s.rows) {
            BrushPreset p;
            p.name = r.name;
            if (r.has_tip) p.tip = r.name;
            p.size = r.size;
            p.hardness = r.hardness;
            set.presets.push_back(std::move(p));
        }
        sets.push_back(std::move(set));
    }
    return sets;
}

std::vector<std::string> builtin_tip_names() {
    std::vector<std::string> names;
    for (const BuiltinSetRows& s : builtin_rows())
        for (const BuiltinRow& r : s.rows)
            if (r.has_tip) names.emplace_back(r.name);
    // Added by hand because its row has no tip, so the loop above passes over it.
    names.emplace_back("Soft Round");
    return names;
}

bool is_builtin_tip_name(std::string_view name) {
    const auto names = builtin_tip_names();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The whole preset must equal a built-in one, not just its name: a "Chalk" saved at size 61
// instead of 60 keeps its stored name untranslated.
std::string brush_preset_display_name(const BrushPreset& preset) {
    for (const BrushSet& set : default_brush_sets())
        for (const BrushPreset& p : set.presets)
            if (p == preset) return translate(preset.name);
    return preset.name;
}

std::optional<size_t> preset_tip_index(const BrushPreset& preset, const std::vector<std::string>& library_names) {
    if (!preset.tip) return std::nullopt;
    const auto it = std::find(library_names.begin(), library_names.end(), *preset.tip);
    if (it == library_names.end()) return std::nullopt;
    return size_t(it - library_names.begin());
}

void remove_matching_presets(std::vector<BrushPreset>& list, const BrushPreset& preset) {
    const BrushPreset gone = preset;  // `preset` may be an entry of `list`
    std::erase(list, gone);
}

std::string brush_search_query(std::string_view search) {
    return unicode_lowercase(trim_white_space(search));
}

// The query must already be lower-cased, as only the names are folded here: "chal" finds "Chalk",
// but "Chal" would not. Trying both names lets a search succeed in the stored wording or the
// translated one.
bool brush_preset_matches_query(const BrushPreset& preset, const std::string& query) {
    if (query.empty()) return true;
    return unicode_lowercase(preset.name).find(query) != std::string::npos ||
           unicode_lowercase(brush_preset_display_name(preset)).find(query) != std::string::npos;
}

std::vector<BrushPreset> library_brushes_as_presets(const std::vector<std::string>& library_names) {
    std::vector<BrushPreset> out;
    for (const std::string& name : library_names) {
        // Built-in tips already appear through their sets, so listing them here would show them
        // twice.
        if (is_builtin_tip_name(name)) continue;
        BrushPreset p;
        p.name = name;
        p.tip = name;
        out.push_back(std::move(p));
    }
    return out;
}

}  // namespace orvane
