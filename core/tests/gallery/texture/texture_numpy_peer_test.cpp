// Speckle and Patchwork written out again in numpy, step by step, and compared bit for
// bit with the routines on seeded random 64 × 64 RGBA fixtures.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "gallery/texture/grain_speckle.h"
#include "gallery/texture/mosaic_tiles.h"
#include "gallery/texture/patchwork.h"
#include "gallery/texture/stained_glass.h"
#include "support/peer_required.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"
#include "support/python_peer.h"

namespace orvane {
namespace {

// Compares four texture routines with Python versions of the same arithmetic, down to the last
// bit. Each test makes seeded pixels, calls the routine, passes the same floats to a script
// through a raw file and compares what comes back. Every script is the shared prelude followed by
// one routine's text, in that order, because the prelude reads the picture and defines the
// helpers. Arguments 1 to 4 are input file, output file, width and height; the routine's own
// settings start at 5, and their order must match on both sides.
constexpr const char* kPython = "/usr/bin/python3";

using test::numpy_present;

// Premultiplied pixels on the 8-bit grid, a tenth of them clear, some half transparent.
std::vector<float> seeded_rgba(uint32_t seed, int32_t w, int32_t h) {
    // The sequence of a seeded mt19937 is fixed by the C++ standard, so a failing case can be
    // repeated from its seed.
    std::mt19937 gen(seed);
    std::vector<float> px;
    for (int32_t i = 0; i < w * h; ++i) {
        const uint32_t pick = gen() % 10;
        // Pick 0 gives a clear pixel, picks 1 to 3 give exactly 128/255, and the other six draw an
        // alpha that may itself be 0.
        const float a = pick == 0 ? 0.f : (pick < 4 ? 128.f / 255.f : float(gen() % 256) / 255.f);
        // Level 200 at alpha 128/255 is stored as about 0.394, and the routines divide by alpha to
        // get the level back. Clear pixels draw their three colours as well, but these become 0.
        for (int c = 0; c < 3; ++c) px.push_back(float(gen() % 256) / 255.f * a);
        px.push_back(a);
    }
    return px;
}

// The peer's output for the pixels, or a failure with its message.
std::vector<float> run_peer(const char* script, const std::vector<float>& in, const std::vector<std::string>& args) {
    test::TempDir dir("orvane-texture-peer");
    {
        // The stream has to be closed before the script starts, or the end of the data could still
        // sit in its buffer.
        std::ofstream f(dir.file("in.raw"), std::ios::binary);
        f.write(reinterpret_cast<const char*>(in.data()), std::streamsize(in.size() * sizeof(float)));
    }
    // With -c Python puts that flag in sys.argv[0], so the input file becomes sys.argv[1] and the
    // first entry of args sys.argv[3].
    std::vector<std::string> argv = {kPython, "-c", script, dir.file("in.raw").string(), dir.file("out.raw").string()};
    argv.insert(argv.end(), args.begin(), args.end());
    const test::ToolRun run = test::run_tool(argv);
    // The function returns a value, so it cannot use ASSERT_. After a failed run without output it
    // returns an empty vector, which expect_same_bits reports as a size mismatch.
    EXPECT_TRUE(run.started && run.exit_code == 0) << run.err;
    std::ifstream f(dir.file("out.raw"), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), {});
    std::vector<float> out(bytes.size() / sizeof(float));
    std::memcpy(out.data(), bytes.data(), out.size() * sizeof(float));
    return out;
}

// Compares bit patterns, so 0.0 and -0.0 count as different and two NaNs with the same bits as
// equal. It stops at the first difference, but an ASSERT_ leaves only this helper: the calling
// test goes on to its next case.
void expect_same_bits(const std::vector<float>& ours, const std::vector<float>& peer, const std::string& what) {
    // Guards the loop, which reads the peer's values by our length.
    ASSERT_EQ(ours.size(), peer.size()) << what;
    for (size_t i = 0; i < ours.size(); ++i)
        ASSERT_EQ(std::memcmp(&ours[i], &peer[i], sizeof(float)), 0)
            << what << " at " << i << ": " << ours[i] << " vs " << peer[i];
}

// round_away is needed because numpy's own rounding sends halves to the even number: 2.5 must give
// 3, not 2. tdiv truncates toward zero as C++ integer division does, where Python's // would turn
// -7 / 2 into -4. replace_value keeps hue and saturation in 8-bit integers and sets a new value:
// (200, 100, 50) with V = 255 has saturation 191 and hue 14, and becomes (255, 127, 63). The mask
// on hue wraps negative results into 0 to 255, and greys skip the hue and take V in all channels.
constexpr const char* kNumpyCommon = R"PY(
import sys, numpy as np
buf = np.fromfile(sys.argv[1], dtype=np.float32).reshape(int(sys.argv[4]), int(sys.argv[3]), 4)
h, w = buf.shape[0], buf.shape[1]
a = buf[:, :, 3]
def round_away(x):
    return np.sign(x) * np.floor(np.abs(x) + 0.5)
def tdiv(p, q):
    return np.sign(p) * (np.abs(p) // q)
def replace_value(rgb, V):
    r, g, b = rgb[..., 0], rgb[..., 1], rgb[..., 2]
    mx = np.maximum(np.maximum(r, g), b); mn = np.minimum(np.minimum(r, g), b)
    d = np.maximum(mx - mn, 1)
    s = (255 * (mx - mn) + mx // 2) // np.maximum(mx, 1)
    hue = np.where(r == mx, tdiv(43 * (g - b), d), np.where(g == mx, tdiv(43 * (b - r), d) + 85, tdiv(43 * (r - g), d) + 170)) & 0xFF
    sec = hue // 43; f = (hue % 43) * 6
    p = ((255 - s) * V) >> 8; q = (V * (65535 - f * s)) >> 16; t = (V * (65535 - (255 - f) * s)) >> 16
    opts = [np.stack(c, -1) for c in ((V, t, p), (q, V, p), (p, V, t), (p, q, V), (t, p, V), (V, p, q))]
    col = np.choose(np.repeat(sec[..., None], 3, -1), opts)
    return np.where((mx == mn)[..., None], np.repeat(V[..., None], 3, -1), col)
)PY";

// Sharpens the largest channel against its four neighbours, then takes the minimum with the pixels
// to the left, above and above left. At intensity 40 the factor k is 3, so a value of 100 among
// neighbours of 90 becomes 40 * 3 + 100 = 220. With a gain the result is stretched around 64,
// which maps to 128: 100 at gain 2.5 gives 218. Taking ceil(x − 0.5) rounds halves down, unlike
// round_away. Border pixels are repeated so that the edges have neighbours.
constexpr const char* kSpeckleInNumpy = R"PY(
I = float(sys.argv[5]); gain = None if sys.argv[6] == 'none' else float(sys.argv[6])
with np.errstate(divide='ignore', invalid='ignore'):
    lv = round_away((buf[:, :, :3] / a[:, :, None]) * np.float32(255))
rgb = np.where(a[:, :, None] > 0, np.clip(lv, 0, 255), 0).astype(np.int64)
V = rgb.max(axis=2).astype(np.float64)
k = I / 20.0 + 1.0
P = np.pad(V, 1, mode='edge')
S = np.clip((4 * V - P[:-2, 1:-1] - P[2:, 1:-1] - P[1:-1, :-2] - P[1:-1, 2:]) * k + V, 0, 255)
Q = np.pad(S, ((1, 0), (1, 0)), mode='edge')
K = np.minimum(np.minimum(Q[1:, 1:], Q[1:, :-1]), np.minimum(Q[:-1, 1:], Q[:-1, :-1]))
if gain is None:
    level = np.floor(K)
else:
    level = np.ceil(np.clip((np.floor(K) - 64.0) * gain + 128.0, 0, 255) - 0.5)
col = replace_value(rgb, level.astype(np.int64))
al = np.maximum(a, 0).astype(np.float32)
out = np.zeros((h, w, 4), dtype=np.float32)
out[:, :, :3] = (col.astype(np.float32) / np.float32(255)) * al[:, :, None]
out[:, :, 3] = al
out.tofile(sys.argv[2])
)PY";

// Cells are size + 5 pixels wide, up to 15 at size 10. Each takes its mean colour, and each pixel
// scales that mean by E = v / l, where l is the mean's largest channel, so hue is kept; l = 0
// gives E = 0 and black stays black. The sums are added in float32, row by row, because another
// order or precision would change the last bits. Noise runs from -3 to 3, as the three 10-bit
// parts add up to between 0 and 3. Relief between knots is interpolated: 2 gives 0.2 + 0.4 / 3,
// about 0.333.
constexpr const char* kPatchworkInNumpy = R"PY(
size, relief = int(sys.argv[5]), float(sys.argv[6])
PROFILES = [
    (5, 209.1, [0.952, 0.952, 0.985, 1.000, 0.985], [-0.099, 0.083, 0.126, -0.003, -0.145]),
    (6, 191.9, [1.000, 0.991, 0.841, 0.991, 1.000, 1.000], [-0.027, -0.479, 0.001, 0.359, 0.027, 0.001]),
    (7, 194.3, [0.994, 0.985, 0.835, 0.984, 0.994, 1.000, 1.000], [-0.046, -0.476, -0.001, 0.349, 0.045, 0.020, -0.020]),
    (8, 198.9, [0.989, 0.980, 0.981, 0.989, 0.996, 1.000, 1.000, 0.995], [-0.044, -0.025, 0.025, 0.044, 0.033, 0.014, -0.013, -0.032]),
    (9, 190.0, [0.919, 0.919, 0.993, 0.997, 1.000, 1.000, 1.000, 0.997, 0.993], [-0.220, 0.220, 0.232, 0.022, 0.010, 0.000, -0.011, -0.022, -0.233]),
    (10, 190.2, [0.993, 0.919, 0.919, 0.993, 0.996, 1.000, 1.000, 1.000, 1.000, 0.996], [-0.233, -0.223, 0.219, 0.233, 0.023, 0.010, -0.001, -0.001, -0.011, -0.022]),
    (11, 190.9, [0.990, 0.917, 0.917, 0.990, 0.994, 0.997, 1.000, 1.000, 1.000, 0.997, 0.994], [-0.232, -0.221, 0.220, 0.233, 0.022, 0.018, 0.008, 0.000, -0.008, -0.018, -0.022]),
    (12, 189.5, [0.996, 0.954, 0.878, 0.954, 0.996, 0.998, 1.000, 1.000, 1.000, 1.000, 1.000, 0.998], [-0.131, -0.355, 0.001, 0.351, 0.132, 0.013, 0.006, 0.001, 0.001, 0.001, -0.005, -0.012]),
    (13, 190.5, [0.994, 0.952, 0.877, 0.953, 0.995, 0.997, 0.998, 1.000, 1.000, 1.000, 1.000, 0.998, 0.996], [-0.132, -0.354, 0.001, 0.350, 0.131, 0.012, 0.011, 0.006, 0.001, 0.001, -0.005, -0.011, -0.013]),
    (14, 193.1, [0.995, 0.993, 0.952, 0.952, 0.993, 0.995, 0.997, 0.998, 1.000, 1.000, 1.000, 1.000, 0.998, 0.997], [-0.012, -0.131, -0.123, 0.127, 0.132, 0.013, 0.012, 0.011, 0.005, 0.001, 0.001, -0.004, -0.009, -0.011]),
    (15, 188.3, [0.971, 0.917, 0.843, 0.917, 0.970, 0.997, 0.999, 1.000, 1.000, 1.000, 1.000, 1.000, 1.000, 0.999, 0.998], [-0.239, -0.384, 0.000, 0.383, 0.240, 0.085, 0.008, 0.004, 0.001, 0.001, 0.001, 0.001, -0.003, -0.008, -0.084]),
]
TONE = [14.0, 34.7, 60.6, 87.0, 112.6, 134.0, 155.5, 174.0, 190.6, 206.0, 218.2, 229.0, 238.0, 244.7, 249.3, 252.2, 253.5]
n, Kc, M, A = PROFILES[min(size, 10)]
M = np.array(M); A = np.array(A)
def noise(cx, cy, seed):
    m = 0xFFFFFFFF
    g = ((cx * 0x9E3779B1) ^ (cy * 0x85EBCA77) ^ seed) & m
    h1 = g ^ (g >> 15); p1 = (h1 * 0x2C1B3C6D) & m; h2 = p1 ^ (p1 >> 12); p2 = (h2 * 0x297A2D39) & m
    h3 = p2 ^ (p2 >> 15)
    return 2.0 * (((h3 & 1023) + ((h3 >> 10) & 1023) + ((p2 >> 20) & 1023)) / 1023.0 - 1.5)
def strength(r):
    pts = [(0, 0), (1, 0.2), (4, 0.6), (8, 1.0), (16, 2.47), (25, 4.2)]
    i = 4 if r >= 16 else 3 if r >= 8 else 2 if r >= 4 else 1 if r >= 1 else 0
    (x0, y0), (x1, y1) = pts[i], pts[i + 1]
    return y0 + (r - x0) * (y1 - y0) / (x1 - x0)
with np.errstate(divide='ignore', invalid='ignore'):
    straight = np.where(a[:, :, None] > 0, (buf[:, :, :3] / a[:, :, None]).astype(np.float32) * np.float32(255), np.float32(0))
cols, rows = -(-w // n), -(-h // n)
out = buf.copy()
R = strength(relief)
for cy in range(rows):
    for cx in range(cols):
        block = straight[cy * n:(cy + 1) * n, cx * n:(cx + 1) * n]
        count = block.shape[0] * block.shape[1]
        # The sums and the square's record are floats.
        sums = [np.float32(0)] * 3
        for y in range(block.shape[0]):
            for x in range(block.shape[1]):
                for c in range(3): sums[c] = np.float32(sums[c] + block[y, x, c])
        mean = [np.float32(s / np.float32(max(count, 1))) for s in sums]
        l = float(max(mean))
        mm = min(max(l * 0.0625, 0.0), 15.999); k = int(mm)
        tone = TONE[k] + (mm - k) * (TONE[k + 1] - TONE[k])
        jit = max(4.6 - 0.027 * max(l - 100.0, 0.0), 0.4)
        target = float(np.float32(min(max(tone + min(tone / 188.3, (255.0 - tone) / 63.6) * (Kc - 188.3) + jit * noise(cx, cy, 0x48180AB7), 0.0), 255.0)))
        S = float(np.float32((0.3175 * l + 4.0) * Kc / 44.6))
        for y in range(cy * n, min((cy + 1) * n, h)):
            for x in range(cx * n, min((cx + 1) * n, w)):
                rx, ry = x - cx * n, y - cy * n
                E = 0.0
                if l > 0:
                    av = A[ry]
                    f = 1.0 + 0.2 * noise(cx, cy, 0x0ACAB8F4 if av > 0 else 0xCD7D6731)
                    v = float(round_away(np.float64(min(max(f * av * S * R + (M[rx] + M[ry] - 1.0) * target, 0.0), 255.0))))
                    E = v / l
                al = buf[y, x, 3]
                for c in range(3):
                    out[y, x, c] = np.float32(min(float(round_away(np.float64(float(mean[c]) * E))) / 255.0, 1.0)) * al
out.tofile(sys.argv[2])
)PY";

// Marks wobbling grout lines in a mask, darkens the value there, then adds the difference between
// the rows below and above. Tile 12 with grout 4 gives n = 4, a pitch of 16 and l = -1; both ends
// of a line are included, so it is 5 pixels thick. Line numbers start at -1 and run past the far
// edge so that lines from outside can reach in. At lighten 5 a value of 200 sinks by 73 to 127. On
// an even area the rows cancel and the value stays. The f32 wrappers keep the rounding after each
// step.
constexpr const char* kMosaicInNumpy = R"PY(
t, g, L = int(sys.argv[5]), int(sys.argv[6]), float(sys.argv[7])
f32 = np.float32
MASK32 = 0xFFFFFFFF
def mix(v):
    v ^= v >> 15; v = (v * 0x2C1B3C6D) & MASK32; v ^= v >> 12; v = (v * 0x297A2D39) & MASK32; v ^= v >> 15
    return v
A = f32(f32(f32(f32(t) * f32(0.016)) + f32(2.2)) * f32(1.15)) * f32(3.4641016)
def node(seed, k):
    v = mix(seed ^ ((k * 0x9E3779B1) & MASK32))
    return f32(f32(f32(v & 0xFFFF) / f32(65535)) - f32(0.5)) * A
def wobble(p, s, seed):
    q = p // s
    here = node(seed, q); d = f32(node(seed, q + 1) - here)
    m = f32(f32(p % s) / f32(s))
    lam = min(max(f32(f32(f32(m - f32(0.5)) / f32(max(abs(d), f32(1)) / f32(s))) + f32(0.5)), f32(0)), f32(1))
    return int(round_away(f32(f32(lam * d) + here)))
n = g + (g + 2) // 8
fp = t + g + (1 if t >= 50 else 0)
s = fp if fp >= 5 else 4
l = int(round_away(-0.5 * n + (1.0 if t < 50 else -2.3)))
mask = np.zeros((h, w), dtype=np.uint8)
for i in range(-1, h // fp + 2):
    seed = ((i * 0x85EBCA77) & MASK32) ^ 0x9030156E
    for x in range(w):
        r = l + i * fp + wobble(x, s, seed)
        for y in range(max(r, 0), min(r + n, h - 1) + 1): mask[y, x] = 1
for i in range(-1, w // fp + 2):
    seed = ((i * 0x85EBCA77) & MASK32) ^ 0x52E2C3AB
    for y in range(h):
        k = l + i * fp + wobble(y, s, seed)
        for x in range(max(k, 0), min(k + n, w - 1) + 1): mask[y, x] = 1
with np.errstate(divide='ignore', invalid='ignore'):
    lv = round_away((buf[:, :, :3] / a[:, :, None]) * np.float32(255))
rgb = np.where(a[:, :, None] > 0, np.clip(lv, 0, 255), 0).astype(np.int64)
V = rgb.max(axis=2).astype(np.float64)
Vp = np.pad(V, 1, mode='edge'); Mp = np.pad(mask, 1, mode='edge')
sink = np.where(Mp == 1, np.ceil((1.0 - Vp * L / 2550.0) * Vp * 6.0 / 10.0), 0.0)
H = np.trunc(Vp - sink).astype(np.int64)
u = H[1:-1, 1:-1] + H[2:, :-2] + H[2:, 1:-1] + H[2:, 2:] - H[:-2, :-2] - H[:-2, 1:-1] - H[:-2, 2:]
col = replace_value(rgb, np.clip(u, 0, 255))
out = np.zeros((h, w, 4), dtype=np.float32)
ok = a > 0
out[:, :, :3] = np.where(ok[:, :, None], (col.astype(np.float32) / np.float32(255)) * a[:, :, None], 0)
out[:, :, 3] = np.where(ok, a, 0)
out.tofile(sys.argv[2])
)PY";

TEST(TexturePeers, MosaicTilesEqualANumpyTranscriptionBitForBit) {
    ORVANE_REQUIRE_PEER(numpy_present());
    const Rect r{0, 0, 64, 64};
    // The std::string is needed because two character pointers cannot be added, and the prelude
    // must come first.
    const std::string script = std::string(kNumpyCommon) + kMosaicInNumpy;
    // The tiles lie below, at and above 50, where the script changes both pitch and line offset.
    // Tile 2 with grout 1 has a pitch of 3, under 5, so its wobble uses a step of 4 instead.
    const std::tuple<int32_t, int32_t, float> cases[] = {{2, 1, 0.f}, {12, 4, 5.f}, {30, 15, 10.f}, {50, 3, 2.f}, {100, 8, 7.f}};
    uint32_t seed = 21;
    for (const auto& [tile, grout, lighten] : cases) {
        // A new seed per case gives each its own pixels, and the fixed start keeps the runs
        // repeatable.
        const std::vector<float> in = seeded_rgba(seed++, 64, 64);
        const std::vector<float> ours = apply_mosaic_tiles(GalleryBuffer{in, r}, r, tile, grout, lighten);
        // The order tile, grout, lighten must match sys.argv[5] to sys.argv[7] in the script.
        const std::vector<float> peer = run_peer(
            script.c_str(), in, {"64", "64", std::to_string(tile), std::to_string(grout), std::to_string(lighten)});
        expect_same_bits(ours, peer, "mosaic tile " + std::to_string(tile));
    }
}

// Places one jittered seed per cell, with every second row moved by half a pitch, and colours each
// pixel from its nearest seed. Cell 6 has a pitch of 14 and a jitter of -4 to 4. Searching two
// rows and two columns each way, the strict < keeps the first seed on a tie. delta is the distance
// to the line midway between two seeds: seeds 14 apart with the pixel 4 from the nearer give (100
// − 16) / 28 = 3. Weight 0 means pure line colour, which the last row gets throughout.
constexpr const char* kStainedGlassInNumpy = R"PY(
import math
cell, border, light = int(sys.argv[5]), int(sys.argv[6]), float(sys.argv[7])
fg = [float(v) for v in sys.argv[8:11]]
f32 = np.float32
MASK32 = 0xFFFFFFFF
def mix(v):
    v ^= v >> 15; v = (v * 0x2C1B3C6D) & MASK32; v ^= v >> 12; v = (v * 0x297A2D39) & MASK32; v ^= v >> 15
    return v
PITCH = [88, 98, 120, 160, 184, 216, 256, 376, 552, 816]
if cell < 41:
    c = 2 * cell + 2; P = int(round_away(4.0 * cell / 3.0)) // 2
else:
    c = PITCH[min(cell, 50) - 41]; P = int(0.32 * c)
W, Hh = w, h
rows = -(-Hh // c); columns = -(-W // c)
M0 = ((Hh - c * (rows - 1)) >> 1) - 1
X0 = ((W - c * (columns - 1)) >> 1) - 1
def seed_colour(x, y):
    bx = min(max(x, 0), W - 1); by = min(max(y, 0), Hh - 1)
    al = buf[by, bx, 3]
    if not (al > 0): return [f32(0), f32(0), f32(0)]
    return [f32(round_away(f32(f32(buf[by, bx, ch] / al) * f32(255)))) for ch in range(3)]
grid = []
span = 2 * P + 1
for j in range(rows):
    start = X0 + c // 2 if j % 2 == 0 else X0
    seeds = []
    k = 0
    while start + k * c < W:
        v = ((j * 0x85EBCA77) & MASK32) ^ ((k * 0x9E3779B1) & MASK32)
        h1 = mix(v ^ 0xC2B2AE3D); h2 = mix(v ^ 0x85655C7A)
        x = (h1 % span) + start + k * c - P
        y = j * c + M0 - P + (h2 % span)
        seeds.append((x, y, seed_colour(x, y)))
        k += 1
    grid.append((start, seeds))
if all(len(s) == 0 for _, s in grid):
    x = 0 if ((W - c * (columns - 1)) >> 1) < 1 else min(X0, W - 1)
    y = 0 if ((Hh - c * (rows - 1)) >> 1) < 1 else min(M0, Hh - 1)
    grid[0][1].append((x, y, seed_colour(x, y)))
WIDTH = [0.53, 0.815, 1.085, 1.32, 1.6, 1.85]
if border <= 6: hw = f32(WIDTH[max(border, 1) - 1])
elif border <= 16: hw = f32(f32(border) / f32(2)) - f32(1.217 if border % 2 == 1 else 1.15)
else: hw = f32(border) - f32(9.72)
cap = f32(0.51 if border <= 1 else 0.83 if border == 2 else 1.0)
FRAME = [[0.319, 0.075, 0.0], [0.606, 0.2, 0.0], [1.0, 0.344, 0.0], [1.0, 0.506, 0.0], [1.0, 0.6625, 0.075]]
def frame(d):
    if border <= 5: return f32(FRAME[max(border, 1) - 1][d]) if d <= 2 else f32(0)
    q = border - 10 if border >= 17 else (border // 2 - 1 if border % 2 == 0 else (border - 3) // 2)
    part = f32(0.2) if (border % 2 == 0 and border < 17) else f32(0.506)
    return f32(1) if d < q else (part if d == q else f32(0))
line = [f32(f32(v) * f32(255)) for v in fg]
out = buf.copy()
for y in range(Hh):
    for x in range(W):
        cands = []
        N = min(max((y + c // 2 - M0) // c, 0), rows - 1)
        for r in range(max(N - 2, 0), min(N + 2, rows - 1) + 1):
            start, seeds = grid[r]
            if not seeds: continue
            k0 = min(max((x + c // 2 - start) // c, 0), len(seeds) - 1)
            for k in range(max(k0 - 2, 0), min(k0 + 2, len(seeds) - 1) + 1):
                sx, sy, col = seeds[k]
                cands.append((sx, sy, col, (sx - x) ** 2 + (sy - y) ** 2))
        if not cands: continue
        near = cands[0]
        for cd in cands:
            if cd[3] < near[3]: near = cd
        wt = f32(1)
        for cd in cands:
            if cd[0] == near[0] and cd[1] == near[1]: continue
            e = f32((cd[0] - near[0]) ** 2 + (cd[1] - near[1]) ** 2)
            if not (e > 0): continue
            delta = f32(f32(cd[3] - near[3]) / f32(f32(2) * np.sqrt(e)))
            wt = f32(wt * f32(f32(1) - min(cap, max(f32(0), f32(f32(f32(hw - delta) * f32(0.8)) + f32(0.5))))))
        fr = f32(f32(f32(f32(1) - frame(x)) * f32(f32(1) - frame(y))) * f32(f32(1) - frame(W - 1 - x)))
        fr = f32(fr * f32(f32(1) - frame(Hh - 1 - y)))
        wt = f32(wt * fr)
        if y == Hh - 1: wt = f32(0)
        lam = f32(0)
        if light > 0:
            dx = f32(abs(f32(x) - f32(f32(W) / f32(2)))); dy = f32(abs(f32(y) - f32(f32(Hh) / f32(2))))
            radius = f32(f32(min(W, Hh)) / f32(2))
            inner = f32(f32(f32(f32(0.5) * min(dx, dy)) + max(dx, dy)) / radius)
            lam = f32(f32(f32(light) * f32(25.5)) * max(f32(0), f32(f32(1) - inner)))
        mixed = []
        for ch in range(3):
            k = min(f32(np.floor(f32(near[2][ch] + lam))), f32(255))
            mixed.append(f32(line[ch] + f32(wt * f32(k - line[ch]))))
        peak = max(mixed)
        st = f32(min(max(f32(f32(f32(1.25) * peak) - f32(32)), f32(0)), f32(255)) / peak) if peak > 0 else f32(0)
        al = buf[y, x, 3]
        for ch in range(3):
            out[y, x, ch] = f32(f32(np.floor(f32(f32(mixed[ch] * st) + f32(0.499)))) / f32(255)) * al
out.tofile(sys.argv[2])
)PY";

TEST(TexturePeers, StainedGlassEqualsANumpyTranscriptionBitForBit) {
    ORVANE_REQUIRE_PEER(numpy_present());
    const Rect r{0, 0, 64, 64};
    const std::string script = std::string(kNumpyCommon) + kStainedGlassInNumpy;
    // The borders take in all three width formulas: 1, 2, 3 and 5 use the table, 8 gives 4 − 1.15
    // = 2.85 and 17 gives 17 − 9.72 = 7.28. Cell 45 has a pitch of 184, so its first row would
    // start at 123, beyond the picture; no seed is placed and the script falls back to a single
    // one at (31, 31).
    const std::tuple<int32_t, int32_t, float> cases[] = {{2, 1, 0.f}, {6, 3, 4.f}, {10, 2, 10.f}, {15, 8, 0.f},
                                                         {25, 17, 6.f}, {45, 5, 2.f}};
    // These three values are repeated as text in the arguments below, so both places must change
    // together.
    const Rgb fg{0.1f, 0.5f, 0.9f};
    uint32_t seed = 31;
    for (const auto& [cell, border, light] : cases) {
        const std::vector<float> in = seeded_rgba(seed++, 64, 64);
        const std::vector<float> ours = apply_stained_glass(GalleryBuffer{in, r}, r, cell, border, light, fg);
        // Whole-number lights pass through the six decimals of std::to_string unchanged.
        const std::vector<float> peer = run_peer(script.c_str(), in,
                                                 {"64", "64", std::to_string(cell), std::to_string(border),
                                                  std::to_string(light), "0.1", "0.5", "0.9"});
        expect_same_bits(ours, peer, "stained glass cell " + std::to_string(cell) + " border " + std::to_string(border));
    }
}

TEST(TexturePeers, SpeckleEqualsANumpyTranscriptionBitForBit) {
    ORVANE_REQUIRE_PEER(numpy_present());
    const Rect r{0, 0, 64, 64};
    const std::string script = std::string(kNumpyCommon) + kSpeckleInNumpy;
    // Intensity 0 still sharpens, since its factor k is 1, while 100 gives 6. The cases cover both
    // ways to the final level: without a gain it is only floored, with one it is stretched and
    // clipped to 0 to 255.
    const struct {
        uint32_t seed;
        double intensity;
        // An empty gain reaches the script as the word none, which it tests for before converting
        // to a number.
        std::optional<double> gain;
    } cases[] = {{1, 0.0, std::nullopt}, {2, 40.0, std::nullopt}, {3, 100.0, 2.5}, {4, 65.0, 0.8}};
    for (const auto& c : cases) {
        const std::vector<float> in = seeded_rgba(c.seed, 64, 64);
        // Takes no separate work rectangle, unlike the other three routines, so the whole buffer
        // is compared.
        const std::vector<float> ours = apply_grain_speckle(GalleryBuffer{in, r}, c.intensity, c.gain);
        const std::vector<float> peer = run_peer(script.c_str(), in,
                                                 {"64", "64", std::to_string(c.intensity),
                                                  c.gain ? std::to_string(*c.gain) : std::string("none")});
        expect_same_bits(ours, peer, "speckle seed " + std::to_string(c.seed));
    }
}

TEST(TexturePeers, PatchworkEqualsANumpyTranscriptionBitForBit) {
    ORVANE_REQUIRE_PEER(numpy_present());
    const Rect r{0, 0, 64, 64};
    const std::string script = std::string(kNumpyCommon) + kPatchworkInNumpy;
    // Reliefs 0, 8, 16 and 25 sit on knots of the strength curve and 2 lies between two. The sizes
    // give cells of 5, 8, 12, 15 and 10 pixels. Only 8 divides 64 evenly; the others leave a last
    // row and column of cells 4 pixels wide, so means over cut cells are compared as well.
    const std::pair<uint32_t, float> cases[] = {{0, 0.f}, {3, 8.f}, {7, 16.f}, {10, 25.f}, {5, 2.f}};
    uint32_t seed = 11;
    for (const auto& [size, relief] : cases) {
        const std::vector<float> in = seeded_rgba(seed++, 64, 64);
        // The work rectangle equals the buffer, so the cell grid starts at pixel (0, 0) on both
        // sides; the script has no notion of an offset.
        const std::vector<float> ours = apply_patchwork(GalleryBuffer{in, r}, r, size, relief);
        const std::vector<float> peer =
            run_peer(script.c_str(), in, {"64", "64", std::to_string(size), std::to_string(relief)});
        // Sizes do not repeat among the cases, so the size alone identifies the one that failed.
        expect_same_bits(ours, peer, "patchwork size " + std::to_string(size));
    }
}

}  // namespace
}  // namespace orvane
