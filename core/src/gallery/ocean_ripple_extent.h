#pragma once
// Ocean Ripple's response tables, read by its filter and by the engine for its margin.
#include <cstddef>
#include <span>
#include <utility>

namespace orvane {

struct ResponseRow {
    double x, y1, y2;
};

// (y1, y2) of the table at x: x clamped to the first and last row, interpolated linearly
// between the first row whose x reaches it (row 1 at the start) and the row before.
std::pair<double, double> piecewise_response(std::span<const ResponseRow> table, double x);

// (k, e) for ripple size s and magnitude m: k = pm × ps, e = ps2 × pm2 × ps.
std::pair<double, double> ocean_ripple_extent(double size, double magnitude);

}  // namespace orvane
