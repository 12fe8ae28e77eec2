#pragma once
// The driver's filter and Filter Gallery preview calls.
#include "base/json/json_value.h"
#include "base/result.h"
#include "model/edit_session.h"

namespace orvane::driver {

// {"call":"filter","op":ID,"params":{…}}: the filter on the active layer through the
// filter door, one undo step.
Status filter_call(EditSession& session, const JsonValue& step, JsonValue::Object& output);
// "preview_begin", "preview_update" (params: the "filter.gallery" stack), "preview_commit"
// (params), "preview_end": the gallery's live preview on the active layer. Update and
// commit report the effects they ran under "effects".
Status preview_begin_call(EditSession& session, const JsonValue& step, JsonValue::Object& output);
Status preview_update_call(EditSession& session, const JsonValue& step, JsonValue::Object& output);
Status preview_commit_call(EditSession& session, const JsonValue& step, JsonValue::Object& output);
Status preview_end_call(EditSession& session, const JsonValue& step, JsonValue::Object& output);

}  // namespace orvane::driver
