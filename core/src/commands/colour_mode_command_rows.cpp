// The Image > Mode conversions, the profile and scale records, Trap and the matting
// commands as rows of the document-command and dialog-command runners. The flattening
// modes commit "Flatten Image" first and merge it with their own step.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "commands/document_command_rows.h"
#include "commands/document_commands.h"
#include "commands/layer_merging.h"
#include "image/colour_mode_conversion.h"
#include "image/document_info_records.h"
#include "image/reduced_colour_modes.h"
#include "image/trap_and_matting.h"
#include "io/icc/icc_working_space.h"
#include "ops/dialog_command_runner.h"

namespace orvane {
namespace {

// A missing key reads as 0, so callers cannot tell it from a 0 that was entered.
float value_of(const ParamMap& resolved, const char* key) {
    const auto it = resolved.find(key);
    return it == resolved.end() ? 0.f : it->second;
}

// A dialog's whole number: truncated toward zero, negatives (and NaN) 0.
uint32_t whole_of(const ParamMap& resolved, const char* key) {
    const float v = value_of(resolved, key);
    // Written as a negated test because comparisons with NaN are false, which sends NaN here too.
    if (!(v > 0.f)) return 0;
    // Converting a float outside the range of uint32_t is undefined, so large values are capped
    // before the cast; 3.9 becomes 3.
    return v >= 4294967295.f ? UINT32_MAX : uint32_t(v);
}

// An index above 3 is held to 3, so 7 picks the same space as 3 and the table must have at least
// four entries.
WorkingSpace working_space_at(uint32_t index) { return kWorkingSpaces[std::min<uint32_t>(index, 3)]; }

// None for sRGB (stored as no entry), else the space's name.
std::optional<std::string> profile_entry(WorkingSpace ws) {
    if (ws == WorkingSpace::Srgb) return std::nullopt;
    return std::string(working_space_name(ws));
}

Status convert_to_profile(EditSession& session, uint32_t destination_index) {
    const WorkingSpace to = working_space_at(destination_index);
    const WorkingSpace from = document_working_space(session.document);
    // Equal spaces count as success and return before any layer is touched, so no step is
    // recorded.
    if (from == to) return {};
    return convert_layers_to_profile(
        session, [from, to](const std::array<float, 3>& rgb) { return convert_working_space(from, to, rgb); },
        profile_entry(to));
}

// Flatten Image, then the conversion, merged into one step under the label; a failure
// after the flattening leaves "Flatten Image" as a step of its own.
template <class F>
Status after_flattening(EditSession& session, const char* label, F convert) {
    ORVANE_TRY(flatten_image(session));
    ORVANE_TRY(convert(session));
    // The count of 2 relies on the flattening and the conversion having recorded exactly one step
    // each; a conversion that records none or several would merge the wrong steps.
    session.merge_last_steps(2, label);
    return {};
}

Status convert_to_multichannel(EditSession& session) {
    // The group joins whatever was recorded since it was opened, so unlike after_flattening this
    // does not depend on the split being a single step.
    EditSession::StepGroup group(session);
    ORVANE_TRY(flatten_image(session));
    ORVANE_TRY(split_flattened_into_channels(session));
    group.merge("Multichannel");
    return {};
}

// The kind serves as both the end of the id and the argument: "remove_black" gives
// layer.matting.remove_black. These rows have no dialog, so they pass a fixed 2 where defringe
// passes its width.
void register_matting_row(const std::string& kind) {
    register_document_command("layer.matting." + kind, {[kind](EditSession& s, const ParamMap&) {
                                                            return apply_matting(s, kind, 2.f);
                                                        },
                                                        {}});
}

}  // namespace

// Commands that need values go to the dialog runner and read them from the first map, ignoring the
// second; the others are document rows that ignore their parameters.
void register_colour_mode_commands() {
    register_document_command("image.mode.grayscale",
                              {[](EditSession& s, const ParamMap&) { return convert_to_grayscale_mode(s); }, {}});
    register_document_command("image.mode.cmyk",
                              {[](EditSession& s, const ParamMap&) { return convert_to_cmyk_mode(s); }, {}});
    register_document_command("image.mode.lab",
                              {[](EditSession& s, const ParamMap&) { return convert_to_lab_mode(s); }, {}});
    register_document_command("image.mode.multichannel",
                              {[](EditSession& s, const ParamMap&) { return convert_to_multichannel(s); }, {}});
    for (const char* kind : {"decontaminate", "remove_black", "remove_white"}) register_matting_row(kind);

    register_dialog_command("image.mode.bitmap", [](EditSession& s, const ParamMap& p, const ParamMap&) {
        // The parameters can be captured by reference because after_flattening calls the
        // conversion before this function returns.
        return after_flattening(s, "Bitmap", [&p](EditSession& session) {
            return convert_flattened_to_bitmap(session, whole_of(p, "method"), value_of(p, "threshold"));
        });
    });
    register_dialog_command("image.mode.duotone", [](EditSession& s, const ParamMap& p, const ParamMap&) {
        return after_flattening(s, "Duotone", [&p](EditSession& session) {
            return convert_flattened_to_duotone(session, whole_of(p, "inks"), value_of(p, "contrast"));
        });
    });
    register_dialog_command("image.mode.indexed", [](EditSession& s, const ParamMap& p, const ParamMap&) {
        return after_flattening(s, "Indexed Color", [&p](EditSession& session) {
            // Whole numbers and switches both arrive as floats; the dither switch is on from 0.5
            // up, and off when missing or NaN.
            return convert_flattened_to_indexed(session, whole_of(p, "palette"), whole_of(p, "colors"),
                                                value_of(p, "dither") >= 0.5f);
        });
    });
    register_dialog_command("edit.convert_profile", [](EditSession& s, const ParamMap& p, const ParamMap&) {
        return convert_to_profile(s, whole_of(p, "profile"));
    });
    register_dialog_command("edit.assign_profile", [](EditSession& s, const ParamMap& p, const ParamMap&) {
        // Just the profile entry is passed on here, without the colour function that
        // convert_to_profile hands over.
        return assign_profile(s, profile_entry(working_space_at(whole_of(p, "profile"))));
    });
    register_dialog_command("image.analysis.set_scale", [](EditSession& s, const ParamMap& p, const ParamMap&) {
        return set_measurement_scale(s, value_of(p, "pixels"), value_of(p, "length"), whole_of(p, "units"));
    });
    register_dialog_command("image.trap", [](EditSession& s, const ParamMap& p, const ParamMap&) {
        const float w = value_of(p, "width");
        // Clamping lets NaN through and casting NaN to an integer is undefined, so a width that is
        // not finite becomes 0 first. 2.6 rounds to 3, and 5000 is held to 1000.
        const float rounded = std::isfinite(w) ? std::round(w) : 0.f;
        return apply_trap(s, int32_t(std::clamp(rounded, -1000.f, 1000.f)));
    });
    register_dialog_command("layer.matting.defringe", [](EditSession& s, const ParamMap& p, const ParamMap&) {
        normalise_layer_target(s, "layer.matting.defringe");
        return apply_matting(s, "defringe", value_of(p, "width"));
    });
}

}  // namespace orvane
