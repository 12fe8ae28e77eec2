#pragma once
// The one-shot retouching calls of the driver, each named as the core function it runs.
#include "base/json/json_value.h"
#include "base/result.h"
#include "model/edit_session.h"

namespace orvane::driver {

// {} fills the selection; {"mask": {x, y, w, h, value}, "label", "sampling"} fills a
// rectangle of that value; {"points": [[x, y]], "size", "label", "sampling"} fills a
// stroke's discs. Writes "discs" (the stroke's disc count) for a stroke.
Status content_aware_fill_call(EditSession& session, const JsonValue& step, JsonValue::Object& output);
// {x, y, tolerance (0 … 1), contiguous, antialias, sample_all, opacity}.
Status magic_eraser_call(EditSession& session, const JsonValue& step, JsonValue::Object& output);
// {dx, dy}.
Status content_aware_move_call(EditSession& session, const JsonValue& step, JsonValue::Object& output);
// {dx, dy}.
Status patch_call(EditSession& session, const JsonValue& step, JsonValue::Object& output);
// {x, y, radius, darken}.
Status red_eye_call(EditSession& session, const JsonValue& step, JsonValue::Object& output);

}  // namespace orvane::driver
