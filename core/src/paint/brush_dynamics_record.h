#pragma once
// The saved form of BrushDynamics: its 52 keys in field order (the order of the array
// form), every key optional with the record's default, unknown keys skipped. It is kept in
// the settings as a value tree (keys sorted, floats widened), so a stored record that does
// not read costs only the dynamics. The attached pattern and dual tip are never saved.
#include "base/json/json_record.h"
#include "base/json/json_value.h"
#include "base/result.h"
#include "paint/brush_params.h"

namespace orvane {

// The eight controls are stored as integers 0 … 255 (a fraction or a negative number
// fails); a code past the panel's choices is kept as it stands.
template <>
struct JsonCodec<DynamicsControl> {
    static bool read(JsonIn& in, DynamicsControl& out) {
        uint8_t code = 0;
        if (!json_read(in, code)) return false;
        out = DynamicsControl(code);
        return true;
    }
    static void write(JsonWriter& w, DynamicsControl v) { w.u64(uint64_t(v)); }
};

namespace brush_dynamics_detail {
template <class T>
json::Field<BrushDynamics, T> key(std::string_view name, T BrushDynamics::*member) {
    return json::defaulted(name, member, BrushDynamics{}.*member);
}
}  // namespace brush_dynamics_detail

#define ORVANE_DYN(k) brush_dynamics_detail::key(#k, &BrushDynamics::k)
ORVANE_JSON_RECORD(BrushDynamics, ORVANE_DYN(angle), ORVANE_DYN(roundness), ORVANE_DYN(flip_x), ORVANE_DYN(flip_y),
                   ORVANE_DYN(shape), ORVANE_DYN(size_jitter), ORVANE_DYN(size_control), ORVANE_DYN(min_diameter),
                   ORVANE_DYN(angle_jitter), ORVANE_DYN(angle_control), ORVANE_DYN(roundness_jitter),
                   ORVANE_DYN(roundness_control), ORVANE_DYN(min_roundness), ORVANE_DYN(flip_x_jitter),
                   ORVANE_DYN(flip_y_jitter), ORVANE_DYN(scattering), ORVANE_DYN(scatter), ORVANE_DYN(both_axes),
                   ORVANE_DYN(scatter_control), ORVANE_DYN(count), ORVANE_DYN(count_jitter), ORVANE_DYN(texture),
                   ORVANE_DYN(texture_index), ORVANE_DYN(texture_scale), ORVANE_DYN(texture_brightness),
                   ORVANE_DYN(texture_contrast), ORVANE_DYN(texture_depth), ORVANE_DYN(texture_invert),
                   ORVANE_DYN(texture_mode), ORVANE_DYN(dual), ORVANE_DYN(dual_tip_index), ORVANE_DYN(dual_size),
                   ORVANE_DYN(dual_scatter), ORVANE_DYN(dual_count), ORVANE_DYN(color), ORVANE_DYN(per_tip),
                   ORVANE_DYN(fg_bg_jitter), ORVANE_DYN(fg_bg_control), ORVANE_DYN(hue_jitter),
                   ORVANE_DYN(saturation_jitter), ORVANE_DYN(brightness_jitter), ORVANE_DYN(purity),
                   ORVANE_DYN(background), ORVANE_DYN(transfer), ORVANE_DYN(opacity_jitter),
                   ORVANE_DYN(opacity_control), ORVANE_DYN(flow_jitter), ORVANE_DYN(flow_control), ORVANE_DYN(noise),
                   ORVANE_DYN(wet_edges), ORVANE_DYN(build_up), ORVANE_DYN(fade_steps));
#undef ORVANE_DYN

// The record as a value tree; a number that is not finite is saved as its field's default.
JsonValue serialize_brush_dynamics(const BrushDynamics& dynamics);
// An object (keys in any order) or an array (field order, at most 52 values, missing
// trailing values taking the defaults); anything else fails with the reader's message.
Result<BrushDynamics> deserialize_brush_dynamics(const JsonValue& value);

}  // namespace orvane
