// Photo Filter against a numpy transcription of its colour-space formula: sRGB decoding,
// the D50 matrix and its inverse, the filter gains, the 8-bit rounding of 8-bit inputs
// and the Luminosity blend of Preserve Luminosity, on a table of colours and filters.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "ops/adjust/colour_mix_pixels.h"
#include "support/peer_required.h"
#include "support/peer_exact_math.h"
#include "support/python_peer.h"

namespace orvane {
namespace {

// One case per line: r g b (the pixel), fr fg fb (the filter colour), density (0 … 1),
// preserve (0 or 1); one line "r g b" back per case.
constexpr const char* kPhotoFilterScript = R"(
import sys
import numpy as np
f = np.float32
M = np.array([[0.4360, 0.3851, 0.1431], [0.2225, 0.7169, 0.0606], [0.0139, 0.0971, 0.7141]], dtype=f)
MI = np.array([[3.134585, -1.617328, -0.490896], [-0.978957, 1.916219, 0.033561],
               [0.072099, -0.229077, 1.405356]], dtype=f)

def mul(m, v):
    return np.array([f(f(m[i][0] * v[0]) + f(m[i][1] * v[1])) + f(m[i][2] * v[2]) for i in range(3)], dtype=f)

def decode(x):
    return f(x / f(12.92)) if x <= f(0.04045) else f(powf(f((x + f(0.055)) / f(1.055)), f(2.4)))

def encode(y):
    y = max(y, f(0))
    return f(f(12.92) * y) if y <= f(0.0031308) else f(f(f(1.055) * powf(y, f(0.41666666))) - f(0.055))

def on_grid(v):
    return abs(float(v) * 255 - round(float(v) * 255)) < 0.001

def level(v):
    return int(np.floor(float(v) * 255 + 0.5))

def luma8(c):
    r, g, b = (level(x) for x in c)
    return (9830 * r + 19334 * g + 3604 * b + 16384) >> 15

def lum(c):
    return f(f(f(0.3) * c[0]) + f(f(0.59) * c[1])) + f(f(0.11) * c[2])

def clip(c, L):
    n, x = min(c), max(c)
    out = list(c)
    if n < 0:
        out = [f(L + f(f(v - L) * L) / f(L - n)) for v in out]
    if x > 1:
        out = [f(L + f(f(v - L) * f(1 - L)) / f(x - L)) for v in out]
    return out

def luminosity(d, s):
    if all(on_grid(v) for v in list(d) + list(s)):
        l = f(luma8(s)) / f(255)
        lc = f(luma8(d)) / f(255)
        c = [f(v + f(l - lc)) for v in d]
        if all(0 <= v <= 1 for v in c):
            return c
        c = clip(c, l)
        return [f(v + f(1) / f(255)) if v < l - f(0.000001) else v for v in c]
    l = lum(s)
    c = [f(v + f(l - lum(d))) for v in d]
    return clip(c, lum(c))

for line in sys.stdin.read().split('\n'):
    if not line.strip():
        continue
    r, g, b, fr, fg, fb, d, p = (f(float(t)) for t in line.split())
    F = mul(M, [decode(fr), decode(fg), decode(fb)])
    W = mul(M, [f(1), f(1), f(1)])
    gains = [f(f(1) - f(d * f(f(1) - f(F[i] / W[i])))) for i in range(3)]
    xyz = mul(M, [decode(r), decode(g), decode(b)])
    xyz = [f(xyz[i] * gains[i]) for i in range(3)]
    c = [encode(v) for v in mul(MI, xyz)]
    if all(on_grid(v) for v in (r, g, b)):
        c = [f(level(min(max(v, f(0)), f(1)))) / f(255) for v in c]
    if p >= 0.5:
        c = luminosity(c, [r, g, b])
    print(' '.join('%.9g' % float(min(max(v, f(0)), f(1))) for v in c))
)";

struct Case {
    Rgba pixel;
    std::array<float, 3> filter;
    float density_percent;
    bool preserve;
};

Rgba level(int r, int g, int b) { return {float(r) / 255.f, float(g) / 255.f, float(b) / 255.f, 1.f}; }

// The pixel function with the settings the engine reads from the operation's parameters.
Rgba run_photo_filter(const Case& c) {
    const ParamMap params{{"color", 25.f},  {"color_r", c.filter[0]},      {"color_g", c.filter[1]},
                          {"color_b", c.filter[2]}, {"density", c.density_percent}, {"preserve", c.preserve ? 1.f : 0.f}};
    return photo_filter_pixel(photo_filter_settings(params), c.pixel);
}

TEST(PhotoFilterPeer, EveryColourOfTheTableFollowsTheFormula) {
    ORVANE_REQUIRE_PEER(test::numpy_present());
    // 8-bit pixels take the rounded path, the others the float path; the filters are a
    // warm orange, a cool blue, a deep green and white; densities low, middle and full.
    const std::vector<Rgba> pixels = {level(30, 140, 220), level(128, 128, 128), level(255, 255, 255), level(0, 0, 0),
                                      level(250, 10, 100), level(3, 7, 9),       level(200, 180, 20),
                                      Rgba{0.123f, 0.456f, 0.789f, 1.f}, Rgba{0.9f, 0.31f, 0.2f, 1.f},
                                      Rgba{0.001f, 0.5f, 0.999f, 1.f},   Rgba{0.03f, 0.0031f, 0.04f, 1.f}};
    const std::vector<std::array<float, 3>> filters = {
        {236.f / 255.f, 138.f / 255.f, 0.f}, {0.f, 109.f / 255.f, 1.f}, {0.1f, 0.6f, 0.2f}, {1.f, 1.f, 1.f}};
    std::vector<Case> cases;
    for (const Rgba& p : pixels)
        for (const auto& filter : filters)
            for (const float density : {25.f, 60.f, 100.f})
                for (const bool preserve : {false, true}) cases.push_back(Case{p, filter, density, preserve});
    std::ostringstream input;
    input.precision(9);
    for (const Case& c : cases)
        input << c.pixel.r << ' ' << c.pixel.g << ' ' << c.pixel.b << ' ' << c.filter[0] << ' ' << c.filter[1] << ' '
              << c.filter[2] << ' ' << c.density_percent / 100.f << ' ' << (c.preserve ? 1 : 0) << '\n';
    test::ToolOptions options;
    options.input = input.str();
    const test::ToolRun peer = test::run_tool({test::kSystemPython, "-c", std::string(test::kLibmElementwisePython) + kPhotoFilterScript}, options);
    ASSERT_EQ(peer.exit_code, 0) << peer.err;
    std::istringstream lines(peer.out);
    for (const Case& c : cases) {
        float r = -1.f, g = -1.f, b = -1.f;
        ASSERT_TRUE(lines >> r >> g >> b) << "the peer answered fewer lines than there are cases";
        const Rgba got = run_photo_filter(c);
        char what[160];
        std::snprintf(what, sizeof what, "pixel (%.9g, %.9g, %.9g), filter (%.4g, %.4g, %.4g), density %g, preserve %d",
                      c.pixel.r, c.pixel.g, c.pixel.b, c.filter[0], c.filter[1], c.filter[2], c.density_percent,
                      c.preserve ? 1 : 0);
        // The 8-bit path lands on levels; the float path may differ in the last bits of pow.
        const float tolerance = 2e-6f;
        EXPECT_NEAR(got.r, r, tolerance) << what;
        EXPECT_NEAR(got.g, g, tolerance) << what;
        EXPECT_NEAR(got.b, b, tolerance) << what;
        EXPECT_EQ(got.a, 1.f) << what;
    }
}

}  // namespace
}  // namespace orvane
