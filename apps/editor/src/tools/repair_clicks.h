#pragma once
// The Red Eye Tool's click (the Remove Tool's and Spot Healing Brush's clicks are
// one-point content-aware strokes, retouch_drag_commits.h).
#include "base/result.h"
#include "tools/fill_clicks.h"

namespace orvane {

Status red_eye_click(App& app, EditSession& session, ClickPixel at);

}  // namespace orvane
