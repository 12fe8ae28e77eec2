#pragma once
// The four built-in brush sets, the tips they name, and the rules that read a preset
// against them and the brush library: display names, tip lookup, search match.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/saved_records.h"

namespace orvane {

struct BrushSet {
    std::string name;  // untranslated
    std::vector<BrushPreset> presets;
};

// "General Brushes", "Dry Media Brushes", "Wet Media Brushes", "Special Effects Brushes",
// built afresh on every call.
std::vector<BrushSet> default_brush_sets();

// The tip of every built-in preset that has one, in set order, then "Soft Round": a
// library brush of one of these names is built-in, every other one the user's own.
std::vector<std::string> builtin_tip_names();
bool is_builtin_tip_name(std::string_view name);

// A built-in preset's name through the text lookup; any other preset's stored name.
std::string brush_preset_display_name(const BrushPreset& preset);

// The first library brush whose name is the preset's tip, byte for byte; none for the
// round tip or a tip the library lacks. `library_names` is brush_library_names().
std::optional<size_t> preset_tip_index(const BrushPreset& preset, const std::vector<std::string>& library_names);

// Removes every entry equal to `preset`, keeping the order of the others.
void remove_matching_presets(std::vector<BrushPreset>& list, const BrushPreset& preset);

// The search field's text as the picker matches it: trimmed, lower-cased.
std::string brush_search_query(std::string_view search);
// True for an empty query, or when the lower-cased name or display name contains it.
bool brush_preset_matches_query(const BrushPreset& preset, const std::string& query);

// The user's sampled brushes (library brushes not built in) as presets: name and tip the
// brush's name, no size, hardness 1, angle 0, roundness 1.
std::vector<BrushPreset> library_brushes_as_presets(const std::vector<std::string>& library_names);

}  // namespace orvane
