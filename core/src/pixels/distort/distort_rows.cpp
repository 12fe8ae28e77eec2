/*
 * Fills one output row at a time by backward mapping: for each output pixel a kernel computes the
 * source position to read, and the sample taken there goes into the row, four floats per pixel.
 * Each kernel sets up its per-row constants, then hands for_row a lambda that turns a pixel centre
 * into a source position. Several kernels work in coordinates scaled so that the ellipse inscribed
 * in the rectangle has radius 1.
 */
#include "pixels/distort/distort_rows.h"

#include <algorithm>
#include <cmath>

#include "pixels/distort/distort_fields.h"

namespace orvane {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The default centre and radii of a W × H rectangle.
struct Frame {
    // The centre falls on a pixel centre for odd and even sizes alike: width 5 gives cx 2.5 and rx
    // 2.5, width 4 gives cx 2.5 and rx 2.
    double cx, cy, rx, ry;
    explicit Frame(const DistortSource& s)
        : cx(double(s.width / 2) + 0.5), cy(double(s.height / 2) + 0.5), rx(s.width / 2.0), ry(s.height / 2.0) {}
};

// Calls map(x + 0.5, y + 0.5, sx, sy) for every pixel of the row and samples there.
template <class Map>
void for_row(const DistortSource& source, int32_t y, float* row, Map&& map) {
    if (source.width <= 0) return;
    const double py = y + 0.5;
    for (int32_t x = 0; x < source.width; ++x) {
        // The source position starts as the pixel's own centre, so a map that returns early or
        // sets only one coordinate leaves the rest undistorted.
        double sx = x + 0.5, sy = py;
        map(x + 0.5, py, sx, sy);
        source.sample(sx, sy, row + size_t(x) * 4);
    }
}

double positive_remainder(double v, double m) {
    // fmod keeps the sign of v, so −3 with m = 10 gives −3 and is lifted to 7.
    const double r = std::fmod(v, m);
    return r < 0 ? r + m : r;
}

}  // namespace

void wave_row_kernel(const DistortSource& source, const WaveRows& p, int32_t y, float* row) {
    const double w = source.width, h = source.height;
    const double shift_x = p.dx.empty() ? 0.0 : p.dx[size_t(std::min<int64_t>(y, int64_t(p.dx.size()) - 1))];
    // Counts columns beside the centres the lambda receives; this relies on for_row calling it
    // once per pixel from left to right.
    int32_t x = 0;
    for_row(source, y, row, [&](double px, double py, double& sx, double& sy) {
        const double shift_y = p.dy.empty() ? 0.0 : p.dy[size_t(std::min<int64_t>(x, int64_t(p.dy.size()) - 1))];
        ++x;
        sx = px + shift_x;
        sy = py + shift_y;
        if (p.wrap) {
            sx = positive_remainder(sx, w);
            sy = positive_remainder(sy, h);
        }
    });
}

void polar_row_kernel(const DistortSource& source, const PolarRows& p, int32_t y, float* row) {
    const Frame f(source);
    const double w = source.width, h = source.height;
    int32_t x = 0;
    for_row(source, y, row, [&](double px, double py, double& sx, double& sy) {
        if (p.to_rectangular) {
            // Columns become angles and rows become radii. Row 0 reads the centre, and the last
            // column has theta = 2π, straight above it.
            const double theta = 2 * kPi * double(x + 1) / w;
            const double rho = double(y) / h;
            sx = f.cx - f.rx * rho * std::sin(theta);
            sy = f.cy - f.ry * rho * std::cos(theta);
        } else {
            const double nx = (px - f.cx) / f.rx, ny = (py - f.cy) / f.ry;
            const double r = std::sqrt(nx * nx + ny * ny);
            // The quarter turn puts angle 0 straight up. A pixel directly left of the centre has
            // atan2 = π, so phi = 3π/2 and sx lands about a quarter of the way across the width.
            const double phi = positive_remainder(std::atan2(ny, nx) + kPi / 2, 2 * kPi);
            sx = (2 * kPi - phi) / (2 * kPi) * w + (f.cx - f.rx);
            sy = r * h + 0.5;
        }
        ++x;
    });
}

void twirl_row_kernel(const DistortSource& source, const TwirlRows& p, int32_t y, float* row) {
    const Frame f(source);
    const double a = p.angle;
    for_row(source, y, row, [&](double px, double py, double& sx, double& sy) {
        const double nx = (px - f.cx) / f.rx, ny = (py - f.cy) / f.ry;
        const double r = std::sqrt(nx * nx + ny * ny);
        if (r >= 1) return;
        // k falls from 1 at the centre to about 0.001 at the rim, and it is squared below, so the
        // turn has almost vanished where the untouched pixels begin.
        const double k = 1 - r / 1.001;
        const double theta = k * k * (a * -1.005);
        const double c = std::cos(theta), s = std::sin(theta);
        sx = f.cx + f.rx * (nx * c - ny * s);
        sy = f.cy + f.ry * (nx * s + ny * c);
    });
}

