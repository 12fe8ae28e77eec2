// Apply Image, Calculations, Match Color, Sky Replacement, Auto-Blend Layers and Neural
// Filters as rows of the dialog-command runner: the resolved maps (defaults filled in, values clamped) become the operations'
// parameter records.
#include <cmath>
#include <cstdint>

#include "commands/document_command_rows.h"
#include "commands/sky_replacement_command.h"
#include "image/apply_image.h"
#include "image/auto_blend_layers.h"
#include "image/match_color.h"
#include "image/neural_filters.h"
#include "commands/scratch_session_work.h"
#include "image/canvas_change.h"
#include "ops/dialog_command_runner.h"

namespace orvane {
namespace {

// A key that is absent reads as 0, so a lookup never fails: an option falls to index 0 and a
// switch to off. The search uses find because the map is const and operator[] would have to
// insert.
float value_of(const ParamMap& resolved, const char* key) {
    const auto it = resolved.find(key);
    return it == resolved.end() ? 0.f : it->second;
}

// An option index or a count: truncated toward zero, negatives (and NaN) 0.
uint32_t index_of(const ParamMap& resolved, const char* key) {
    const float v = value_of(resolved, key);
    // Written as a negated test because every comparison with NaN is false: NaN lands here,
    // whereas v <= 0 would let it through to the cast below.
    if (!(v > 0.f)) return 0;
    // Converting a float outside the target's range is undefined, so the cap comes before the
    // cast. The literal rounds to 2^32 as a float, the first value that no longer fits; below it
    // 2.7 gives 2 and 0.9 gives 0.
    return v >= 4294967295.f ? UINT32_MAX : uint32_t(v);
}

// Half is the dividing line, so 0.5 and 1 are on, 0.49 is off, and NaN or an absent key is off
// too.
bool flag_of(const ParamMap& resolved, const char* key) { return value_of(resolved, key) >= 0.5f; }

LayerId layer_of(const ParamMap& resolved, const char* key) { return LayerId{index_of(resolved, key)}; }

// The key names are arguments because Calculations reads two such sources from one map, with keys
// ending in 1 and 2.
CalcSource calc_source(const ParamMap& p, const char* source, const char* id, const char* channel,
                       const char* invert) {
    return CalcSource{index_of(p, source), layer_of(p, id), index_of(p, channel), flag_of(p, invert)};
}

}  // namespace

// Each handler turns the first of its two maps into a parameter record and leaves the other
// unnamed. The records are filled by position, so the order of the values must follow the order of
// the record's fields; two swapped floats would still compile.
void register_image_colour_commands() {
    register_dialog_command("image.apply_image", [](EditSession& s, const ParamMap& p, const ParamMap&) {
        return apply_image(s, ApplyImageParams{index_of(p, "source"), layer_of(p, "source_id"),
                                               index_of(p, "channel"), flag_of(p, "invert"), index_of(p, "blend"),
                                               value_of(p, "opacity")});
    });
    register_dialog_command("image.calculations", [](EditSession& s, const ParamMap& p, const ParamMap&) {
        return calculations(s, CalculationsParams{calc_source(p, "source1", "source1_id", "channel1", "invert1"),
                                                  calc_source(p, "source2", "source2_id", "channel2", "invert2"),
                                                  index_of(p, "blend"), value_of(p, "opacity"),
                                                  flag_of(p, "result")});
    });
    register_dialog_command("image.adjust.match_color", [](EditSession& s, const ParamMap& p, const ParamMap&) {
        return match_color(s, MatchColorParams{index_of(p, "source"), layer_of(p, "source_id"),
                                               value_of(p, "luminance"), value_of(p, "intensity"),
                                               value_of(p, "fade"), flag_of(p, "neutralize")});
    });
    register_dialog_command("edit.sky_replacement", [](EditSession& s, const ParamMap& p, const ParamMap&) {
        return sky_replacement(s, SkyReplacementParams{index_of(p, "sky"), value_of(p, "shift"), value_of(p, "fade"),
                                                       value_of(p, "brightness"), value_of(p, "temperature"),
                                                       value_of(p, "lighting")});
    });
    // The method arrives as a number but is passed as a switch: 0 selects false and 1 selects
    // true.
    register_dialog_command("edit.auto_blend", [](EditSession& s, const ParamMap& p, const ParamMap&) {
        return auto_blend_layers(s, flag_of(p, "method"));
    });
    register_dialog_command("filter.neural", [](EditSession& s, const ParamMap& p, const ParamMap&) {
        return apply_neural_filter(s, index_of(p, "filter"), value_of(p, "strength"));
    });
    // On a large picture the filters run beside the frames (Super Zoom's resize too: its
    // step notes how the canvas moved when the session records it).
    register_canvas_change("filter.neural", "Neural Filters", [](const EditSession& s, const ParamMap& p) {
        // The two values are read out here because the work may run after this call has returned;
        // the inner closure holds them as copies and keeps no reference to the map.
        const uint32_t type = index_of(p, "filter");
        const float strength = value_of(p, "strength");
        // The scratch session runs the same function as the dialog row above, so a change to the
        // filter reaches both paths.
        return scratch_session_work(s, "filter.neural",
                                    [type, strength](EditSession& scratch) { return apply_neural_filter(scratch, type, strength); });
    });
}

}  // namespace orvane
