#pragma once
// The driver's calls for Liquify, Perspective Crop, the layer-level command verdict and
// frames.
#include "base/json/json_value.h"
#include "base/result.h"
#include "model/edit_session.h"

namespace orvane::driver {

// {"freeze" (optional fill mode after begin), "steps" [[mode, x, y, dx, dy, radius,
// strength]], "commit" "apply" | "cancel" | "open"}: begin, the steps, then the commit.
// Writes "boxes" ([x, y, w, h] per step) and "frozen" (freeze values above 0 when the
// session is still open).
Status liquify_call(EditSession& session, const JsonValue& step, JsonValue::Object& output);

// {"quad" [[x, y] × 4]}: writes "size" [w, h].
Status perspective_crop_call(EditSession& session, const JsonValue& step, JsonValue::Object& output);

// {"ids" [...]}: writes "verdicts", 0 disabled, 1 enabled, 2 no decision, per id.
Status layer_command_enabled_call(EditSession& session, const JsonValue& step, JsonValue::Object& output);

// {"x", "y", "w", "h", "elliptical"}: writes the new layer's "name".
Status create_frame_call(EditSession& session, const JsonValue& step, JsonValue::Object& output);

// {"path"}: the file opened and placed into the active frame.
Status place_into_frame_call(EditSession& session, const JsonValue& step, JsonValue::Object& output);

}  // namespace orvane::driver