void pinch_spherize_row_kernel(const DistortSource& source, const PinchSpherizeRows& p, int32_t y, float* row) {
    const Frame f(source);
    const double a = p.amount;
    const double big_r = std::max(f.rx, f.ry);
    const double e = p.mode == 0 ? 0.875 : 1.0;
    const double k = big_r > 0 ? std::max((big_r - e) / big_r, 0.01) : 0.01;
    for_row(source, y, row, [&](double px, double py, double& sx, double& sy) {
        double nx = (px - f.cx) / f.rx, ny = (py - f.cy) / f.ry;
        if (p.mode == 1) ny = 0;
        if (p.mode == 2) nx = 0;
        const double r = std::sqrt(nx * nx + ny * ny);
        // r = 0 would divide by zero below, and pixels from the rim outwards stay put.
        if (r == 0 || r >= 1) return;
        double moved = r;
        if (p.spherize) {
            const double u = r / k;
            // Positive amounts blend towards the arcsine, negative ones towards the sine. At u =
            // 0.5, a = 1 gives k/3, read nearer the centre and so magnified; a = −1 gives about
            // 0.707 k.
            if (u < 1)
                moved = a >= 0 ? k * (u + a * (std::asin(u) / (kPi / 2) - u))
                               : k * (u - a * (std::sin(u * (kPi / 2)) - u));
        } else {
            const double q = r / 1.001;
            const double fall = 1 - q * q;
            moved = r * (1 + 0.7815 * a * fall * fall);
        }
        // A strongly negative pinch amount can make moved negative; the floor of 0 then reads the
        // centre instead of the opposite side.
        const double factor = std::max(moved / r, 0.0);
        if (p.mode == 1) {
            sx = f.cx + factor * nx * f.rx;
        } else if (p.mode == 2) {
            sy = f.cy + factor * ny * f.ry;
        } else {
            sx = f.cx + factor * (px - f.cx);
            sy = f.cy + factor * (py - f.cy);
        }
    });
}

void ripple_row_kernel(const DistortSource& source, const RippleRows& p, int32_t y, float* row) {
    if (p.table.size() < size_t(kRipplePeriod) * kRipplePeriod) return;
    const size_t base = size_t(y % kRipplePeriod) * kRipplePeriod;
    int32_t x = 0;
    for_row(source, y, row, [&](double px, double py, double& sx, double& sy) {
        const auto& [dx, dy] = p.table[base + size_t(x % kRipplePeriod)];
        ++x;
        sx = px + dx;
        sy = py + dy;
    });
}

void wide_angle_row_kernel(const DistortSource& source, const WideAngleRows& p, int32_t y, float* row) {
    const double cx = source.width / 2.0, cy = source.height / 2.0;
    const double z = p.zoom, fl = p.focal;
    for_row(source, y, row, [&](double px, double py, double& sx, double& sy) {
        const double mx = (px - cx) / z, my = (py - cy) / z;
        if (p.correction >= 2) {
            sx = cx + fl * std::atan(mx / fl);
            sy = cy + fl * std::atan(my / std::sqrt(fl * fl + mx * mx));
            return;
        }
        const double r = std::sqrt(mx * mx + my * my);
        if (r < 0.001) {
            sx = cx;
            sy = cy;
            return;
        }
        const double theta = std::atan(r / fl);
        // Correction 0 makes the radius proportional to the angle, otherwise it follows the
        // stereographic projection. At r = fl, theta is π/4 and rho is about 0.785 fl or 0.828 fl.
        const double rho = p.correction == 0 ? fl * theta : 2 * fl * std::tan(theta / 2);
        sx = cx + rho * mx / r;
        sy = cy + rho * my / r;
    });
}

void shear_row_kernel(const DistortSource& source, const ShearRows& p, int32_t y, float* row) {
    const double w = source.width;
    const double shift =
        p.offsets.empty() ? 0.0 : p.offsets[size_t(std::min<int64_t>(y, int64_t(p.offsets.size()) - 1))];
    for_row(source, y, row, [&](double px, double, double& sx, double&) {
        sx = px - shift;
        // for_row has already turned away widths below 1, so the clamp limits are in order; they
        // are the centres of the edge pixels, which repeat the edge colour.
        sx = p.wrap ? positive_remainder(sx, w) : std::clamp(sx, 0.5, w - 0.5);
    });
}

void zigzag_row_kernel(const DistortSource& source, const ZigzagRows& p, int32_t y, float* row) {
    const Frame f(source);
    const double a = p.amount, ridges = p.ridges;
    const double big_r = std::max(std::min(f.rx, f.ry), 1.0);
    for_row(source, y, row, [&](double px, double py, double& sx, double& sy) {
        const double dx = px - f.cx, dy = py - f.cy;
        if (p.style == 0) {
            const double gx = dx / f.rx, gy = dy / f.ry;
            const double g = std::sqrt(gx * gx + gy * gy);
            if (g >= 1) return;
            const double u = std::sin(ridges * kPi * g);
            // u is squared, so the shift keeps the sign of the amount from ridge to ridge, and sx
            // and sy move together along the diagonal.
            const double w = (1 - g) * 200 * a * u * u / std::max(f.rx, f.ry);
            sx = px + f.rx * w;
            sy = py + f.ry * w;
            return;
        }
        const double r = std::sqrt(dx * dx + dy * dy);
        if (r < 0.001 || r >= big_r) return;
        const double q = r / big_r;
        const double t = a * std::sin(2 * kPi * ridges * q);
        if (p.style == 2) {
            const double phi = 0.5 * (1 - q) * t;
            sx = f.cx + dx * std::cos(phi) - dy * std::sin(phi);
            sy = f.cy + dx * std::sin(phi) + dy * std::cos(phi);
        } else {
            sx = f.cx + (1 + 0.1 * t) * dx;
            sy = f.cy + (1 + 0.1 * t) * dy;
        }
    });
}

}  // namespace orvane
