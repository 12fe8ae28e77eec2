#pragma once
// The driver's photomerge assembly call.
#include "base/json/json_value.h"
#include "base/result.h"
#include "model/edit_session.h"

namespace orvane::driver {

// {"call":"panorama","paths":[FILE, …],"blend":true}: the images opened and stitched into
// a new document, which replaces the session's (so --dump and the state show it). Reports
// "name", "size" [w, h] and "placed" [[x, y], …], each image's position on the canvas.
Status panorama_call(EditSession& session, const JsonValue& step, JsonValue::Object& output);

}  // namespace orvane::driver
