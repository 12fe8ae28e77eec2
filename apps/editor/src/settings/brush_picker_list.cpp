/*
 * Gathers the picker's rows from three sources in a fixed order: built-in sets, library brushes,
 * then saved presets. The query filters each source, while open_sets matters only for the built-in
 * sets.
 */
#include "settings/brush_picker_list.h"

#include <algorithm>

#include "settings/brush_sets.h"

namespace orvane {

namespace {

bool available(const BrushPreset& p, const std::vector<std::string>& library_names) {
    return !p.tip || std::find(library_names.begin(), library_names.end(), *p.tip) != library_names.end();
}

BrushListRow preset_row(const BrushPreset& p) {
    BrushListRow r;
    r.preset = p;
    return r;
}

}  // namespace

std::vector<BrushListRow> build_brush_list(const std::vector<std::string>& library_names,
                                           const std::vector<BrushPreset>& saved,
                                           const std::vector<std::string>& open_sets, const std::string& query) {
    std::vector<BrushListRow> rows;
    for (const BrushSet& set : default_brush_sets()) {
        // These pointers stay valid because the vector returned by default_brush_sets() lives
        // until the outer loop ends.
        std::vector<const BrushPreset*> kept;
        for (const BrushPreset& p : set.presets)
            if (available(p, library_names) && brush_preset_matches_query(p, query)) kept.push_back(&p);
        if (kept.empty()) continue;
        BrushListRow header;
        header.header = true;
        header.set_name = set.name;
        // A search opens every set that still has a match, so hits are not hidden under a
        // collapsed header.
        header.expanded = !query.empty() || std::find(open_sets.begin(), open_sets.end(), set.name) != open_sets.end();
        rows.push_back(header);
        if (header.expanded)
            for (const BrushPreset* p : kept) rows.push_back(preset_row(*p));
    }
    // No available() check is needed here, since these presets take their tips from library_names
    // itself.
    for (const BrushPreset& p : library_brushes_as_presets(library_names))
        if (brush_preset_matches_query(p, query)) rows.push_back(preset_row(p));
    for (const BrushPreset& p : saved)
        if (available(p, library_names) && brush_preset_matches_query(p, query)) rows.push_back(preset_row(p));
    return rows;
}

float brush_list_height(const std::vector<BrushListRow>& rows) {
    float h = 0.f;
    for (const BrushListRow& r : rows) h += r.header ? kBrushHeaderRowStep : kBrushPresetRowStep;
    // One collapsed header asks for 29 and gets 30; four headers with six presets ask for 326 and
    // get 300.
    return std::clamp(h, kBrushListMinHeight, kBrushListMaxHeight);
}

}  // namespace orvane
