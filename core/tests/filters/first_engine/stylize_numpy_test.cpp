// Wind, Tiles, Diffuse and Trace Contour against numpy written from their rules, on a noise
// picture with soft and cut-out alpha: every channel of every pixel agrees bit for bit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filters/first_engine/first_engine_test_support.h"

namespace orvane {
namespace {

using testing::document;
using testing::peer_differences;
using testing::peer_picture;

TEST(StylizeNumpyTest, WindBlastAndStaggerBothWays) {
    // The one picture feeds all the cases, and the script sees it as x0.
    const auto p = peer_picture(64, 40, 3);
    std::vector<ParamMap> cases;
    // The script stacks one result per case, so a single Python run answers for the whole list.
    std::string calls = "result = np.stack([";
    // Result i is compared with case i, so both lists must grow in the same order; pushing to them
    // together in one loop keeps that true. Three methods times two directions give six entries,
    // and the empty map makes seven.
    for (int method : {0, 1, 2})
        for (int left : {0, 1}) {
            // Direction 1 is the script's left = 1, which walks the row as stored. Direction 0
            // mirrors the row first for Wind and Blast, and lists the places from the right for
            // Stagger.
            cases.push_back({{"method", float(method)}, {"direction", float(left)}});
            calls += "unpm(run(pm(x0), " + std::to_string(method) + ", " + std::to_string(left) + ")), ";
        }
    // An empty map reads every key as 0 (Wind, from the right).
    cases.push_back({});
    calls += "unpm(run(pm(x0), 0, 0)), ";
    calls += "])\n";
    // In wind, a pixel darker than the one before it may start a streak, which runs on while
    // brightness falls; averaging in place carries colour along the row. A second sweep adds a
    // tail that decays by a factor drawn per row. In blast, a bright pixel overwrites darker ones
    // among the next ten, reading from the copy Q so one round does not feed itself. Stagger
    // insertion-sorts randomly picked pixels towards rising brightness; from the left its run
    // covers x = 1 onwards plus the next row's first pixel, so no two rows write the same place.
    const std::string peer = R"(
def s(p): return f32(f32(p[0] + p[1]) + p[2])
def wind(P, Y):
    w = len(P); mark = [0] * w
    for c in (2019031472, 1131588815, 244146158, 3651670797, 2764228140):
        st = False
        for k in range(1, w):
            if s(P[k - 1]) > s(P[k]) and (st or u(k, Y, c) < f32(0.2)):
                mark[k] = 1; P[k] = ((P[k - 1] + P[k]) * f32(0.5)).astype(f32); st = True
            else: st = False
    d = f32(u(Y, 0, 3192564636) * f32(0.1) + f32(0.75))
    Q = P.copy(); acc = np.zeros(4, f32); st = False
    for k in range(1, w):
        p = Q[k - 1]; c = Q[k]
        if s(p) >= s(c) and (st or (mark[k] and u(k, Y, 2906474129) < f32(0.8))):
            P[k] = np.minimum(c + acc, f32(1)); st = True
        else: st = False
        acc = np.maximum(acc * d, (p - c) * f32(0.6)).astype(f32)
    return P
def blast(P, Y):
    w = len(P)
    for r in range(5):
        Q = P.copy(); seed = (r * 3407524639 + 2019031472) % 2**32; k = 1
        while k < w:
            if s(Q[k - 1]) > s(Q[k]) and u(k, Y, seed) < f32(0.2):
                for j in range(k, min(k + 10, w)):
                    if s(Q[j]) < s(Q[k - 1]): P[j] = Q[k - 1]
                k += 10
            else: k += 1
    return P
def run(x, method, left):
    H, W, _ = x.shape; out = x.copy()
    for y in range(H):
        if method == 2:
            places = [(y, i) for i in range(1, W)] + ([(y + 1, 0)] if y + 1 < H else []) if left else [(y, i) for i in range(W - 1, -1, -1)]
            run_ = [x[p] for p in places]
            keys = [min(int(rnd(np.float64(s(p)) * 65535)), 4294967295) for p in run_]
            for k in range(1, len(run_)):
                if u(k, y, 3793916786) < f32(0.634):
                    j = k
                    while j > 0 and keys[j - 1] >= keys[j]:
                        keys[j - 1], keys[j] = keys[j], keys[j - 1]; run_[j - 1], run_[j] = run_[j], run_[j - 1]; j -= 1
            for p, v in zip(places, run_): out[p] = v
            continue
        row = x[y].copy() if left else x[y][::-1].copy()
        row = blast(row, y) if method == 1 else wind(row, y)
        out[y] = row if left else row[::-1]
    return out
)";
    // The functions have to come before the line that calls them. Zero differences is reachable
    // because the script rounds to 32-bit floats at each step and adds channels in a fixed order;
    // regrouping a sum could change the last bit.
    EXPECT_EQ(peer_differences("filter.stylize.wind", p, cases, peer + calls, document(64, 40)), 0u);
}

// Colour is premultiplied here, hence the inverse a − colour in tiles and the division by alpha in
// trace. A tile ends two pixels short: on a 61 × 47 picture with count 3 the size is 15.67, so the
// first covers 0 to 12 and the next starts at 15. Shifted tiles are drawn in row order and later
// ones win. diffuse and trace pad by one edge pixel and cut it off again, so diffuse draws with xx
// − 1 to keep picture coordinates. Where alpha differs, darken and lighten pick a whole pixel by
// luma instead of mixing channels.
constexpr const char* kNeighbourPeers = R"(
def at(b, x, y):
    h, w, _ = b.shape
    return b[np.clip(y, 0, h - 1), np.clip(x, 0, w - 1)]
def tiles(x, count, offset, fill, fg, bg):
    h, w, _ = x.shape
    if fill in (0, 1): o = np.zeros_like(x); o[...] = list(bg if fill == 0 else fg) + [1]
    elif fill == 2:
        a = x[..., 3:4]; o = np.where(a > 0, np.concatenate([a - x[..., :3], a], -1), f32(0)).astype(f32)
    else: o = x.copy()
    size = max(f32(2), f32(f32(min(w, h)) / f32(max(1, count))))
    cols = int(np.ceil(f32(w) / size)); rows = int(np.ceil(f32(h) / size))
    maxoff = f32(f32(f32(offset) / f32(100)) * size)
    for ty in range(rows):
        for tx in range(cols):
            top = int(f32(ty) * size); bottom = min(h, int(f32(ty + 1) * size) - 2)
            left = int(f32(tx) * size); right = min(w, int(f32(tx + 1) * size) - 2)
            dx = int(rnd(f32(u(tx, ty, 0xBA25B255) * maxoff))); dy = int(rnd(f32(u(tx, ty, 0x85406574) * maxoff)))
            for yy in range(top, bottom):
                if not (0 <= yy + dy < h): continue
                for xx in range(left, right):
                    if 0 <= xx + dx < w: o[yy + dy, xx + dx] = x[yy, xx]
    return o
def luma(p): return (f32(0.299) * p[..., 0] + f32(0.587) * p[..., 1] + f32(0.114) * p[..., 2]).astype(f32)
def diffuse(x, mode):
    b = np.pad(x, ((1, 1), (1, 1), (0, 0)), mode='edge'); h, w, _ = b.shape
    yy, xx = np.mgrid[0:h, 0:w]
    if mode == 3:
        o = np.zeros_like(b); wts = [1, 2, 1]
        for dy in (-1, 0, 1):
            for dx in (-1, 0, 1):
                o = (o + at(b, xx + dx, yy + dy) * f32(f32(wts[dx + 1] * wts[dy + 1]) / f32(16))).astype(f32)
    else:
        T = [(-1, -1), (0, -1), (1, -1), (-1, 0), (1, 0), (-1, 1), (0, 1), (1, 1)]
        k = (u(xx - 1, yy - 1, 0xCB1AB31F) * f32(8)).astype(int)
        n = at(b, xx + np.array([t[0] for t in T])[k], yy + np.array([t[1] for t in T])[k])
        if mode in (1, 2):
            take = luma(b) > luma(n) if mode == 1 else luma(b) < luma(n)
            mm = np.minimum(n, b) if mode == 1 else np.maximum(n, b); mm[..., 3] = n[..., 3]
            o = np.where((n[..., 3] != b[..., 3])[..., None], np.where(take[..., None], n, b), mm)
        else: o = n
    return o[1:-1, 1:-1]
def trace(x, level):
    b = np.pad(x, ((1, 1), (1, 1), (0, 0)), mode='edge'); h, w, _ = b.shape
    yy, xx = np.mgrid[0:h, 0:w]
    def levels(q):
        a = q[..., 3:4]
        return np.where(a > 0, rnd((q[..., :3] / np.where(a > 0, a, f32(1))).astype(f32) * f32(255)), 0).astype(int)
    v = levels(b); a = b[..., 3]; marked = np.zeros(v.shape, bool)
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        marked |= (v >= level) & (levels(at(b, xx + dx, yy + dy)) < level)
    o = np.concatenate([np.where(marked, f32(0), a[..., None]), a[..., None]], -1)
    return np.where((a > 0)[..., None], o, f32(0)).astype(f32)[1:-1, 1:-1]
)";

