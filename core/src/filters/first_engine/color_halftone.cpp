/*
 * Prints each colour channel as a screen of round dots turned by its own angle. For each channel a
 * summed-area table gives the mean level around every grid point, the mean sets a dot radius, and
 * the rows then multiply together the light the nearby dots let through. Each pass must finish
 * before the next reads its result, and its tasks write separate dots or rows. Colour is divided
 * by alpha beforehand and multiplied by it again before the merge.
 */
#include "filters/first_engine/color_halftone.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "base/parallel.h"
#include "filters/filter_region.h"
#include "filters/first_engine/engine_frame.h"
#include "pixels/blur/blur_dense_buffer.h"

namespace orvane {
namespace {

// Slightly more than π/180: 45 gives 0.78552 rather than 0.78540. Using the exact factor would
// shift dots far from the centre.
constexpr double kDegree = 0.017456;  // the screen's own angle factor
// The distance from a pixel's centre to its corner, which tells whether a disc can miss or must
// cover the whole pixel.
constexpr double kHalfDiagonal = 0.70710678118654752;

// A radius of -1 marks a cell without a dot; the distance test in disc_coverage_row then always
// skips it.
struct HalftoneDot {
    double x = 0, y = 0, radius = -1;
};

// The area under the upper half-circle of radius r from 0 to u.
double half_circle_integral(double r, double u) {
    // Needs r > 0. The clamp keeps asin within its domain.
    u = std::clamp(u, -r, r);
    return 0.5 * (r * r * std::asin(u / r) + u * std::sqrt(std::max(0.0, r * r - u * u)));
}

// The part of a disc of radius a inside the square cell of half-side h.
double disc_in_cell(double a, double h) {
    // Up to h the disc lies inside the cell, and from √2 * h it covers it all. Between the two,
    // four equal segments stick out over the sides and are subtracted.
    if (a <= h) return std::numbers::pi * a * a;
    if (a >= std::numbers::sqrt2 * h) return 4 * h * h;
    return std::numbers::pi * a * a - 4 * (a * a * std::acos(h / a) - std::sqrt(a * a - h * h) * h);
}

struct Screen {
    double cell, half, diag, cx, cy, cos_t, sin_t;
    int32_t i0, j0, columns, rows;

