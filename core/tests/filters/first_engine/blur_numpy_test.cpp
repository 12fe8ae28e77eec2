// Surface Blur, Smart Blur and Radial Blur against numpy written from their windows, barrier
// tests, weighted samples and sample paths, on a noise picture with soft and cut-out alpha:
// every channel of every pixel agrees bit for bit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filters/first_engine/first_engine_test_support.h"

namespace orvane {
namespace {

using testing::document;
using testing::peer_differences;

// Each neighbour weighs max(0, 1 - |difference| / t) per channel, with t = threshold / 255 * 2.5;
// threshold 15 gives about 0.147, and the floor of 0.0001 prevents a division by zero. The radius
// is rounded and then held to 1 to 100, so the final crop r:-r is never empty. Up to radius 20 the
// window is the full square of (2r + 1) * (2r + 1) offsets; above that, one pass across feeds one
// pass down. Totals add up in double and are converted once per pass, so converting earlier could
// change the last bits.
constexpr const char* kSurfacePeer = R"(
def rd(v): return int(np.floor(v + 0.5))
def surface_pass(b, t, offsets):
    h, w, _ = b.shape; yy, xx = np.mgrid[0:h, 0:w]
    total = np.zeros((h, w, 3)); weights = np.zeros((h, w, 3)); c = b[..., :3]
    for dx, dy in offsets:
        s = b[np.clip(yy + dy, 0, h - 1), np.clip(xx + dx, 0, w - 1)][..., :3]
        wt = np.maximum(F(0), (F(1) - (np.abs(s - c) / t).astype(F)).astype(F))
        total += s.astype(np.float64) * wt; weights += wt
    o = np.where(weights > 0, (total / np.where(weights > 0, weights, 1)).astype(F), c)
    return np.concatenate([o, b[..., 3:]], -1).astype(F)
def surface(x, radius, threshold):
    r = min(max(rd(radius), 1), 100); t = max(F(F(F(threshold) / F(255)) * F(2.5)), F(0.0001))
    b = np.pad(x, ((r, r), (r, r), (0, 0)), mode='edge')
    if r <= 20: o = surface_pass(b, t, [(dx, dy) for dy in range(-r, r + 1) for dx in range(-r, r + 1)])
    else: o = surface_pass(surface_pass(b, t, [(d, 0) for d in range(-r, r + 1)]), t, [(0, d) for d in range(-r, r + 1)])
    return o[r:-r, r:-r]
)";

TEST(BlurNumpyTest, SurfaceBlurSquareAndSeparableWindows) {
    const auto p = testing::peer_picture(52, 40, 12);
    struct Case {
        float radius, threshold;
    };
    // Radii 20 and 21 sit on either side of the switch from the square window to the two passes,
    // and 0.4 rounds to 0 before it is raised to 1. Threshold 255 gives t = 2.5, so values between
    // 0 and 1 keep a weight of at least 0.6; threshold 2 gives about 0.02, which drops all but
    // very close values.
    const std::vector<Case> table = {{5, 15}, {1, 255}, {3, 2}, {20, 40}, {21, 40}, {0.4f, 30}};
    std::vector<ParamMap> cases;
    std::string calls = "result = np.stack([";
    // Each row adds one map and one call together, so that the stacked peer results stand in the
    // same order as the cases. The six decimals of std::to_string are enough for these values:
    // 0.4f is written as 0.400000.
    for (const Case& c : table) {
        cases.push_back({{"radius", c.radius}, {"threshold", c.threshold}});
        calls += "unpm(surface(pm(x0), " + std::to_string(c.radius) + ", " + std::to_string(c.threshold) + ")), ";
    }
    cases.push_back({});  // an empty map: the radius acts as 1, the threshold as 0.0001
    calls += "unpm(surface(pm(x0), 0, 0)), ";
    calls += "])\n";
    EXPECT_EQ(peer_differences("filter.blur.surface", p, cases, std::string(kSurfacePeer) + calls, document(52, 40)), 0u);
}

// settings interpolates between the TABLE rows around the radius; lo stops at 5 so that row lo + 1
// exists at radius 100. Radius 3 lands on its own row: sigma 1.23, n = ceil(3.69) + 1 = 5, 6
// rounds, padding 4 * 6 + 2 = 26. barriers marks the gap between d and d + 1 only if each existing
// row within span also has a step above edge, shifted sideways by at most its row distance. smooth
// walks left, then right, and never resumes past a barrier; the gap it crosses has index at going
// left and at - 1 going right.
constexpr const char* kSmartPeer = R"(
import math
TABLE = [(0, .3, 4, 1.6, 1.3), (1, .68, 4, 1.6, 1.3), (3, 1.23, 6, 1.6, .82), (6, 1.72, 6, 1.5, .82),
         (10, 2.05, 6, 1.2, .82), (20, 2.9, 6, 1.2, .82), (100, 7.4, 6, 1.2, .82)]
def rd(v): return int(np.floor(v + 0.5))
def settings(radius, threshold, quality, mode):
    a = min(max(F(radius), F(.1)), F(100))
    lo = max(i for i in range(6) if TABLE[i][0] <= a)
    L, Hi = TABLE[lo], TABLE[lo + 1]
    g = F(F(a - F(L[0])) / F(Hi[0] - L[0]))
    lerp = lambda x, y: F(F(x) + F(F(F(y) - F(x)) * g))
    sigma = lerp(L[1], Hi[1])
    n = max(int(np.ceil(F(3) * sigma)), 1) + 1
    # exp rounded from double: numpy's own float32 exp is not the correctly rounded one
    k = [F(math.exp(float(F(F(F(F(i) / sigma) * F(F(i) / sigma)) * F(-.5))))) for i in range(n)]
    base = F(F(max(F(threshold), F(.1)) * F([.85, 1, 1.15][min(max(rd(quality), 0), 2)])) / F(255))
    return dict(k=k, n=n, span=max(rd(a / F(3)), 1), iters=rd(lerp(L[2], Hi[2])), smooth=F(base * lerp(L[3], Hi[3])),
                edge=F(base * lerp(L[4], Hi[4])), mode=min(max(rd(mode), 0), 2))
def barriers(v, s):
    E, n = v.shape
    D = np.zeros((E, n), F); D[:, :-1] = np.abs(v[:, 1:] - v[:, :-1])
    g = D.copy(); d = np.arange(n)
    for i in range(-s['span'], s['span'] + 1):
        if i == 0: continue
        m = np.zeros((E, n), F)
        for j in range(-abs(i), abs(i) + 1):
            ok = (d + j >= 0) & (d + j + 1 < n); moved = np.zeros((E, n), F)
            for e in range(E):
                if 0 <= e + i < E: moved[e, ok] = D[e + i, (d + j)[ok]]
            m = np.maximum(m, moved)
        inside = np.array([0 <= e + i < E for e in range(E)])
        g = np.where(inside[:, None], np.minimum(g, m), g)
    b = g > s['edge']; b[:, -1] = False
    return b
def smooth(v, s):
    b = barriers(v, s); E, n = v.shape; d = np.arange(n)
    total = v.copy(); weights = np.ones_like(v)
    for sense in (-1, 1):
        going = np.ones((E, n), bool)
        for i in range(1, s['n']):
            at = d + sense * i
            going &= (at >= 0) & (at < n)
            going &= ~b[:, np.clip(at if sense < 0 else at - 1, 0, n - 1)]
            val = v[:, np.clip(at, 0, n - 1)]
            near = np.maximum(F(0), (F(1) - (np.abs(val - v) / s['smooth']).astype(F)).astype(F))
            wt = (s['k'][i] * (near * near)).astype(F)
            total = np.where(going, (total + val * wt).astype(F), total); weights = np.where(going, (weights + wt).astype(F), weights)
    return (total / weights).astype(F)
def smart(x, radius, threshold, quality, mode):
    s = settings(radius, threshold, quality, mode)
    p = (s['n'] - 1) * s['iters'] + 2
    b = np.pad(x, ((p, p), (p, p), (0, 0)), mode='edge'); out = b.copy()
    for c in range(3):
        v = b[..., c].copy()
        for _ in range(s['iters']):
            v = smooth(v, s); v = smooth(v.T.copy(), s).T.copy()
        out[..., c] = v
    if s['mode']:
        e = np.zeros(out.shape[:2], bool); c = out[..., :3]; t = s['edge']
        e[:, 1:] |= (np.abs(c[:, :-1] - c[:, 1:]) > t).any(-1); e[:, :-1] |= (np.abs(c[:, 1:] - c[:, :-1]) > t).any(-1)
        e[1:, :] |= (np.abs(c[:-1] - c[1:]) > t).any(-1); e[:-1, :] |= (np.abs(c[1:] - c[:-1]) > t).any(-1)
        for k in range(3): out[..., k] = np.where(e, F(1), F(0) if s['mode'] == 1 else out[..., k])
    return out[p:-p, p:-p]
)";

