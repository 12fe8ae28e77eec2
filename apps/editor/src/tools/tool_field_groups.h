#pragma once
// The options bar's field groups that edit the shared tool options in place: painting
// (size, hardness, opacity or strength, flow), selection (feather), tolerance (with the
// sampling boxes, for the wand, the bucket and the magic eraser), quick selection (its
// three modes) and gradient (preview, shape, mode, opacity, reverse, dither, method).
#include <string_view>

namespace orvane {

class App;

void draw_painting_fields(App& app, std::string_view tool);
void draw_selection_fields(App& app);
void draw_tolerance_fields(App& app, std::string_view tool);
void draw_quick_select_fields(App& app);
void draw_gradient_fields(App& app);

// The percentage a 0 … 1 value shows (rounded to a whole number) and the range its
// field keeps: 0 … 100 for "Hardness", 1 … 100 for the others.
float shown_percent(float value);
float least_percent(std::string_view name);

}  // namespace orvane