// Pairs one engine call with the Python expression that must give the same picture.
struct NeighbourCase {
    const char* id;
    ParamMap params;
    // Has to repeat the numbers in params, in the order the Python function takes them; the trace
    // call leaves out edge because the script handles only the upper side.
    const char* call;
};

TEST(StylizeNumpyTest, TilesDiffuseAndTraceContour) {
    const auto p = peer_picture(61, 47, 9);
    // An offset of 99 with count 5 allows shifts of up to 9 pixels on a tile size of 9.4, so tiles
    // overlap heavily and drawing order matters. The empty trace map reads edge as 0, the side the
    // script does not model, but at level 0 no value lies below the level, so neither side marks
    // anything.
    const std::vector<NeighbourCase> table = {
        {"filter.stylize.tiles", {{"count", 10.f}, {"offset", 10.f}, {"fill", 0.f}}, "tiles(X, 10, 10, 0, FG, BG)"},
        {"filter.stylize.tiles", {{"count", 3.f}, {"offset", 40.f}, {"fill", 1.f}}, "tiles(X, 3, 40, 1, FG, BG)"},
        {"filter.stylize.tiles", {{"count", 7.f}, {"offset", 25.f}, {"fill", 2.f}}, "tiles(X, 7, 25, 2, FG, BG)"},
        {"filter.stylize.tiles", {{"count", 5.f}, {"offset", 99.f}, {"fill", 3.f}}, "tiles(X, 5, 99, 3, FG, BG)"},
        {"filter.stylize.diffuse", {{"mode", 0.f}}, "diffuse(X, 0)"},
        {"filter.stylize.diffuse", {{"mode", 1.f}}, "diffuse(X, 1)"},
        {"filter.stylize.diffuse", {{"mode", 2.f}}, "diffuse(X, 2)"},
        {"filter.stylize.diffuse", {{"mode", 3.f}}, "diffuse(X, 3)"},
        {"filter.stylize.trace_contour", {{"level", 0.f}, {"edge", 1.f}}, "trace(X, 0)"},
        {"filter.stylize.trace_contour", {{"level", 128.f}, {"edge", 1.f}}, "trace(X, 128)"},
        {"filter.stylize.trace_contour", {{"level", 201.f}, {"edge", 1.f}}, "trace(X, 201)"},
        // Empty maps: every key reads 0 (a count of 0 acts as 1, an offset of 0 shifts nothing).
        {"filter.stylize.tiles", {}, "tiles(X, 0, 0, 0, FG, BG)"},
        {"filter.stylize.diffuse", {}, "diffuse(X, 0)"},
        {"filter.stylize.trace_contour", {}, "trace(X, 0)"},
    };
    for (const NeighbourCase& c : table) {
        SCOPED_TRACE(c.call);
        // FG and BG must equal the colours that document() supplies, since tiles fills its gaps
        // with BG for fill 0 and FG for fill 1. Here result is a single picture, matching the
        // one-element case list passed below.
        const std::string peer = std::string(kNeighbourPeers) +
                                 "X = pm(x0); FG = (0.8, 0.3, 0.1); BG = (1.0, 1.0, 1.0)\nresult = unpm(" + c.call + ")\n";
        EXPECT_EQ(peer_differences(c.id, p, {c.params}, peer, document(61, 47)), 0u);
    }
}

}  // namespace
}  // namespace orvane
