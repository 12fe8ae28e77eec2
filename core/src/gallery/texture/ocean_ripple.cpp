/*
 * Moves whole pixels by offsets taken from a random field. Hashed noise is blurred along rows and
 * then columns, its central differences are divided by their root mean square, and ripple_shape
 * turns each quotient into an offset. Each stage fills its whole plane before the next reads
 * neighbours from it. The noise is fixed to document positions, but the blur's edges and the root
 * mean square depend on the buffer's extent.
 */
#include "gallery/texture/ocean_ripple.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/parallel.h"
#include "gallery/gallery_hash.h"
#include "gallery/ocean_ripple_extent.h"
#include "pixels/kernel_tables.h"

namespace orvane {
namespace {

// Entry i belongs to kProbabilities[i]. Both tables must keep the same length, and the
// probabilities must rise strictly, because ripple_shape divides by the gap between neighbours.
constexpr std::array<double, 21> kQuantiles = {-1.778, -1.414, -1.19,  -1.025, -0.894, -0.793, -0.672,
                                               -0.611, -0.509, -0.366, -0.233, -0.037, 0.171,  0.393,
                                               0.629,  0.851,  1.041,  1.239,  1.44,   1.741,  2.177};
constexpr std::array<ResponseRow, 6> kRamp = {
    {{1, 1.29, 0}, {3, 1.3, 0}, {5, 1.29, 0}, {9, 1.0, 0}, {12, 0.79, 0}, {15, 0.55, 0}}};

// The probabilities of the quantiles, as written (0.05 × i would miss some by an ulp).
constexpr std::array<double, 21> kProbabilities = {0.005, 0.05, 0.10, 0.15, 0.20, 0.25, 0.30,
                                                   0.35,  0.40, 0.45, 0.50, 0.55, 0.60, 0.65,
                                                   0.70,  0.75, 0.80, 0.85, 0.90, 0.95, 0.995};

int32_t round_half_away(double v) { return int32_t(std::round(v)); }

// One Gaussian pass of the field along rows (or columns), positions clamped to the plane.
std::vector<double> blur_pass(const std::vector<double>& in, int32_t w, int32_t h, const std::vector<double>& taps,
                              int32_t radius, double sum, bool along_columns) {
    // The result goes to a separate plane, because neighbouring pixels still need the unblurred
    // input.
    std::vector<double> out(in.size());
    stoppable_row_chunks(h, 16, [&](int32_t y0, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = 0; x < w; ++x) {
                double acc = 0.0;
                for (int32_t i = -radius; i <= radius; ++i) {
                    // Positions past an edge repeat the edge value, so all taps count there as
                    // well and dividing by the full sum stays correct.
                    const int32_t sx = along_columns ? x : std::clamp(x + i, 0, w - 1);
                    const int32_t sy = along_columns ? std::clamp(y + i, 0, h - 1) : y;
                    acc += taps[size_t(i + radius)] * in[size_t(sy) * size_t(w) + size_t(sx)];
                }
                out[size_t(y) * size_t(w) + size_t(x)] = acc / sum;
            }
    });
    return out;
}

}  // namespace

double ripple_shape(double z) {
    const double t = z / std::sqrt(2.0);
    const double q = 1.0 / (1.0 + 0.3275911 * std::fabs(t));
    // The polynomial approximates the error function for |t|, and the sign is restored afterwards.
    // This makes p the normal distribution at z: z = 1 gives about 0.841, which lies between the
    // entries for 0.80 and 0.85 and yields about 1.205.
    double erf = 1.0 - std::exp(-t * t) *
                           (q * (0.254829592 + q * (-0.284496736 + q * (1.421413741 + q * (-1.453152027 + q * 1.061405429)))));
    if (t < 0.0) erf = -erf;
    const double p = (erf + 1.0) / 2.0;
    // Both tails are held at the end entries, -1.778 and 2.177. The table is not centred: z = 0
    // gives p = 0.5 and so -0.233.
    if (p <= kProbabilities.front()) return kQuantiles.front();
    for (size_t i = 1; i < kQuantiles.size(); ++i) {
        const double lo = kProbabilities[i - 1], hi = kProbabilities[i];
        if (p <= hi) {
            const double f = std::clamp((p - lo) / (hi - lo), 0.0, 1.0);
            return kQuantiles[i - 1] + (kQuantiles[i] - kQuantiles[i - 1]) * f;
        }
    }
    return kQuantiles.back();
}

