// Moving layers into line and the numeric free transform: "layer.align.*",
// "layer.distribute.*", "edit.auto_align" as runner rows, and the dialog commands
// "edit.free_transform", "edit.transform.scale", "edit.transform.rotate" (percent scales);
// the canvas commands "image.reveal_all", and the dialog commands "image.trim" and
// "image.rotate.arbitrary"; "edit.content_aware_scale", "type.warp".
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "commands/document_command_rows.h"
#include "commands/document_commands.h"
#include "image/align_layers.h"
#include "image/canvas_change.h"
#include "image/canvas_commands.h"
#include "image/content_aware_scale.h"
#include "image/layer_transform.h"
#include "image/warp_text.h"
#include "ops/dialog_command_runner.h"

namespace orvane {
namespace {

float value_of(const ParamMap& resolved, const char* key) {
    // An absent key reads as 0 instead of failing, so a missing flag is off and a missing offset
    // moves nothing.
    const auto it = resolved.find(key);
    return it == resolved.end() ? 0.f : it->second;
}

// Flags travel as floats in the map; 0.5 is the dividing line, so 1 is on and 0.4 is off.
bool flag_of(const ParamMap& resolved, const char* key) { return value_of(resolved, key) >= 0.5f; }

// Rounded to the nearest whole number; negative (and NaN) 0, saturated.
uint32_t pixels_of(const ParamMap& resolved, const char* key) {
    const float v = std::round(value_of(resolved, key));
    // Written as a negated test so that NaN, for which each comparison is false, also ends up
    // here.
    if (!(v > 0.f)) return 0;
    // As a float the limit rounds up to 2 to the power of 32, so whatever passes it fits the cast.
    // 99.6 has become 100 by now.
    return v >= 4294967295.f ? UINT32_MAX : uint32_t(v);
}

}  // namespace

void register_transform_commands() {
    // One row serves a whole family of ids; the keyword handed to the callback tells align_layers
    // which one was meant.
    register_document_prefix("layer.align.", {[](EditSession& s, std::string_view keyword, const ParamMap&) {
                                                  return align_layers(s, keyword);
                                              },
                                              {}});
    register_document_prefix("layer.distribute.", {[](EditSession& s, std::string_view keyword, const ParamMap&) {
                                                       return distribute_layers(s, keyword);
                                                   },
                                                   {}});
    register_document_command("edit.auto_align", {[](EditSession& s, const ParamMap&) { return auto_align_layers(s); }, {}});

    register_dialog_command("edit.free_transform", [](EditSession& s, const ParamMap& p, const ParamMap&) {
        // Scales arrive in percent and are passed on as factors, so 150 becomes 1.5; the angle and
        // offsets go through unchanged.
        return free_transform_numeric(s, value_of(p, "sx") / 100.f, value_of(p, "sy") / 100.f, value_of(p, "angle"),
                                      value_of(p, "dx"), value_of(p, "dy"));
    });
    register_dialog_command("edit.transform.scale", [](EditSession& s, const ParamMap& p, const ParamMap&) {
        return free_transform_numeric(s, value_of(p, "sx") / 100.f, value_of(p, "sy") / 100.f, 0.f, 0.f, 0.f);
    });
    register_dialog_command("edit.transform.rotate", [](EditSession& s, const ParamMap& p, const ParamMap&) {
        // A factor of 1 on both axes keeps the size, so only the angle has an effect.
        return free_transform_numeric(s, 1.f, 1.f, value_of(p, "angle"), 0.f, 0.f);
    });

    register_document_command("image.reveal_all", {[](EditSession& s, const ParamMap&) { return reveal_all(s); }, {}});
    register_canvas_change("image.reveal_all", "Reveal All", [](const EditSession& s, const ParamMap&) { return reveal_all_work(s); });
    // One callable serves both the dialog command and the canvas change, so the two read the
    // parameters alike.
    const DetachCanvasChange trim = [](const EditSession& s, const ParamMap& p) {
        const float based = value_of(p, "based");
        // Zero, negative and NaN values take the first branch, which also keeps them away from the
        // unsigned cast. Above zero the fraction is dropped and 2 is the highest basis: 1.9 gives
        // 1, 7 gives 2.
        const TrimBasis basis = !(based > 0.f) ? TrimBasis::Transparent : TrimBasis(std::min(uint32_t(based), 2u));
        return trim_canvas_work(s, basis, TrimSides{flag_of(p, "top"), flag_of(p, "bottom"), flag_of(p, "left"),
                                                    flag_of(p, "right")});
    };
    // The callable is captured by value because the local one is gone once registration returns.
    register_dialog_command("image.trim", [trim](EditSession& s, const ParamMap& p, const ParamMap&) {
        return run_canvas_change(s, trim(s, p));
    });
    register_canvas_change("image.trim", "Trim", trim);
    const DetachCanvasChange turn = [](const EditSession& s, const ParamMap& p) {
        return rotate_canvas_by_angle_work(s, value_of(p, "angle"));
    };
    register_dialog_command("image.rotate.arbitrary", [turn](EditSession& s, const ParamMap& p, const ParamMap&) {
        return run_canvas_change(s, turn(s, p));
    });
    register_canvas_change("image.rotate.arbitrary", "Rotate Canvas", turn);
    register_dialog_command("edit.content_aware_scale", [](EditSession& s, const ParamMap& p, const ParamMap&) {
        return content_aware_scale(s, pixels_of(p, "width"), pixels_of(p, "height"));
    });
    register_dialog_command("type.warp", [](EditSession& s, const ParamMap& p, const ParamMap&) {
        const float style = value_of(p, "style");
        // NaN and values not above zero give 0. The upper test lies just below 2 to the power of
        // 64, so the cast only sees values that fit.
        const uint64_t shape = !(style > 0.f) ? 0 : style >= 1.8e19f ? UINT64_MAX : uint64_t(style);
        // Vertical warps are numbered 100 above the horizontal ones, so shape 3 becomes 103. The
        // bound keeps the addition from wrapping round; a shape too large for it stays as it is.
        const uint64_t number = flag_of(p, "vertical") && shape <= UINT64_MAX - 100 ? shape + 100 : shape;
        // Bend and both distortions are percentages with their sign kept: -50 is passed as -0.5.
        return warp_text(s, number, value_of(p, "bend") / 100.f, value_of(p, "hdist") / 100.f,
                         value_of(p, "vdist") / 100.f);
    });
}

}  // namespace orvane
