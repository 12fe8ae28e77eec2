/*
 * Evaluates one brightness formula per pixel to produce square brush tips. The formulas are
 * callables handed to draw, which turns row and column into a TipPoint and stores the result;
 * several sample point lists or noise objects built beforehand from fixed seeds. Steep linear
 * ramps, clamped to 0 … 1, give the shapes their soft edges. The resulting list is offered to the
 * brush library, and the patterns to the pattern library, when those are empty.
 */
#include "presets/builtin_brush_tips.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <span>
#include <string>

#include "base/parallel.h"
#include "layers/brush_library_first_use.h"
#include "model/pattern_registration.h"
#include "ops/random_points.h"
#include "presets/builtin_patterns.h"
#include "presets/value_noise.h"

namespace orvane {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2.f * kPi;

// Clamped to 0 … 1 (a NaN passes through, and running maxima below skip it).
float unit(float v) { return v < 0.f ? 0.f : v > 1.f ? 1.f : v; }
float max_of(float running, float v) { return v > running ? v : running; }
float sq(float v) { return v * v; }

// The tip's own coordinates at one pixel: nx, ny in −1 … 1, d the distance from the
// centre, u, v the noise coordinates in 0 … 1.
struct TipPoint {
    float nx, ny, d, u, v;
};

// The brightest of the dots (x, y, radius z) at the point, edges `e` wide.
float dots(std::span<const RandomPoint> list, const TipPoint& p, float e) {
    float m = 0.f;
    // Each dot ramps from 0 at its radius to 1 at e further in. With radius 0.05 and e 0.02,
    // distance 0.04 gives 0.5 and 0.03 gives 1; a radius below e peaks at z / e.
    for (const RandomPoint& q : list) m = max_of(m, unit((q.z - std::hypot(p.nx - q.x, p.ny - q.y)) / e));
    return m;
}

// Rows run in parallel, so value may be called from several threads at once and must only read
// what it captures. b is returned straight after the loop, which relies on parallel_for_index
// having completed the rows.
SampledBrush draw(std::string name, const std::function<float(const TipPoint&)>& value) {
    const uint32_t n = kBuiltinTipSize;
    SampledBrush b{std::move(name), std::vector<float>(size_t(n) * n), n, n};
    parallel_for_index(n, [&](size_t r) {
        // Sampling at pixel centres keeps the tip symmetric: row 0 gives about −0.99, row 95 about
        // 0.99, and none falls on 0.
        const float ny = (float(r) + 0.5f) / float(n) * 2.f - 1.f;
        for (uint32_t c = 0; c < n; ++c) {
            const float nx = (float(c) + 0.5f) / float(n) * 2.f - 1.f;
            const TipPoint p{nx, ny, std::hypot(nx, ny), nx * 0.5f + 0.5f, ny * 0.5f + 0.5f};
            b.tip[r * n + c] = value(p);
        }
    });
    return b;
}

float grass(std::span<const RandomPoint> blades, const TipPoint& p) {
    if (p.ny > 0.95f) return 0.f;
    float m = 0.f;
    for (const RandomPoint& blade : blades) {
        float a = 0.f;
        // A blade is rooted at ny 0.95 and is 1.9 × blade.y tall. With blade.y 0.5 it ends at ny
        // 0; halfway up t is 0.5, the half-width 0.0225 and the sideways bend a quarter of
        // blade.z.
        if (!(p.ny < 0.95f - 1.9f * blade.y)) {
            const float h = 0.95f - p.ny;
            const float t = unit(h / (1.9f * blade.y));
            const float w = (1.f - t) * 0.045f;
            const float centre = blade.x + blade.z * t * t;
            a = unit((w - std::abs(p.nx - centre)) * 60.f);
        }
        m = max_of(m, a);
    }
    return unit(m);
}

float ink_splash(std::span<const RandomPoint> drops_list, const NoiseGrid& ragged_noise, const NoiseGrid& swell_noise,
                 const TipPoint& p) {
    const float s = std::atan2(p.ny, p.nx) / kTwoPi + 0.5f;
    const float ragged = ragged_noise.at(s, 0.2f);
    const float swell = swell_noise.at(s, 0.7f);
    // The cube keeps bumps rare and long: noise 0.5 adds 0.075 to the radius, noise 1 adds 0.6.
    const float r = 0.6f * ragged * ragged * ragged + 0.08f * swell + 0.45f;
    const float blob = unit((r - p.d) * 18.f);
    float drops = 0.f;
    const size_t count = std::min<size_t>(18, drops_list.size());
    for (size_t i = 0; i < count; ++i) {
        const RandomPoint& q = drops_list[i];
        drops = max_of(drops, unit((0.7f * q.z - std::hypot(p.nx - 1.05f * q.x, p.ny - 1.05f * q.y)) / 0.02f));
    }
    return unit(std::max(blob, drops));
}

}  // namespace

