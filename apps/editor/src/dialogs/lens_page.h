#pragma once
// Lens Correction's page: the tab row, the Auto Correction tab (the correction switches,
// the search criteria, the lens profiles list, focal length and aperture) and the
// "lens." commands that drive it from scripts and recorded steps. The Custom tab is the
// generic page's. The choices live in the dialog's values as 1-based indices.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json_value.h"
#include "dialogs/op_dialog_record.h"
#include "filters/lens/lens_database.h"

namespace orvane {

// The value under the key rounded, minus 1; none when missing, NaN or below 0.
std::optional<size_t> param_index(const ParamMap& values, std::string_view key);
// The lenses the list shows: those for the chosen camera (or the maker's cameras),
// narrowed to the display names that hold every search word (lower-cased).
std::vector<size_t> lens_profile_choices(const LensDatabase& db, const LensPage& page, const ParamMap& values);
// Chooses lens i: "profile_lens" i + 1, the focal length moved into its calibrated range.
void pick_lens_profile(OpDialog& dialog, size_t lens);
// One "lens." command without its prefix ("tab.custom", "pick.+3", "search.ef 50" …);
// false when the dialog has no lens page or the action is not one it knows.
bool apply_lens_profile_choice(OpDialog& dialog, std::string_view action);
// The snapshot's "lens_correction": null without a lens page.
JsonValue lens_correction_state_json(const OpDialog& dialog);

// The tab row, then the Auto Correction tab; true when the page ends there (the Custom
// tab goes on with the generic rows).
bool draw_lens_page(OpDialog& dialog);

}  // namespace orvane
