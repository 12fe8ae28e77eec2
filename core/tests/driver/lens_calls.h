#pragma once
// The driver's lens-database calls: the EXIF proposal of an image file, the picker's lists
// and the profile correction for an area.
#include "base/json/json_value.h"
#include "base/result.h"
#include "model/edit_session.h"

namespace orvane::driver {

// {"call":"lens_params_from_exif","path":IMAGE}: the proposal as "params" (an object, maybe
// empty; no EXIF block gives an empty one).
Status lens_params_from_exif_call(EditSession& session, const JsonValue& step, JsonValue::Object& output);
// {"call":"lens_lists","maker":TEXT?,"camera":PLACE?}: "makers"; with "maker", its
// "cameras"; "lenses" for the camera (0-based place) or else for the maker (every lens
// with neither), each list of places with "names" beside (models, display names).
Status lens_lists_call(EditSession& session, const JsonValue& step, JsonValue::Object& output);
// {"call":"lens_correction","params":{…},"width":W,"height":H}: the profile correction as
// "record" (null without a profile) and its "scale".
Status lens_correction_call(EditSession& session, const JsonValue& step, JsonValue::Object& output);

}  // namespace orvane::driver
