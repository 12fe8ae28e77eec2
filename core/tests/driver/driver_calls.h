#pragma once
// The calls a driver script may make, by name.
#include <string_view>

#include "base/json/json_value.h"
#include "base/result.h"
#include "model/edit_session.h"

namespace orvane::driver {

// Runs one step on the session. Calls that read something append their result to
// `output` (an object already holding the step's "call").
Status run_call(EditSession& session, const JsonValue& step, JsonValue::Object& output);

}  // namespace orvane::driver
