// Palette Knife and Cutout against numpy transcriptions of their definitions, bit for bit,
// on seeded random 64 × 64 RGBA buffers with clear, half-transparent and opaque pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "gallery/artistic/cutout.h"
#include "gallery/artistic/palette_knife.h"
#include "support/peer_required.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"
#include "support/python_peer.h"

namespace orvane {
namespace {

// The scripts run in this interpreter as -c programs; apart from numpy they import standard
// modules.
constexpr const char* kPython = "/usr/bin/python3";

using test::numpy_present;

// Premultiplied floats of random 8-bit colours; a sixth of the pixels clear, a third
// half-transparent. Patches of repeated colour give the mode and region steps work.
std::vector<float> random_buffer(int32_t w, int32_t h, uint32_t seed) {
    // One running generator serves the whole buffer, and how many numbers a pixel draws depends on
    // its branches. Adding or removing a draw therefore changes the pixels after it as well.
    std::mt19937 rng(seed);
    std::vector<float> px(size_t(w) * size_t(h) * 4);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // The patch generator is seeded afresh from the block indices, so all pixels in a
            // block 7 wide and 5 high would draw the same colour from it: columns 0 to 6 of rows 0
            // to 4 share one seed, and column 7 starts another.
            std::mt19937 patch(seed ^ uint32_t((y / 5) * 977 + (x / 7) * 131));
            // About a third of the pixels take their colour from the running generator instead,
            // which scatters odd pixels through the uniform patches.
            std::mt19937& pick = rng() % 3 == 0 ? rng : patch;
            const uint32_t r = pick() % 256, g = pick() % 256, b = pick() % 256;
            // The kind comes from the running generator even when the colour comes from the patch,
            // so alpha varies inside a patch of one colour.
            const uint32_t kind = rng() % 6;
            // Kind 0 is clear, 1 and 2 draw an alpha from 1/255 to 254/255, and 3 to 5 are opaque.
            // The partial range leaves out both ends, so the three classes do not overlap.
            const float a = kind == 0 ? 0.f : (kind < 3 ? float(1 + rng() % 254) / 255.f : 1.f);
            float* p = px.data() + 4 * (size_t(y) * size_t(w) + size_t(x));
            p[0] = float(r) / 255.f * a;
            p[1] = float(g) / 255.f * a;
            p[2] = float(b) / 255.f * a;
            p[3] = a;
        }
    return px;
}

// Shared first part of both scripts: argv 1 and 2 are the input and output files, 3 and 4 the
// size, and settings start at 5. Clear pixels divide 0 by 0 here, so each script masks its levels
// with opaque. The np.float32 constants hold the arithmetic to single precision, which a bit
// comparison needs. tdiv truncates towards zero, where numpy's // floors. hsv_value is integer and
// lossy: (100, 99, 0) at value 100 has saturation 255 and hue 42, and comes back as (100, 98, 0).
constexpr const char* kCommon = R"PY(
import sys, numpy as np
w, h = int(sys.argv[3]), int(sys.argv[4])
buf = np.fromfile(sys.argv[1], dtype=np.float32).reshape(h, w, 4)
a = buf[:, :, 3]
def round_away(x):
    r = np.floor(x)
    return r + (x - r >= 0.5)
with np.errstate(divide='ignore', invalid='ignore'):
    levels255 = round_away((buf[:, :, :3] / a[:, :, None]) * np.float32(255)).astype(np.float32)
opaque = (a > 0)[:, :, None]
def hsv_value(rgb, V):
    r, g, b = rgb[..., 0], rgb[..., 1], rgb[..., 2]
    V = np.minimum(V, 255)
    mx = np.maximum(np.maximum(r, g), b); mn = np.minimum(np.minimum(r, g), b)
    d = np.maximum(mx - mn, 1)
    s = (255 * (mx - mn) + mx // 2) // np.maximum(mx, 1)
    def tdiv(p, q): return np.sign(p) * (np.abs(p) // q)
    hue = np.where(r == mx, tdiv(43 * (g - b), d), np.where(g == mx, tdiv(43 * (b - r), d) + 85, tdiv(43 * (r - g), d) + 170)) & 0xFF
    sec = hue // 43; f = (hue % 43) * 6
    p = ((255 - s) * V) >> 8; q = (V * (65535 - f * s)) >> 16; t = (V * (65535 - (255 - f) * s)) >> 16
    out = np.zeros(rgb.shape, dtype=np.int64)
    for k, c in enumerate(((V, t, p), (q, V, p), (p, V, t), (p, q, V), (t, p, V), (V, p, q))):
        sel = sec == k if k < 5 else sec >= 5
        for ch in range(3): out[..., ch] = np.where(sel, c[ch], out[..., ch])
    grey = mx == mn
    for ch in range(3): out[..., ch] = np.where(grey, V, out[..., ch])
    return out
def write(rgb_int):
    out = buf.copy()
    out[:, :, :3] = (rgb_int.astype(np.float32) / np.float32(255)) * a[:, :, None]
    np.ascontiguousarray(out).tofile(sys.argv[2])
)PY";

// Palette Knife as its definition reads: value = largest channel; p mode passes over the
// clamped S × S window (smallest value wins ties); the window's integer mean colour; that
// colour at the mode's value; the optional cross softening.
constexpr const char* kPaletteKnife = R"PY(
S, D, soft = int(sys.argv[5]), int(sys.argv[6]), int(sys.argv[7])
rgb = np.where(opaque, np.clip(levels255, 0, 255), 0).astype(np.int64)
value = rgb.max(axis=2)
hS = S // 2
rows = np.clip(np.arange(h)[:, None] + np.arange(S)[None, :] - hS, 0, h - 1)
cols = np.clip(np.arange(w)[:, None] + np.arange(S)[None, :] - hS, 0, w - 1)
def windows(plane):
    return plane[rows[:, None, :, None], cols[None, :, None, :]].reshape(h, w, S * S)
for _ in range(4 - min(D, 3) if D > 0 else 3):
    win = windows(value)
    mode = np.zeros((h, w), dtype=np.int64)
    for y in range(h):
        for x in range(w):
            mode[y, x] = np.argmax(np.bincount(win[y, x], minlength=256))
    value = mode
mean = np.stack([windows(rgb[:, :, c]).sum(axis=2) // (S * S) for c in range(3)], axis=2)
paint = hsv_value(mean, value)
if soft > 0:
    yu = np.clip(np.arange(h) - 1, 0, h - 1); yd = np.clip(np.arange(h) + 1, 0, h - 1)
    xl = np.clip(np.arange(w) - 1, 0, w - 1); xr = np.clip(np.arange(w) + 1, 0, w - 1)
    P = paint
    paint = (P[:, xl] + P[:, xr] + P[yu, :] + (11 - soft) * P + P[yd, :]) // (15 - soft)
write(paint)
)PY";

// Cutout as its definition reads, step by step with plain loops.
constexpr const char* kCutout = R"PY(
import heapq
L, simplicity = int(sys.argv[5]), int(sys.argv[6])
C = np.where(opaque, levels255, np.float32(0)).astype(np.float32)
step = int(np.floor(256.0 / L + 0.5))
ssum = (C[:, :, 0] + C[:, :, 1]) + C[:, :, 2]
s = np.where(ssum > 0, np.trunc(ssum), 0).astype(np.int64)
Q = np.minimum(((s + 2) // 3) // step, L - 1)
B = np.zeros((h, w), dtype=np.int64)
for y in range(h - 1):
    for x in range(w):
        if x > 0 and Q[y + 1, x - 1] == Q[y + 1, x]: B[y, x] = min(Q[y + 1, x - 1], Q[y, x])
        elif x + 1 < w and Q[y + 1, x + 1] == Q[y + 1, x]: B[y, x] = min(Q[y + 1, x + 1], Q[y, x])
        else: B[y, x] = Q[y, x]
V = B.copy(); V[h - 1, :] = 255
lab = -np.ones((h, w), dtype=np.int64); n = 0
for sy in range(h):
    for sx in range(w):
        if lab[sy, sx] >= 0: continue
        v = V[sy, sx]; lab[sy, sx] = n; stack = [(sx, sy)]
        while stack:
            x, y = stack.pop()
            cand = [(x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)]
            for dx, dy in ((-1, -1), (1, -1), (-1, 1), (1, 1)):
                nx, ny = x + dx, y + dy
                if 0 <= nx < w and 0 <= ny < h and not (V[y, nx] == V[ny, x] and v < V[y, nx]): cand.append((nx, ny))
            for nx, ny in cand:
                if 0 <= nx < w and 0 <= ny < h and lab[ny, nx] < 0 and V[ny, nx] == v:
                    lab[ny, nx] = n; stack.append((nx, ny))
        n += 1
area = [0.0] * n; nb = [dict() for _ in range(n)]; lv = [0] * n
for y in range(h):
    for x in range(w):
        l = lab[y, x]; area[l] += 1; lv[l] = V[y, x]
        for qx, qy in ((x + 1, y), (x, y + 1)):
            if qx < w and qy < h and lab[qy, qx] != l:
                m = lab[qy, qx]; nb[l][m] = nb[l].get(m, 0) + 1; nb[m][l] = nb[m].get(l, 0) + 1
parent = list(range(n))
def root(a):
    while parent[a] != a:
        parent[a] = parent[parent[a]]; a = parent[a]
    return a
if n > 1:
    T = (2.0 ** (min(simplicity, 8) - 1) + 0.5) ** 2 if simplicity >= 4 else 30.25
    heap = [(int(area[l]), l) for l in range(n)]; heapq.heapify(heap)
    while heap:
        e, a0 = heapq.heappop(heap)
        if area[a0] > T or parent[a0] != a0: continue
        if e != int(area[a0]): heapq.heappush(heap, (int(area[a0]), a0)); continue
        taken = nb[a0]; nb[a0] = {}
        roots = {}
        for k, c in taken.items():
            r = root(k)
            if r != a0: roots[r] = roots.get(r, 0) + c
        if not roots: continue
        t = max(roots.items(), key=lambda kv: (kv[1], kv[0]))[0]
        parent[a0] = t; area[t] += area[a0]
        for r, c in roots.items():
            if r == t: continue
            nb[t][r] = nb[t].get(r, 0) + c; nb[r][t] = nb[r].get(t, 0) + c
        nb[t].pop(a0, None)
        heapq.heappush(heap, (int(area[t]), t))
if h >= 2:
    c = root(lab[h - 1, 0])
    for x in range(w):
        if B[h - 2, x] == 0:
            r = root(lab[h - 2, x])
            if r != c and lv[r] == 0: parent[r] = c
reg = np.array([[root(lab[y, x]) for x in range(w)] for y in range(h)])
cnt = np.bincount(reg.ravel(), minlength=n)
sums = np.zeros((n, 3)); wt = np.zeros(n)
for y in range(h):
    for x in range(w):
        ra = reg[y, x]; sums[ra] += C[y, x].astype(np.float64); wt[ra] += 1
        for qx, qy in ((x + 1, y), (x, y + 1)):
            if qx < w and qy < h and reg[qy, qx] != ra:
                rb = reg[qy, qx]
                if 2 * cnt[ra] < cnt[rb] and B[y, x] < B[qy, qx]: sums[ra] += 0.5 * C[qy, qx].astype(np.float64); wt[ra] += 0.5
                if 2 * cnt[rb] < cnt[ra] and B[qy, qx] < B[y, x]: sums[rb] += 0.5 * C[y, x].astype(np.float64); wt[rb] += 0.5
out = buf.copy()
for ch in range(3):
    plane = (sums[reg, ch] / np.maximum(wt[reg], 1.0)).astype(np.float32)
    l = np.concatenate([plane[:, :1], plane[:, :-1]], axis=1); r = np.concatenate([plane[:, 1:], plane[:, -1:]], axis=1)
    plane = (np.float32(4) * plane + l + r) / np.float32(6)
    u = np.concatenate([plane[:1], plane[:-1]], axis=0); d = np.concatenate([plane[1:], plane[-1:]], axis=0)
    plane = (np.float32(4) * plane + u + d) / np.float32(6)
    out[:, :, ch] = (np.floor(plane + np.float32(0.5)) / np.float32(255)) * a
np.ascontiguousarray(out).tofile(sys.argv[2])
)PY";

// Passes the input to a script through raw float files and compares its output with ours. The
// ASSERT macros need a void function and return from this one alone, so after a mismatch the
// caller's loop still goes on to its next case.
void expect_equal_to_numpy(const std::string& script, const std::vector<float>& in, const std::vector<float>& ours,
                           int32_t w, int32_t h, const std::vector<std::string>& settings, const std::string& what) {
    test::TempDir dir("orvane-artistic-peer");
    {
        // The inner scope closes the stream and so flushes the file before Python opens it.
        std::ofstream f(dir.file("in.raw"), std::ios::binary);
        f.write(reinterpret_cast<const char*>(in.data()), std::streamsize(in.size() * sizeof(float)));
    }
    // With -c, Python's argv[0] is "-c" and the paths follow as argv[1] and argv[2]. This order,
    // with the settings appended last, has to match the indices the scripts read.
    std::vector<std::string> args = {kPython, "-c", script, dir.file("in.raw").string(), dir.file("out.raw").string(),
                                     std::to_string(w), std::to_string(h)};
    args.insert(args.end(), settings.begin(), settings.end());
    const test::ToolRun run = test::run_tool(args);
    ASSERT_TRUE(run.started && run.exit_code == 0) << run.err;
    std::ifstream f(dir.file("out.raw"), std::ios::binary);
    // Stream buffer iterators deliver raw bytes without skipping white space; the empty braces are
    // the end iterator.
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), {});
    // The size is checked before the copy, because memcpy below writes bytes.size() bytes into a
    // vector sized from ours. A 64 × 64 buffer has 64 × 64 × 4 × 4 = 65536 bytes.
    ASSERT_EQ(bytes.size(), ours.size() * sizeof(float));
    std::vector<float> peer(ours.size());
    std::memcpy(peer.data(), bytes.data(), bytes.size());
    // memcmp is stricter than ==, as it tells 0 from −0. The message turns the index into a
    // row-major pixel: i = 4103 is pixel 1025, channel 3, which at width 64 is x = 1, y = 16.
    for (size_t i = 0; i < ours.size(); ++i)
        ASSERT_EQ(std::memcmp(&ours[i], &peer[i], sizeof(float)), 0)
            << what << " at pixel " << i / 4 << " channel " << i % 4 << ": " << ours[i] << " vs " << peer[i];
}

TEST(PaletteKnife, EqualsANumpyTranscriptionBitForBit) {
    ORVANE_REQUIRE_PEER(numpy_present());
    const int32_t w = 64, h = 64;
    const std::vector<float> in = random_buffer(w, h, 36);
    // The cases differ in passes, window parity and softening. Detail 3 runs one mode pass, detail
    // 1 three and detail 2 two. Size 4 is even, so its window reaches two pixels back and one
    // forward. Softness 0 skips the cross, 3 weights the centre 8 of 12 and 10 weights it 1 of 5.
    const struct {
        uint32_t size, detail, softness;
    } cases[] = {{25, 3, 0}, {7, 1, 3}, {4, 2, 10}};
    for (const auto& c : cases) {
        // The rectangle starts at (5, −9) while the script is told only the size, so equality also
        // shows that the result does not depend on the buffer's position.
        const std::vector<float> ours = apply_palette_knife(GalleryBuffer{in, {5, -9, w, h}}, c.size, c.detail, c.softness);
        expect_equal_to_numpy(std::string(kCommon) + kPaletteKnife, in, ours, w, h,
                              {std::to_string(c.size), std::to_string(c.detail), std::to_string(c.softness)},
                              "size " + std::to_string(c.size));
    }
}

// The script sets the tie rules that apply_cutout has to reproduce. The heap yields the smallest
// area first and, for equal areas, the smaller label. An entry whose area has grown since it was
// pushed goes back with the current one. A region joins the neighbour with the longest common
// border and, on a tie, the one with the larger label. The bottom row gets the value 255, above
// any tone level, so it starts as a region of its own.
TEST(Cutout, EqualsANumpyTranscriptionBitForBit) {
    ORVANE_REQUIRE_PEER(numpy_present());
    const int32_t w = 64, h = 64;
    const std::vector<float> in = random_buffer(w, h, 361);
    // Four levels have a tone step of 64 and simplicity 4 merges areas up to 8.5² = 72.25. Two
    // levels split at 128, with the fixed limit of 30.25. Simplicity 7 allows 64.5² = 4160.25,
    // more than the 4096 pixels of the buffer, so there the area limit does not stop any merge.
    const struct {
        uint32_t levels;
        int32_t simplicity;
    } cases[] = {{4, 4}, {2, 0}, {8, 7}};
    for (const auto& c : cases) {
        const std::vector<float> ours = apply_cutout(GalleryBuffer{in, {0, 0, w, h}}, c.levels, c.simplicity);
        // The common part has to come first, since the script after it uses its names, such as
        // opaque, buf and a.
        expect_equal_to_numpy(std::string(kCommon) + kCutout, in, ours, w, h,
                              {std::to_string(c.levels), std::to_string(c.simplicity)},
                              "levels " + std::to_string(c.levels));
    }
}

}  // namespace
}  // namespace orvane
