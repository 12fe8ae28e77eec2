// Color Halftone against numpy written from its screen: the grid from the rotated corners,
// the dot radii from the summed-area means by bisection, and the exact disc coverage (the
// corner area integrated in closed form) multiplied over the 3 × 3 dots around each pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "filters/first_engine/color_halftone.h"
#include "filters/first_engine/first_engine_test_support.h"

namespace orvane {
namespace {

// Screen cells are r√2 wide, so the largest dot, √2 times half a cell, has radius r exactly: for r
// = 4 the cell is 5.657 and the dot stops at 4. Forty halvings find the radius whose area, clipped
// to the cell, matches the ink; a mean of 0.5 gives ink 1 − 127/255, about 0.502. Radius −1 marks
// a dot without ink, which the distance test then skips, since a pixel's distance is at least 0.
// Colours are divided by alpha before averaging and multiplied by it again at the end.
constexpr const char* kHalftonePeer = R"(
import math
def half_circle(r, v):
    v = min(max(v, -r), r)
    return 0.5 * (r * r * math.asin(v / r) + v * math.sqrt(max(0.0, r * r - v * v)))
def corner(r, b, c):
    # The disc of radius r about the origin, cut to x <= b, y <= c: over each x its chord
    # runs from -s to min(s, c).
    if not (r > 0) or b <= -r or c <= -r: return 0.0
    end = min(b, r); hc = lambda v: half_circle(r, v)
    def full(x0, x1):
        x1 = min(x1, end); return 2 * (hc(x1) - hc(x0)) if x1 > x0 else 0.0
    def cut(x0, x1):
        x1 = min(x1, end); return c * (x1 - x0) + hc(x1) - hc(x0) if x1 > x0 else 0.0
    if c >= r: return full(-r, r)
    w = math.sqrt(r * r - c * c)
    if c >= 0: return full(-r, -w) + cut(-w, w) + full(w, r)
    return cut(-w, w)
def area(a, half):
    if a <= half: return math.pi * a * a
    if a >= math.sqrt(2) * half: return 4 * half * half
    return math.pi * a * a - 4 * (a * a * math.acos(half / a) - math.sqrt(a * a - half * half) * half)
def rd(v): return math.floor(v + 0.5) if v >= 0 else -math.floor(-v + 0.5)
def run(x, radius, angles):
    h, w, _ = x.shape
    r = min(max(int(rd(min(max(radius, 4), 127))), 4), 127)
    a = x[..., 3]
    st = np.where(a[..., None] > 0, x / np.where(a > 0, a, F(1))[..., None], F(0)).astype(F)
    st[..., 3] = np.where(a > 0, a, 0)
    out = st.copy()
    cell = r * math.sqrt(2); half = cell / 2; diag = math.sqrt(w * w + h * h); cx = w * 0.5; cy = h * 0.5
    for k in range(3):
        ch = st[..., k].astype(np.float64)
        T = np.zeros((h + 1, w + 1))
        for y in range(h):
            row = 0.0
            for i in range(w):
                row += ch[y, i]; T[y + 1, i + 1] = T[y, i + 1] + row
        th = float(F(angles[k])) * 0.017456; ct, sn = math.cos(th), math.sin(th)
        grid = lambda X, Y: ((ct * (X - cx) + sn * (Y - cy) + diag / 2) / cell, (ct * (Y - cy) - sn * (X - cx) + diag / 2) / cell)
        gs = [grid(X, Y) for X, Y in ((0, 0), (w, 0), (0, h), (w, h))]
        i0 = min(rd(g[0]) for g in gs) - 2; i1 = max(rd(g[0]) for g in gs) + 2
        j0 = min(rd(g[1]) for g in gs) - 2; j1 = max(rd(g[1]) for g in gs) + 2
        cols, rows = i1 - i0 + 1, j1 - j0 + 1
        dots = []
        for n in range(cols * rows):
            i = i0 + n % cols; j = j0 + n // cols
            uu = i * cell - diag / 2; vv = j * cell - diag / 2
            px = rd(ct * uu - sn * vv + cx); py = rd(sn * uu + ct * vv + cy)
            cl = lambda v, m: int(min(max(v, 0), m))
            bx0, bx1 = cl(px - r, w), cl(px + r, w); by0, by1 = cl(py - r, h), cl(py + r, h)
            A = -1.0
            if bx1 > bx0 and by1 > by0:
                mean = (T[by1, bx1] - T[by0, bx1] - T[by1, bx0] + T[by0, bx0]) / ((bx1 - bx0) * (by1 - by0))
                ink = min(max(1 - math.floor(mean * 255 + 0.000001) / 255, 0.0), 1.0)
                if ink > 0:
                    lo, hi = 0.0, math.sqrt(2) * half
                    for _ in range(40):
                        m = (lo + hi) / 2
                        if ink > area(m, half) / (4 * half * half): lo = m
                        else: hi = m
                    A = (lo + hi) / 2
            dots.append((px, py, A))
        for y in range(h):
            for i in range(w):
                gi, gj = grid(i + 0.5, y + 0.5); ci, cj = rd(gi) - i0, rd(gj) - j0
                value = 1.0
                for jj in range(cj - 1, cj + 2):
                    for ii in range(ci - 1, ci + 2):
                        if ii < 0 or jj < 0 or ii >= cols or jj >= rows: continue
                        px, py, A = dots[jj * cols + ii]
                        ex = i - px; ey = y - py; d = math.hypot(ex + 0.5, ey + 0.5)
                        if d >= A + math.sqrt(0.5): continue
                        cov = 1.0 if d <= A - math.sqrt(0.5) else min(max(
                            corner(A, ex + 1, ey + 1) - corner(A, ex, ey + 1) - corner(A, ex + 1, ey) + corner(A, ex, ey), 0.0), 1.0)
                        value *= 1 - cov
                out[y, i, k] = F(value)
    out[..., :3] = out[..., :3] * out[..., 3:4]
    return out.astype(F)
)";

TEST(ColorHalftoneNumpyTest, AgreesBitForBit) {
    // Width and height differ and neither is a multiple of a cell, so the grid is cut unevenly at
    // the borders and swapped axes would show.
    const auto p = testing::peer_picture(58, 43, 6);
    struct Case {
        float radius, a1, a2, a3;
    };
    // The second row rounds 4.4 down to radius 4. Its angles 0 and 360 are close but not equal
    // screens, because degrees are scaled by 0.017456: 360 becomes 6.28416, slightly more than a
    // full turn. The third row brings in a negative angle.
    const std::vector<Case> table = {{8, 108, 162, 90}, {4.4f, 0, 360, 45}, {13, -30, 200, 17}};
    std::vector<ParamMap> cases;
    std::string calls = "result = np.stack([";
    for (const Case& c : table) {
        // The three angles belong to red, green and blue in this order, as the peer reads
        // angles[k] for channel k. The map and the call below must list them alike.
        cases.push_back({{"radius", c.radius}, {"angle1", c.a1}, {"angle2", c.a2}, {"angle3", c.a3}});
        calls += "unpm(run(pm(x0), " + std::to_string(c.radius) + ", [" + std::to_string(c.a1) + ", " +
                 std::to_string(c.a2) + ", " + std::to_string(c.a3) + "])), ";
    }
    cases.push_back({});  // an empty map: the radius acts as 4, every angle 0
    // The peer clamps 0 to 4 before it rounds, which matches what the filter has to do with a
    // missing radius.
    calls += "unpm(run(pm(x0), 0, [0, 0, 0])), ";
    calls += "])\n";
    // Both sides have to agree in rounding too: the dot centres are rounded half away from zero,
    // and a different rule would move a dot by a whole pixel.
    EXPECT_EQ(testing::peer_differences("filter.pixelate.color_halftone", p, cases, std::string(kHalftonePeer) + calls,
                                        testing::document(58, 43)),
              0u);
}

// The closed form of the corner area against scipy's quadrature of the chord lengths.
TEST(ColorHalftoneNumpyTest, TheCornerAreaIsTheDiscsShareOfTheQuarterPlane) {
    std::vector<float> ours;
    // The list reaches past each radius on both sides: −8 lies beyond the largest disc, 7.875, and
    // gives area 0, while 9 for both cuts gives the whole disc. The numbers are exact in binary,
    // so C++ and Python start from the same inputs.
    const float values[] = {-8.f, -2.f, -0.5f, 0.f, 0.375f, 1.75f, 3.f, 9.f};
    // The loops run radius, then b, then c, 4 · 8 · 8 = 256 values. The Python list below must
    // keep this nesting, because results are paired by index.
    for (float r : {0.25f, 1.f, 2.5f, 7.875f})
        for (float b : values)
            for (float c : values) ours.push_back(float(disc_corner_area(r, b, c)));
    // At each x the chord runs from −s up to the smaller of s and c, with s half the full chord,
    // and counts as 0 when c lies below it. For r = 1 and b = c = 0 this integrates s from −1 to 0
    // and gives π/4, a quarter of the disc.
    const std::vector<float> peer = testing::numpy_floats({}, {}, R"(
import math
from scipy.integrate import quad
def area(r, b, c):
    chord = lambda X: max(0.0, min(c, math.sqrt(max(r * r - X * X, 0))) + math.sqrt(max(r * r - X * X, 0)))
    hi = min(b, r)
    return quad(chord, -r, hi, limit=200, epsabs=1e-12)[0] if hi > -r else 0.0
v = [-8, -2, -0.5, 0, 0.375, 1.75, 3, 9]
result = [area(r, b, c) for r in (0.25, 1, 2.5, 7.875) for b in v for c in v]
)");
    // A shorter list from Python must stop the test here, as the loop reads peer[i] for every
    // value of ours.
    ASSERT_EQ(peer.size(), ours.size());
    // The tolerance is relative above 1 and absolute below it, so zero areas can still be
    // compared. The largest disc, about 194.8, may differ by about 0.002.
    for (size_t i = 0; i < ours.size(); ++i) EXPECT_NEAR(ours[i], peer[i], 1e-5f * std::max(1.f, std::abs(peer[i]))) << i;
}

}  // namespace
}  // namespace orvane
