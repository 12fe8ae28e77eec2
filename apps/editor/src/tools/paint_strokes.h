#pragma once
// Brush-engine strokes on the canvas: begun at the press from the active tool and its
// options, fed one pointer sample per drag frame, and finished at the release as one
// history step with its label and its Fade source.
#include <optional>
#include <string>

#include "base/result.h"
#include "canvas/doc_view.h"
#include "paint/brush_params.h"

namespace orvane {

class App;

// The tools a press turns into a brush-engine stroke ("spot_heal" only with its type
// setting 1).
bool paints_through_brush_engine(const std::string& tool, int32_t spot_heal_type);

// The brush of the options: tip, dynamics, size, hardness, spacing and smoothing.
BrushParams current_brush(const App& app);

// Starts a stroke of `tool` on the active layer of the active view with its first dab
// at `at`. A stroke still open on the view is finished first, so its dabs are recorded.
// The translated message when the stroke cannot start.
std::optional<std::string> begin_paint_stroke(App& app, const std::string& tool, ViewPoint at);

// Feeds one pointer sample to the active view's stroke (nothing without one); errors
// are queued.
void paint_stroke_step(App& app, ViewPoint at);

// Ends the active view's stroke as one history step; success when none is open. On a
// failure the stroke's dabs are taken back, so nothing stays painted unrecorded.
Status finish_paint_stroke(App& app);

// Records every stroke still open on any view (errors queued): before a new stroke and
// before a command, so no dab is ever left outside the history.
void finish_open_strokes(App& app);

// The Alt-click of the cloning tools: the new source; the next stroke fixes the offset.
void set_clone_source(App& app, ViewPoint at);

}  // namespace orvane
