#pragma once
// The colour sampler tool: up to four sampling points per view, placed by a click, moved
// by a drag, removed by an Alt-click; and their marks over the canvas, drawn whatever the
// tool (the Info panel reads the same points).
#include <optional>

#include "app/app.h"
#include "canvas/canvas_response.h"

struct ImDrawList;

namespace orvane {

inline constexpr size_t kMaxColorSamplers = 4;

// The first sampler within 8 screen points of document point `p`.
std::optional<size_t> sampler_at(const DocView& view, ViewPoint p);

void draw_color_samplers(const DocView& view, ImDrawList& painter, const CanvasRect& canvas);

// The tool's row of the options bar: "Color Sampler: n/4", the hint, and Clear (while the
// view has samplers), which pushes "sampler.clear".
void draw_color_sampler_options(App& app);

}  // namespace orvane