// smooth rounds its sums after each sample, so the order of samples, and of the pass across before
// the pass down in each round, is part of the expected result. The colour channels are smoothed
// separately, but an edge counts as soon as one channel differs from a direct neighbour by more
// than edge. Mode 1 then paints edge pixels 1 and the others 0, mode 2 keeps the smoothed colour
// away from edges, and alpha stays as it was.
TEST(BlurNumpyTest, SmartBlurEveryModeAndQuality) {
    const auto p = testing::peer_picture(44, 34, 5);
    struct Case {
        float radius, threshold, quality, mode;
    };
    // Radius 0.1 is the lower clamp and lies a tenth of the way between the first two TABLE rows:
    // sigma 0.338, so n = 3. Radius 7.5 lies 0.375 of the way from 6 to 10, and its span is 2.5
    // rounded up to 3. Radius 3 with threshold 25 on quality 1 gives a smooth limit of about 0.157
    // and an edge limit of about 0.080.
    const std::vector<Case> table = {{3, 25, 1, 0}, {0.1f, 25, 1, 0}, {7.5f, 40, 2, 1}, {12, 10, 0, 2}, {2, 60, 1, 0}};
    std::vector<ParamMap> cases;
    std::string calls = "result = np.stack([";
    for (const Case& c : table) {
        cases.push_back({{"radius", c.radius}, {"threshold", c.threshold}, {"quality", c.quality}, {"mode", c.mode}});
        calls += "unpm(smart(pm(x0), " + std::to_string(c.radius) + ", " + std::to_string(c.threshold) + ", " +
                 std::to_string(c.quality) + ", " + std::to_string(c.mode) + ")), ";
    }
    cases.push_back({});  // an empty map: radius and threshold act as 0.1, Low, Normal
    calls += "unpm(smart(pm(x0), 0, 0, 0, 0)), ";
    calls += "])\n";
    EXPECT_EQ(peer_differences("filter.blur.smart", p, cases, std::string(kSmartPeer) + calls, document(44, 34)), 0u);
}

