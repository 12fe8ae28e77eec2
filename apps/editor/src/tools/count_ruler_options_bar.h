#pragma once
// The count and ruler tools' rows of the options bar: the active view's count with its
// hint and Clear, and the ruler's read-out with Straighten, Record and Clear.
#include <array>
#include <optional>
#include <string>

namespace orvane {

class App;

// "X: 10.0  Y: 20.0  W: 100.0  H: 0.0  A: -0.0°  L1: 100.0" for the line from the first
// point to the second (the angle counted upwards on screen); without a line, the
// pieces with empty values.
std::string ruler_readout(const std::optional<std::array<float, 4>>& line);

void draw_count_options(App& app);
void draw_ruler_options(App& app);

}  // namespace orvane
