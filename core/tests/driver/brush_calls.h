#pragma once
// The painting calls of the driver: a scripted brush stroke run as the application runs
// one, and lasso points snapped to the composite's edges.
#include "base/json/json_value.h"
#include "base/result.h"
#include "model/edit_session.h"

namespace orvane::driver {

// {"tool", the BrushParams fields by name, "dynamics" {keys}, "points" [[x, y, pressure]],
// "layer" (id; the active layer when absent), "log_dabs", "pattern" (a library name or
// {width, height, pixels}), "kind" (a kind number, for kinds no tool id selects)}: begin, add_point per further
// point, finish, execute, the Pencil/Eraser relabel and the fade source. Writes "label",
// "dabs" (the stroke's dab count), "rects" (one per call, [x, y, w, h]), "dirty" and,
// with log_dabs, "dab_log".
Status brush_stroke_call(EditSession& session, const JsonValue& step, JsonValue::Object& output);

// {"layer" (id; the active layer when absent)}: the layer's pixels as they are now become
// its history state, the source of the History and Art History Brushes.
Status set_history_source_call(EditSession& session, const JsonValue& step, JsonValue::Object& output);

// {"points" [[x, y]], "radius"}: writes the snapped "points".
Status snap_points_call(EditSession& session, const JsonValue& step, JsonValue::Object& output);

}  // namespace orvane::driver