// Samples are spread evenly along a path centred on the pixel: an arc about (cx, cy) for spin, a
// stretch of the ray through that centre for zoom. The path length divided by step gives the count
// m, at least 1 and cut to limit. While m is within the limit the phase is 0.5, so four samples
// sit at -0.375, -0.125, 0.125 and 0.375 of the path; above it, a hash of the pixel's position
// replaces that phase. Positions are clamped half a pixel inside the picture, and the sum is
// rounded after each sample, so sample order matters.
constexpr const char* kRadialPeer = R"(
import ctypes
# The C library's own single-precision cosine and sine, as the filter calls them.
libm = ctypes.CDLL('libm.so.6')
for name in ('cosf', 'sinf'):
    getattr(libm, name).restype = ctypes.c_float; getattr(libm, name).argtypes = [ctypes.c_float]
fcos = np.vectorize(lambda t: F(libm.cosf(float(t))), otypes=[F]); fsin = np.vectorize(lambda t: F(libm.sinf(float(t))), otypes=[F])
def radial(x, amount, method, quality, cxp, cyp):
    h, w, _ = x.shape
    amount = F(amount); zoom = F(method) >= F(.5)
    s = F(F(amount / F(100)) * F(.245) + F(.0005))
    q = int(min(max(F(quality), 0), 2)); step = F([2, 1, .5][q]); limit = [64, 256, 512][q]
    cx = F(F(F(w) * F(cxp)) / F(100)); cy = F(F(F(h) * F(cyp)) / F(100))
    angle = F(amount * F(0.017453292))
    jj, ii = np.mgrid[0:h, 0:w]
    dx = (ii.astype(F) + F(.5) - cx).astype(F); dy = (jj.astype(F) + F(.5) - cy).astype(F)
    d = np.sqrt((dx * dx + dy * dy).astype(F))
    length = (F(2) * d * s).astype(F) if zoom else (angle * d).astype(F)
    m = np.maximum(np.ceil((length / step).astype(F)), F(1)).astype(np.int64); n = np.minimum(m, limit)
    with np.errstate(over='ignore'):
        v = (jj.astype(U) * U(1574425839) + ii.astype(U) * U(2594826573)).astype(U)
    phase = np.where(m > limit, (v >> U(8)).astype(F) * F(2.0 ** -24), F(.5)).astype(F)
    out = np.zeros_like(x)
    for y in range(h):
        for i in range(w):
            N = int(n[y, i]); wk = ((np.arange(N).astype(F) + phase[y, i]) / F(N) - F(.5)).astype(F)
            if zoom:
                f = (F(1) - F(F(2) * s) * wk).astype(F); px = cx + dx[y, i] * f; py = cy + dy[y, i] * f
            else:
                th = (angle * wk).astype(F); c, sn = fcos(th), fsin(th)
                px = (cx + dx[y, i] * c - dy[y, i] * sn).astype(F); py = (cy + dx[y, i] * sn + dy[y, i] * c).astype(F)
            px = np.clip(px.astype(F), F(.5), F(w) - F(.5)); py = np.clip(py.astype(F), F(.5), F(h) - F(.5))
            acc = np.zeros(4, F)
            for sample in bilinear(x, px, py): acc = (acc + sample).astype(F)
            out[y, i] = (acc / F(N)).astype(F)
    return out
)";