std::vector<SampledBrush> default_brush_tips() {
    uint64_t sa = 11, sb = 17, sc = 23, sd = 31;
    // Spatter and Ink Splash both read this list, so a new seed or argument alters both tips.
    const std::vector<RandomPoint> list_a = random_disc_dabs(sa, 0.9f, 0.015f, 0.07f, 70);
    const std::vector<RandomPoint> list_b = random_disc_dabs(sb, 0.95f, 0.012f, 0.02f, 220);
    const std::vector<RandomPoint> list_c = random_jitter_points(sc, 14);
    const std::vector<RandomPoint> list_d = random_disc_dabs(sd, 0.85f, 0.04f, 0.12f, 40);

    std::vector<SampledBrush> out;
    out.push_back(draw("Soft Round", [](const TipPoint& p) {
        // The Gaussian is still about 0.017 at d 0.95, so a second factor takes it down to exactly
        // 0 at the rim.
        return unit(std::exp(-4.5f * sq(p.d)) * unit((1.f - p.d) / 0.05f));
    }));
    const Fbm chalk(3);
    out.push_back(draw("Chalk", [&](const TipPoint& p) {
        return unit((chalk.at(p.u, p.v) - 0.32f) * 3.f * unit((0.92f - p.d) / 0.12f));
    }));
    const Fbm charcoal(5);
    out.push_back(draw("Charcoal", [&](const TipPoint& p) {
        // 0.8 and 0.6 form a unit vector, so this rotates without scaling and the ellipse keeps
        // half-axes 0.95 and 0.45.
        const float a = 0.8f * p.nx + 0.6f * p.ny, b = 0.8f * p.ny - 0.6f * p.nx;
        const float e = unit((1.f - sq(a / 0.95f) - sq(b / 0.45f)) * 4.f);
        return unit(e * (charcoal.at(p.u, 2.f * p.ny + 0.5f) - 0.25f) * 2.6f);
    }));
    out.push_back(draw("Spatter", [&](const TipPoint& p) { return unit(dots(list_a, p, 0.02f)); }));
    out.push_back(draw("Stipple", [&](const TipPoint& p) { return unit(dots(list_b, p, 0.01f)); }));
    const NoiseGrid streaks(7, 32), reaches(8, 16);
    out.push_back(draw("Dry Brush", [&](const TipPoint& p) {
        const float band = std::abs(p.ny) < 0.55f ? 1.f : 0.f;
        const float streak = streaks.at(0.5f, p.v);
        const float reach = reaches.at(0.3f, p.v);
        const float end = unit(((0.85f - 0.2f * reach) - std::abs(p.nx)) * 10.f);
        return unit((streak - 0.35f) * 3.f * end * band);
    }));
    const NoiseGrid rim(9, 16);
    out.push_back(draw("Rough Round", [&](const TipPoint& p) {
        const float s = std::atan2(p.ny, p.nx) / kTwoPi + 0.5f;
        const float r = 0.78f + 0.18f * rim.at(s, 0.5f);
        return unit((r - p.d) * 20.f);
    }));
    const Fbm sponge(13);
    out.push_back(draw("Sponge", [&](const TipPoint& p) {
        const float holes = dots(list_d, p, 0.03f);
        const float disc = unit((0.92f - p.d) / 0.1f);
        return unit((1.f - holes) * disc * (sponge.at(p.u, p.v) * 0.4f + 0.6f));
    }));
    out.push_back(draw("Grass", [&](const TipPoint& p) { return grass(list_c, p); }));
    out.push_back(draw("Leaf", [](const TipPoint& p) {
        const float px = 0.7f * p.nx, py = 0.7f * p.ny, a = px + py, b = py - px;
        // Past the leaf's ends the root's argument turns negative; the max makes the width 0 there
        // instead of NaN.
        const float w = std::sqrt(std::max(1.f - sq(a / 0.95f), 0.f)) * 0.42f;
        const float edge = unit((w - std::abs(b)) * 40.f);
        const float vein = 1.f - 0.8f * (1.f - std::min(std::abs(b) / 0.015f, 1.f));
        return unit(edge * vein);
    }));
    out.push_back(draw("Star", [](const TipPoint& p) {
        // The magnitude of this cosine repeats every 72°, giving five points, and the quarter turn
        // puts one at negative ny. The even power below is needed: across the jump of atan2 the
        // cosine changes sign, and only its magnitude matches.
        const float c = std::cos((std::atan2(p.ny, p.nx) + kPi / 2.f) * 2.5f);
        const float r = 0.56f * sq(sq(c)) + 0.38f;
        return unit((r - p.d) * 25.f);
    }));
    const NoiseGrid ragged(19, 32), swell(21, 8);
    out.push_back(draw("Ink Splash", [&](const TipPoint& p) { return ink_splash(list_a, ragged, swell, p); }));
    out.push_back(draw("Hatching", [](const TipPoint& p) {
        // fmod keeps the sign of its input, so −0.25 is moved to 0.75 and the stripes stay evenly
        // spaced through the centre.
        float f = std::fmod((p.nx + p.ny) * 6.f, 1.f);
        if (f < 0.f) f += 1.f;
        const float line = unit((0.2f - std::abs(f - 0.5f)) * 12.f);
        const float disc = unit((0.92f - p.d) / 0.08f);
        return unit(line * disc);
    }));
    out.push_back(draw("Calligraphic", [](const TipPoint& p) {
        const float px = 0.707f * p.nx, py = 0.707f * p.ny, a = px + py, b = py - px;
        return unit((1.f - sq(a / 0.95f) - sq(b / 0.18f)) * 12.f);
    }));
    out.push_back(draw("Square", [](const TipPoint& p) {
        return unit((0.8f - std::max(std::abs(p.nx), std::abs(p.ny))) * 40.f);
    }));
    const Fbm smoke(29);
    out.push_back(draw("Smoke", [&](const TipPoint& p) {
        return unit(std::exp(-2.5f * sq(p.d)) * (smoke.at(p.u, p.v) * 1.6f - 0.25f));
    }));
    return out;
}

// The tips are drawn on the brush library's first use.
void ensure_brush_library() {
    fill_empty_brush_library_on_first_use(default_brush_tips);
    // default_patterns draws its whole list when called, so the emptiness test comes first.
    if (library_pattern_names().empty()) register_global_patterns(default_patterns());
}

}  // namespace orvane
