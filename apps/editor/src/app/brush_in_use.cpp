/*
 * Gathers the brush settings scattered over the App's tool state into one value a stroke can be
 * built from, and into one text that tells two brush states apart. Both functions read the same
 * dynamics: the first replaces library indexes by the pattern and tip they point to, the second
 * writes the settings out as they stand. Neither changes the App.
 */
#include "app/brush_in_use.h"

#include <charconv>
#include <memory>
#include <vector>

#include "app/app.h"
#include "base/json/json_tree.h"
#include "layers/brush_library.h"
#include "model/pattern_library.h"
#include "paint/brush_dynamics_record.h"

namespace orvane {

namespace {

void append_float(std::string& out, float v) {
    char buf[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same float, so
    // unequal values never share a text; 0.25 gives "0.25".
    const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    out.append(buf, end);
}

}  // namespace

BrushDynamics current_brush_dynamics(const App& app) {
    BrushDynamics d = app.tools.dynamics;
    if (d.texture && d.texture_index >= 0) {
        std::shared_ptr<const Pattern> chosen;
        const size_t index = size_t(d.texture_index);
        modify_pattern_library([&](std::vector<Pattern>& patterns) {
            if (index < patterns.size()) chosen = std::make_shared<const Pattern>(patterns[index]);
        });
        // Assigned even when the index was past the library's end: the null then replaces whatever
        // pattern the copied dynamics carried.
        d.pattern_texture = std::move(chosen);
    }
    if (d.dual && d.dual_tip_index >= 0) {
        std::optional<SampledBrush> tip = brush_library_get(size_t(d.dual_tip_index));
        d.dual_tip = tip ? std::make_shared<const SampledBrush>(std::move(*tip)) : nullptr;
    }
    d.background = app.tools.background;
    return d;
}

std::string brush_change_key(const App& app) {
    std::string key = json_tree_text(serialize_brush_dynamics(app.tools.dynamics), JsonStyle::Compact);
    for (float v : {app.tool_options.brush[0], app.tool_options.brush[1], app.tools.brush_spacing, app.tools.brush_smoothing}) {
        key += '|';
        append_float(key, v);
    }
    key += '|';
    for (float v : app.tools.foreground) {
        append_float(key, v);
        key += ',';
    }
    key += '|';
    key += app.tool_input.sampled_tip ? std::to_string(*app.tool_input.sampled_tip) : "none";
    return key;
}

}  // namespace orvane
