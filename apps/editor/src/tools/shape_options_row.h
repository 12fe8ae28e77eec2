#pragma once
// The options bar's row of the polygon, triangle, line and custom shape tools: sides,
// star and its indent; weight and arrowheads; the custom shape; then the hint.
#include <string_view>

namespace orvane {

class App;

// The indent field's value for a star ratio, round((1 − ratio) × 100), and back.
int star_indent_percent(float star_ratio);
float star_ratio_for_indent(int percent);

void draw_shape_options(App& app, std::string_view tool);

}  // namespace orvane