std::vector<float> apply_ocean_ripple(const GalleryBuffer& buffer, double size, double magnitude, const Rect& work) {
    const Rect& r = buffer.rect;
    const int32_t w = r.width, h = r.height;
    std::vector<float> out(buffer.pixels.size(), 0.f);
    if (w <= 0 || h <= 0) return out;
    const double k = ocean_ripple_extent(size, magnitude).first;
    // pm alone: the size table at 9 reads 1.
    const double pm = ocean_ripple_extent(9.0, magnitude).first;
    const double a = piecewise_response(kRamp, std::clamp(size, 1.0, 15.0)).first * pm * 0.00485;

    const size_t n = buffer.pixel_count();
    std::vector<double> field(n);
    stoppable_row_chunks(h, 16, [&](int32_t y0, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = 0; x < w; ++x)
                field[size_t(y) * size_t(w) + size_t(x)] = double(coord_hash_unit(r.x + x, r.y + y, 0x1F3EA83Bu)) - 0.5;
    });
    // Size 10 gives sigma 3 and radius 9, hence 19 taps.
    const double sigma = size / 10.0 + 2.0;
    const int32_t radius = int32_t(std::ceil(3.0 * sigma));
    const std::vector<double> taps = gaussian_kernel_f64(-radius, radius, sigma);
    double sum = 0.0;
    for (double t : taps) sum += t;
    field = blur_pass(blur_pass(field, w, h, taps, radius, sum, false), w, h, taps, radius, sum, true);

    std::vector<std::array<double, 2>> grad(n);
    const auto at = [&](int32_t x, int32_t y) {
        return field[size_t(std::clamp(y, 0, h - 1)) * size_t(w) + size_t(std::clamp(x, 0, w - 1))];
    };
    stoppable_row_chunks(h, 16, [&](int32_t y0, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = 0; x < w; ++x)
                grad[size_t(y) * size_t(w) + size_t(x)] = {at(x + 1, y) - at(x - 1, y), at(x, y + 1) - at(x, y - 1)};
    });
    double squares = 0.0;
    for (const auto& g : grad) squares += g[0] * g[0] + g[1] * g[1];
    // The mean runs over both components of every gradient. The floor prevents 0 / 0 when the
    // field is flat, as in a buffer of one pixel, where all differences are 0.
    const double rho = std::max(std::sqrt(squares / (2.0 * double(w) * double(h))), 1e-12);

    // These are inclusive source limits in buffer coordinates. With the buffer at x = 100 and 50
    // wide, and the work rectangle at 120 and 100 wide, they are 20 and 49.
    const int32_t xlo = std::max(0, work.x - r.x), xhi = std::min(w, work.x - r.x + work.width) - 1;
    const int32_t ylo = std::max(0, work.y - r.y), yhi = std::min(h, work.y - r.y + work.height) - 1;
    // Without an overlap the limits would be reversed, which std::clamp does not allow, so the
    // pixels are returned unchanged.
    if (xhi < xlo || yhi < ylo) return std::vector<float>(buffer.pixels.begin(), buffer.pixels.end());
    stoppable_row_chunks(h, 16, [&](int32_t y0, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const size_t i = size_t(y) * size_t(w) + size_t(x);
                const int32_t px = r.x + x - work.x, py = r.y + y - work.y;
                // Besides the ripple, the source drifts in proportion to the distance from
                // position 256 of the work rectangle: with a = 0.005, the pixel at 56 adds 1 and
                // the one at 456 subtracts 1. At 256 only the ripple and the constant bias remain.
                const int32_t dx = round_half_away(ripple_shape(grad[i][0] / rho) * k + a * (256.0 - px) - 0.75);
                const int32_t dy = round_half_away(ripple_shape(grad[i][1] / rho) * k + a * (256.0 - py) - 0.75);
                const int32_t sx = std::clamp(x + dx, xlo, xhi), sy = std::clamp(y + dy, ylo, yhi);
                // All four floats come from one source pixel, so colour and alpha stay matched and
                // nothing is interpolated.
                std::copy_n(buffer.pixels.data() + 4 * (size_t(sy) * size_t(w) + size_t(sx)), 4, out.data() + 4 * i);
            }
    });
    return out;
}

}  // namespace orvane