    // Turns the point about the rectangle's centre and scales it to cells. Whole results are dot
    // centres, so rounding finds the nearest one; dot_of_cell does the inverse and must stay in
    // step.
    std::pair<double, double> grid_of(double x, double y) const {
        const double dx = x - cx, dy = y - cy;
        return {(cos_t * dx + sin_t * dy + diag / 2) / cell, (cos_t * dy - sin_t * dx + diag / 2) / cell};
    }
};

Screen make_screen(const Rect& r, int32_t radius, double angle) {
    Screen s{};
    // With this cell size the largest dot, √2 * half, equals `radius` and just reaches the cell's
    // corners.
    s.cell = double(radius) * std::numbers::sqrt2;
    s.half = s.cell / 2;
    s.diag = std::sqrt(double(r.width) * r.width + double(r.height) * r.height);
    s.cx = r.x + r.width * 0.5;
    s.cy = r.y + r.height * 0.5;
    const double theta = angle * kDegree;
    s.sin_t = std::sin(theta);
    s.cos_t = std::cos(theta);
    double lo_i = 1e300, hi_i = -1e300, lo_j = 1e300, hi_j = -1e300;
    // A turned rectangle has its extreme grid positions at its corners, so four points give the
    // range. The two extra cells per side leave room for the neighbours read later.
    for (const auto& [X, Y] : {std::pair{double(r.x), double(r.y)}, std::pair{double(r.right()), double(r.y)},
                               std::pair{double(r.x), double(r.bottom())}, std::pair{double(r.right()), double(r.bottom())}}) {
        const auto [gi, gj] = s.grid_of(X, Y);
        lo_i = std::min(lo_i, std::round(gi));
        hi_i = std::max(hi_i, std::round(gi));
        lo_j = std::min(lo_j, std::round(gj));
        hi_j = std::max(hi_j, std::round(gj));
    }
    s.i0 = int32_t(lo_i) - 2;
    s.j0 = int32_t(lo_j) - 2;
    s.columns = int32_t(hi_i) + 2 - s.i0 + 1;
    s.rows = int32_t(hi_j) + 2 - s.j0 + 1;
    return s;
}

HalftoneDot dot_of_cell(const Screen& s, const Rect& r, int32_t radius, const std::vector<double>& table, size_t a) {
    const int32_t i = s.i0 + int32_t(a % size_t(s.columns)), j = s.j0 + int32_t(a / size_t(s.columns));
    const double u = i * s.cell - s.diag / 2, v = j * s.cell - s.diag / 2;
    // Centres are rounded to whole pixels, so the spacing between dots varies slightly.
    const double px = std::round(s.cos_t * u - s.sin_t * v + s.cx), py = std::round(s.sin_t * u + s.cos_t * v + s.cy);
    // The window is cut to the rectangle and the sum is divided by the cut area, so dots at the
    // edge average only existing pixels.
    const auto clamp_to = [](double value, int32_t size) { return int64_t(std::clamp(value, 0.0, double(size))); };
    const int64_t x0 = clamp_to(px - r.x - radius, r.width), x1 = clamp_to(px - r.x + radius, r.width);
    const int64_t y0 = clamp_to(py - r.y - radius, r.height), y1 = clamp_to(py - r.y + radius, r.height);
    HalftoneDot dot{px, py, -1};
    if (x1 <= x0 || y1 <= y0) return dot;
    const size_t stride = size_t(r.width) + 1;
    const auto at = [&](int64_t y, int64_t x) { return table[size_t(y) * stride + size_t(x)]; };
    const double sum = at(y1, x1) - at(y0, x1) - at(y1, x0) + at(y0, x0);
    const double mean = sum / double((x1 - x0) * (y1 - y0));
    // Levels are whole steps of 255; the small addend keeps a mean a hair below a step from
    // dropping to the one beneath. Level 51 gives an ink of 0.8.
    const double level = std::floor(mean * 255 + 0.000001);
    const double ink = std::clamp(1 - level / 255, 0.0, 1.0);
    if (ink <= 0) return dot;
    dot.radius = halftone_dot_radius_for_ink(ink, s.half);
    return dot;
}

// Channel k of the straight buffer `in` over r as a summed-area table.
std::vector<double> summed_area(const std::vector<float>& in, const Rect& r, size_t k) {
    const size_t stride = size_t(r.width) + 1;
    // The extra row and column of zeros let windows starting at 0 be looked up without a special
    // case.
    std::vector<double> t(stride * (size_t(r.height) + 1), 0.0);
    for (int32_t y = 0; y < r.height; ++y) {
        double row = 0;
        for (int32_t x = 0; x < r.width; ++x) {
            row += in[(size_t(y) * size_t(r.width) + size_t(x)) * 4 + k];
            t[(size_t(y) + 1) * stride + size_t(x) + 1] = t[size_t(y) * stride + size_t(x) + 1] + row;
        }
    }
    return t;
}

void disc_coverage_row(const Screen& s, const Rect& r, const std::vector<HalftoneDot>& dots, int32_t y, size_t k,
                       float* out) {
    for (int32_t x = 0; x < r.width; ++x) {
        const auto [gi, gj] = s.grid_of(r.x + x + 0.5, r.y + y + 0.5);
        const int64_t ci = int64_t(std::round(gi)) - s.i0, cj = int64_t(std::round(gj)) - s.j0;
        double value = 1;
        // A dot's radius is at most 0.71 of a cell, and centres two cells off are about 1.5 cells
        // away or more, so the 3 by 3 neighbours suffice.
        for (int64_t j = cj - 1; j <= cj + 1; ++j)
            for (int64_t i = ci - 1; i <= ci + 1; ++i) {
                if (i < 0 || j < 0 || i >= s.columns || j >= s.rows) continue;
                const HalftoneDot& dot = dots[size_t(j) * size_t(s.columns) + size_t(i)];
                // The pixel's corner nearest the origin, seen from the dot's centre; the pixel
                // spans from here to one further on each axis.
                const double ex = (r.x + x) - dot.x, ey = (r.y + y) - dot.y;
                const double d = std::hypot(ex + 0.5, ey + 0.5);
                double coverage;
                if (d >= dot.radius + kHalfDiagonal) continue;
                // When the rim may cross the pixel, the covered area is the sum and difference of
                // four corner areas, like a lookup in a summed-area table.
                if (d <= dot.radius - kHalfDiagonal) coverage = 1;
                else
                    coverage = std::clamp(disc_corner_area(dot.radius, ex + 1, ey + 1) - disc_corner_area(dot.radius, ex, ey + 1) -
                                              disc_corner_area(dot.radius, ex + 1, ey) + disc_corner_area(dot.radius, ex, ey),
                                          0.0, 1.0);
                // Overlapping dots multiply: two that each cover half a pixel leave 0.25 of the
                // light.
                value *= 1 - coverage;
            }
        out[size_t(x) * 4 + k] = float(value);
    }
}

}  // namespace

double disc_corner_area(double r, double b, double c) {
    // The area of the disc, centred on the origin, where X is below b and Y below c. A corner left
    // of or below the disc leaves nothing.
    if (!(r > 0) || b <= -r || c <= -r) return 0;
    // Over X the disc's chord runs from −s to s (s = √(r² − X²)); cut at c it keeps
    // min(s, c) + s where that is positive. Integrated in closed form piece by piece.
    const double end = std::min(b, r);
    const auto h = [&](double u) { return half_circle_integral(r, u); };
    const auto whole = [&](double x0, double x1) {
        x1 = std::min(x1, end);
        return x1 > x0 ? 2 * (h(x1) - h(x0)) : 0.0;
    };
    const auto cut = [&](double x0, double x1) {
        x1 = std::min(x1, end);
        return x1 > x0 ? c * (x1 - x0) + h(x1) - h(x0) : 0.0;
    };
    if (c >= r) return whole(-r, r);
    // At X = ±w the half chord equals |c|. For c >= 0 the chords outside ±w are whole; for c < 0
    // they lie entirely above the cut and add nothing. With r = 1, c = 0 and b >= 1, w is 1 and
    // the result is half the disc, 1.571.
    const double w = std::sqrt(r * r - c * c);
    if (c >= 0) return whole(-r, -w) + cut(-w, w) + whole(w, r);
    return cut(-w, w);
}

// Bisection, since the area formula has no simple inverse; it works because the covered share
// never falls as the radius grows. Ink 0.5 with half 4 needs an area of 32 and gives about 3.19.
double halftone_dot_radius_for_ink(double ink, double half) {
    double lo = 0, hi = std::numbers::sqrt2 * half;
    for (int32_t step = 0; step < 40; ++step) {
        const double a = (lo + hi) / 2;
        if (ink > disc_in_cell(a, half) / (4 * half * half)) lo = a;
        else hi = a;
    }
    return (lo + hi) / 2;
}

int32_t halftone_max_radius(const ParamMap& params) {
    // Clamped as a float first, so the cast stays in range; a missing key gives 4.
    const float radius = std::clamp(param_or_zero(params, "radius"), 4.f, 127.f);
    return std::clamp(int32_t(std::round(radius)), 4, 127);
}

ApplyOpResult color_halftone_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                                   const OpContext& context) {
    const int32_t radius = halftone_max_radius(params);
    const double angles[3] = {param_or_zero(params, "angle1"), param_or_zero(params, "angle2"),
                              param_or_zero(params, "angle3")};
    // The screen is centred on this rectangle, so the pattern moves when the selection's or
    // content's bounds change.
    const Rect r = filter_content_rect(tiles, narrow_to_selection_bounds(selection, context).rect);
    // Counted with the table's extra row and column; 2 stands for one double in floats.
    ORVANE_TRY(check_buffer_room(Rect{0, 0, r.width + 1, r.height + 1}, 2));  // the summed-area table
    Result<std::vector<float>> read = read_tiles_to_buffer(tiles, r);
    if (!read.ok()) return read.error();
    std::vector<float>& in = *read;
    for (size_t p = 0; p < in.size(); p += 4) {
        const float a = in[p + 3];
        // Transparent pixels get colour 0, which reads as full ink in the means of dots near them.
        for (size_t c = 0; c < 3; ++c) in[p + c] = a > 0.f ? in[p + c] / a : 0.f;
        if (!(a > 0.f)) in[p + 3] = 0.f;
    }
    // The copy supplies the alpha; the loop replaces its colours while `in` stays unchanged as the
    // source.
    std::vector<float> out = in;
    if (!r.empty())
        for (size_t k = 0; k < 3; ++k) {
            if (stop_raised()) return CoreError::stopped();
            const std::vector<double> table = summed_area(in, r, k);
            const Screen s = make_screen(r, radius, angles[k]);
            ORVANE_TRY(check_buffer_room(Rect{0, 0, s.columns, s.rows}, 6));  // three doubles a dot
            std::vector<HalftoneDot> dots(size_t(s.columns) * size_t(s.rows));
            if (!stoppable_for_index(dots.size(), [&](size_t a) { dots[a] = dot_of_cell(s, r, radius, table, a); }))
                return CoreError::stopped();
            if (!stoppable_row_chunks(r.height, 1, [&](int32_t y0, int32_t y1) {
                    for (int32_t y = y0; y < y1; ++y)
                        disc_coverage_row(s, r, dots, y, k, &out[size_t(y) * size_t(r.width) * 4]);
                }))
                return CoreError::stopped();
        }
    for (size_t p = 0; p < out.size(); p += 4)
        for (size_t c = 0; c < 3; ++c) out[p + c] *= out[p + 3];
    return merge_filtered_rect(tiles, r, out, selection);
}

}  // namespace orvane
