/*
 * Turns a ripple size and magnitude into two numbers by reading a table for each and multiplying
 * the results. Both tables go through the one piecewise_response, which relies on rows in
 * ascending x and on a table of at least two rows.
 */
#include "gallery/ocean_ripple_extent.h"

#include <algorithm>
#include <array>

namespace orvane {
namespace {

constexpr std::array<ResponseRow, 12> kMagnitude = {{{0, 0, 0},
                                                      {1, 0.75, -0.06},
                                                      {2, 1.09, 0.14},
                                                      {3, 1.51, 0.36},
                                                      {5, 2.36, 0.79},
                                                      {7, 3.07, 1.25},
                                                      {10, 5.38, 2.56},
                                                      {12, 7.67, 4.18},
                                                      {14, 10.82, 6.0},
                                                      {16, 17.06, 9.63},
                                                      {18, 23.11, 13.23},
                                                      {20, 30.95, 17.79}}};
constexpr std::array<ResponseRow, 6> kSize = {
    {{1, 0.75, 1.8}, {3, 0.87, 1.52}, {5, 1.0, 1.35}, {9, 1.0, 1.0}, {12, 0.92, 0.75}, {15, 0.81, 0.7}}};

}  // namespace

std::pair<double, double> piecewise_response(std::span<const ResponseRow> table, double x) {
    const double clamped = std::clamp(x, table.front().x, table.back().x);
    size_t row = 0;
    while (row + 1 < table.size() && table[row].x < clamped) ++row;
    // An x at the first row leaves row at 0, so it is lifted to 1 to keep table[row - 1] valid.
    // Magnitude 6 stops at the row for 7 and blends it half and half with the row for 5: (2.715,
    // 1.02).
    row = std::max<size_t>(row, 1);
    const ResponseRow& a = table[row - 1];
    const ResponseRow& b = table[row];
    const double t = b.x == a.x ? 0.0 : (clamped - a.x) / (b.x - a.x);
    return {a.y1 + (b.y1 - a.y1) * t, a.y2 + (b.y2 - a.y2) * t};
}

std::pair<double, double> ocean_ripple_extent(double size, double magnitude) {
    const auto [pm, pm2] = piecewise_response(kMagnitude, magnitude);
    const auto [ps, ps2] = piecewise_response(kSize, size);
    // The size response ps scales both results. At size 9 both size factors are 1, so the
    // magnitude's pair passes through unchanged.
    return {pm * ps, ps2 * pm2 * ps};
}

}  // namespace orvane
