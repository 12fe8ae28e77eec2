#pragma once
// The rows of the brush picker's list for one frame: the built-in sets (a header, and
// its presets while expanded), then the user's sampled brushes and saved presets.
#include <string>
#include <vector>

#include "settings/saved_records.h"

namespace orvane {

struct BrushListRow {
    bool header = false;
    std::string set_name;  // header rows: the untranslated set name
    bool expanded = false;
    BrushPreset preset;  // preset rows
};

inline constexpr float kBrushHeaderRowStep = 29.f;  // 28 high + 1 spacing
inline constexpr float kBrushPresetRowStep = 35.f;  // 34 high + 1 spacing
inline constexpr float kBrushListMinHeight = 30.f;
inline constexpr float kBrushListMaxHeight = 300.f;

// `query` is brush_search_query() of the search field; a set is expanded while the
// query is not empty or `open_sets` names it; a set with nothing left gets no header;
// presets whose tip the library lacks are left out.
std::vector<BrushListRow> build_brush_list(const std::vector<std::string>& library_names,
                                           const std::vector<BrushPreset>& saved,
                                           const std::vector<std::string>& open_sets, const std::string& query);

// The height the rows ask for, clamped to 30 … 300: beyond that the list scrolls.
float brush_list_height(const std::vector<BrushListRow>& rows);

}  // namespace orvane
