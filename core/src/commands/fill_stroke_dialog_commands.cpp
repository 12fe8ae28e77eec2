#include "commands/fill_stroke_dialog_commands.h"

#include <algorithm>
#include <optional>

#include "base/numeric.h"
#include "layers/history_pattern_fill.h"
#include "layers/pixel_edit_guard.h"
#include "model/pattern_library.h"
#include "ops/dialog_command_runner.h"
#include "paint/content_aware_fill.h"
#include "paint/fill_and_stroke.h"

namespace orvane {
namespace {

float value_of(const ParamMap& resolved, const char* key) {
    const auto it = resolved.find(key);
    return it == resolved.end() ? 0.f : it->second;
}

// The colour picked in the dialog; none while its red holds the unset −1. A channel
// below 0 (or NaN) of a picked colour counts as 0, so a partly set colour still paints.
std::optional<Rgb> picked_color(const ParamMap& p) {
    if (!(value_of(p, "color_r") >= 0.f)) return std::nullopt;
    const auto channel = [&](const char* key) { return std::max(0.f, value_of(p, key)); };
    return Rgb{channel("color_r"), channel("color_g"), channel("color_b")};
}

// The Fill dialog's contents list: Foreground Color, Background Color, Content-Aware,
// Pattern, History, Black, 50% Gray, White, Color….
Status run_fill(EditSession& s, const ParamMap& p) {
    // Locked pixels take nothing, nor a smart object's, which its next render replaces.
    ORVANE_TRY(ensure_active_pixels_editable(s));
    const int32_t contents = to_i32(value_of(p, "contents"));
    std::optional<Rgb> color;
    switch (contents) {
        case 0: color = s.foreground; break;
        case 1: color = s.background; break;
        case 2: return fill_selection_content_aware(s);
        case 3: {
            // The newest library pattern, or the built-in one when the library holds none.
            const Pattern pattern = find_library_pattern("").value_or(default_pattern());
            return fill_with_pattern(s, pattern, opacity_from_percent(value_of(p, "opacity")),
                                     fill_mode_from_list_index(to_i32(value_of(p, "mode"))), "Fill");
        }
        case 4:
            return fill_selection_from_history(s, opacity_from_percent(value_of(p, "opacity")),
                                               fill_mode_from_list_index(to_i32(value_of(p, "mode"))));
        case 5: color = Rgb{0.f, 0.f, 0.f}; break;
        case 6: color = Rgb{0.5f, 0.5f, 0.5f}; break;
        case 7: color = Rgb{1.f, 1.f, 1.f}; break;
        case 8: color = picked_color(p).value_or(s.foreground); break;
        default: color = Rgb{1.f, 1.f, 1.f}; break;
    }
    return fill_selection_with_color(s, *color, opacity_from_percent(value_of(p, "opacity")),
                                     fill_mode_from_list_index(to_i32(value_of(p, "mode"))),
                                     value_of(p, "preserve_transparency") >= 0.5f, "Fill");
}

// A colour picked in the dialog is the foreground colour for the call only.
Status run_stroke(EditSession& s, const ParamMap& p) {
    ORVANE_TRY(ensure_active_pixels_editable(s));
    const Rgb foreground = s.foreground;
    if (const auto c = picked_color(p)) s.foreground = *c;
    Status done = stroke_selection(s, value_of(p, "width"), to_i32(value_of(p, "location")),
                                   opacity_from_percent(value_of(p, "opacity")),
                                   fill_mode_from_list_index(to_i32(value_of(p, "mode"))),
                                   value_of(p, "preserve_transparency") >= 0.5f);
    s.foreground = foreground;
    return done;
}

}  // namespace

void register_fill_and_stroke_commands() {
    register_dialog_command("edit.fill",
                            [](EditSession& s, const ParamMap& p, const ParamMap&) { return run_fill(s, p); });
    register_dialog_command("edit.stroke",
                            [](EditSession& s, const ParamMap& p, const ParamMap&) { return run_stroke(s, p); });
}

}  // namespace orvane