TEST(BlurNumpyTest, RadialBlurSpinAndZoomWithAndWithoutThePhase) {
    const auto p = testing::peer_picture(56, 42, 7);
    struct Case {
        float amount, method, quality, cx, cy;
    };
    // Spin at 100 on Draft needs more samples than its limit far from the centre.
    const std::vector<Case> table = {
        {10, 0, 1, 50, 50}, {10, 1, 1, 50, 50}, {100, 0, 0, 10, 80}, {60, 1, 2, 0, 100}, {35, 0, 2, 77, 20}, {100, 1, 0, 90, 5}};
    std::vector<ParamMap> cases;
    std::string calls = "result = np.stack([";
    for (const Case& c : table) {
        // The map is keyed by name but radial takes its arguments by position, so the call below
        // must keep the order amount, method, quality, cx, cy. The centre is a percentage of the
        // size: cx 0 with cy 100 is the bottom left corner.
        cases.push_back({{"amount", c.amount}, {"method", c.method}, {"quality", c.quality}, {"cx", c.cx}, {"cy", c.cy}});
        calls += "unpm(radial(pm(x0), " + std::to_string(c.amount) + ", " + std::to_string(c.method) + ", " +
                 std::to_string(c.quality) + ", " + std::to_string(c.cx) + ", " + std::to_string(c.cy) + ")), ";
    }
    // With a path of length 0 the count is raised to 1, and the single offset is (0 + 0.5) / 1 -
    // 0.5 = 0, the pixel's own position.
    cases.push_back({});  // an empty map: spin by 0 on Draft about the top left corner
    calls += "unpm(radial(pm(x0), 0, 0, 0, 0, 0)), ";
    calls += "])\n";
    EXPECT_EQ(peer_differences("filter.blur.radial", p, cases, std::string(kRadialPeer) + calls, document(56, 42)), 0u);
}

}  // namespace
}  // namespace orvane
