// Crystallize and Pointillize against numpy written from their seed grid, nearest search,
// supersampling and cell colours, on a noise picture with soft and cut-out alpha: every
// channel of every pixel agrees bit for bit, for cell sizes on both sides of each dot-fraction
// point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filters/first_engine/first_engine_test_support.h"

namespace orvane {
namespace {

// The search looks at the 3 × 3 cells around a point, two seeds each, and repeats with 5 × 5 where
// the second distance exceeds the cell. Pixels whose two nearest distances differ by at most 2
// average 16 samples spread over 4/3 pixel; for pointillize, other pixels within 1 of the dot's
// rim average 16 over one pixel. The border case is applied last, so it wins. Casts to F follow
// each step because a sum kept in double precision would round differently and break the bit
// comparison. Cell 12 gives a seed jitter factor of floor(10.5) = 10 and a dot radius of 0.43 · 12
// = 5.16.
constexpr const char* kCellPeer = R"(
def fraction_of(cell):
    X = [4, 5, 6, 8, 12, 15, 20]; Fr = [0.36, 0.40, 0.40, 0.43, 0.43, 0.46, 0.48]
    if cell < 4: return F(0.43)
    if cell > 20: return F(0.48)
    for k in range(1, 7):
        if cell <= X[k]:
            return F(F(Fr[k - 1]) + F(F(cell - F(X[k - 1])) / F(X[k] - X[k - 1])) * F(F(Fr[k]) - F(Fr[k - 1])))
def run(x, cell, pointillize, bg):
    h, w, _ = x.shape
    cell = max(F(3), F(cell))
    J = np.floor(F(F(7) * cell) * F(0.125))
    c0 = int(np.floor(F(0) / cell)) - 2; r0 = int(np.floor(F(0) / cell)) - 2
    cols = int(np.ceil(F(w) / cell)) + 5; rows = int(np.ceil(F(h) / cell)) + 5
    rr, cc = np.mgrid[r0:r0 + rows, c0:c0 + cols]
    uu = [u(cc, rr, s) for s in (0x015E2C89, 0xCC78DFA8, 0x979392C7, 0x62AE45E6)]
    bx = (cc.astype(F) * cell).astype(F); by = (rr.astype(F) * cell).astype(F)
    seeds = [(bx + np.floor(uu[0] * J)).astype(F), (by + np.floor(uu[1] * J)).astype(F),
             (bx + np.floor(uu[2] * J)).astype(F), (by + np.floor(uu[3] * J)).astype(F)]
    def nearest(qx, qy, reach):
        gi = np.floor(qx / cell).astype(int) - c0; gj = np.floor(qy / cell).astype(int) - r0
        best = np.full(qx.shape, np.finfo(F).max, F); second = best.copy()
        sx = np.zeros(qx.shape, F); sy = np.zeros(qx.shape, F)
        for dj in range(-reach, reach + 1):
            for di in range(-reach, reach + 1):
                j = gj + dj; i = gi + di
                ok = (j >= 0) & (j < rows) & (i >= 0) & (i < cols)
                jc = np.clip(j, 0, rows - 1); ic = np.clip(i, 0, cols - 1)
                for k in (0, 2):
                    ax = seeds[k][jc, ic]; ay = seeds[k + 1][jc, ic]
                    dx = (qx - (ax + F(0.5))).astype(F); dy = (qy - (ay + F(0.5))).astype(F)
                    d = (dx * dx + dy * dy).astype(F)
                    nb = ok & (d < best); ns = ok & ~nb & (d < second)
                    second = np.where(nb, best, np.where(ns, d, second)); best = np.where(nb, d, best)
                    sx = np.where(nb, ax, sx); sy = np.where(nb, ay, sy)
        return np.sqrt(best), np.sqrt(second), sx, sy
    def search(qx, qy):
        a = nearest(qx, qy, 1); b = nearest(qx, qy, 2)
        return tuple(np.where(a[1] > cell, bb, aa) for aa, bb in zip(a, b))
    radius = F(fraction_of(cell) * cell)
    def colour(sx, sy, d):
        p = x[np.clip(np.trunc(sy).astype(int), 0, h - 1), np.clip(np.trunc(sx).astype(int), 0, w - 1)]
        if not pointillize: return p
        tx = np.trunc(sx).astype(int); ty = np.trunc(sy).astype(int); a = p[..., 3]
        out = np.ones(p.shape, F)
        for ch, (s1, s2) in enumerate(((0xBA25B255, 0x58D598F8), (0x85406574, 0x23F04C17), (0x505B1893, 0xEF0AFF36))):
            straight = np.where(a > 0, p[..., ch] / np.where(a > 0, a, F(1)), F(0)).astype(F)
            moved = (((u(tx, ty, s1) + u(tx, ty, s2)).astype(F) - F(1)) * F(66) / F(255)).astype(F)
            out[..., ch] = np.where(d > radius, F(bg[ch]), np.clip((straight + moved).astype(F), 0, 1))
        return out
    def supersample(px, py, spread):
        acc = np.zeros(px.shape + (4,), F)
        for ky in range(4):
            for kx in range(4):
                qx = (px + F(F(F(F(kx) + F(0.5)) * F(0.25)) - F(0.5)) * F(spread)).astype(F)
                qy = (py + F(F(F(F(ky) + F(0.5)) * F(0.25)) - F(0.5)) * F(spread)).astype(F)
                d1, d2, sx, sy = search(qx, qy)
                acc = (acc + colour(sx, sy, d1) * F(1 / 16)).astype(F)
        return acc
    yy, xx = np.mgrid[0:h, 0:w]
    px = xx.astype(F) + F(0.5); py = yy.astype(F) + F(0.5)
    d1, d2, sx, sy = search(px, py)
    border = (d2 - d1) <= F(2)
    out = colour(sx, sy, d1)
    if pointillize:
        rim = ~border & (np.abs(d1 - radius) <= F(1))
        out = np.where(rim[..., None], supersample(px, py, F(1)), out)
    out = np.where(border[..., None], supersample(px, py, F(4) / F(3)), out)
    if pointillize:
        out = np.where((x[..., 3] > 0)[..., None], np.concatenate([out[..., :3], np.ones((h, w, 1), F)], -1), F(0))
    return out.astype(F)
)";

TEST(CellPixelateNumpyTest, CrystallizeAndPointillizeAgreeBitForBit) {
    // The picture is wider than it is high, so a mix-up of width and height between the two sides
    // would show.
    const auto p = testing::peer_picture(70, 52, 4);
    for (const char* id : {"filter.pixelate.crystallize", "filter.pixelate.pointillize"}) {
        const bool pointillize = std::string(id).ends_with("pointillize");
        // The parameter maps and the Python calls are built side by side. Each map pushed here
        // needs its matching run call at the same place in the stack, or unrelated results are
        // compared.
        std::vector<ParamMap> cases;
        std::string calls = "result = np.stack([";
        // The sizes cover the branches of the fraction table: 2 is raised to 3 and, like 3.5,
        // takes the fixed 0.43; 4, 5 and 12 sit on points; 7 lies between 6 and 8 and gives 0.415;
        // 17.5 lies between 15 and 20 and gives 0.47; 25 is past the last point and takes 0.48.
        for (float cell : {2.f, 3.5f, 4.f, 5.f, 7.f, 12.f, 17.5f, 25.f}) {
            cases.push_back({{"cell", cell}});
            // std::to_string writes six decimals, which is exact for these sizes (3.5 becomes
            // 3.500000). A size that needs more digits would reach Python as another number and
            // spoil the bit comparison. The triple of ones is the background that shows between
            // the dots, so it has to equal the background of the document passed below.
            calls += "unpm(run(pm(x0), " + std::to_string(cell) + ", " + (pointillize ? "True" : "False") +
                     ", (1.0, 1.0, 1.0))), ";
        }
        cases.push_back({});  // an empty map: the cell reads 0 and acts as 3
        // The peer gets 0 and raises it to 3 before it looks up the fraction, so the jitter factor
        // is floor(2.625) = 2 and the dot radius 0.43 · 3 = 1.29.
        calls += std::string("unpm(run(pm(x0), 0, ") + (pointillize ? "True" : "False") + ", (1.0, 1.0, 1.0))), ";
        calls += "])\n";
        // The result counts differences over the whole stack, so 0 leaves no tolerance for
        // rounding.
        EXPECT_EQ(testing::peer_differences(id, p, cases, std::string(kCellPeer) + calls, testing::document(70, 52)), 0u);
    }
}

}  // namespace
}  // namespace orvane
