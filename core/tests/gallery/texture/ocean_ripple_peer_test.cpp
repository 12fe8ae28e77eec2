// Ocean Ripple through the operation table against numpy written from its displacement
// formula: the padded buffer, the noise field, the two Gaussian passes, the gradients and
// their scale, the quantile shape and the ramp, and the sources held inside the target.
// An opaque noise picture goes through the driver unchanged in its bytes, so the peer's
// gathered pixels must match ours bit for bit; under a selection the target stays the
// canvas, the selected pixels take the same sources and the others keep their bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "gallery/gallery_test_setup.h"
#include "gallery/texture/texture_test_fixtures.h"
#include "ops/apply_op.h"
#include "support/peer_required.h"
#include "support/python_peer.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"

namespace orvane {
namespace {

// Recomputes the ripple filter in a Python process for five size and magnitude pairs and compares
// the two results pixel by pixel as raw bytes. One seeded picture feeds both sides: the filter
// takes it as tiles, the script as a headerless file of floats. The script's output is kept and
// used again as the reference for a second run under a selection, so Python starts once per case.
// Every array here has the same layout, row after row of four floats per pixel, so pixel (x, y)
// starts at 4 * (y * kWidth + x).
constexpr int32_t kWidth = 96, kHeight = 80;

// Arguments are input file, output file, width, height, size, magnitude. At size 9 and magnitude
// 9, k is 4.61 and e about 2.12, so the margin M is 12 + ceil(12.27) = 25. Coordinates are taken
// modulo 2**32 so that negative ones in the margin hash like unsigned integers; where a product
// wraps in int64, the mask still keeps the correct low 32 bits. A zero gradient does not mean zero
// shift: shape(0) is about -0.233. The additions in the blur run in a fixed order, since float
// sums depend on it.
constexpr const char* kOceanRippleInNumpy = R"PY(
import sys, math, numpy as np
W, H = int(sys.argv[3]), int(sys.argv[4])
def half_away(v):
    f = math.floor(abs(v))
    return math.copysign(f + (1 if abs(v) - f >= 0.5 else 0), v)
s, m = half_away(float(sys.argv[5])), half_away(float(sys.argv[6]))
s, m = min(max(s, 1.0), 15.0), min(max(m, 0.0), 20.0)
pic = np.fromfile(sys.argv[1], dtype=np.float32).reshape(H, W, 4)
MAG = [(0, 0, 0), (1, 0.75, -0.06), (2, 1.09, 0.14), (3, 1.51, 0.36), (5, 2.36, 0.79), (7, 3.07, 1.25),
       (10, 5.38, 2.56), (12, 7.67, 4.18), (14, 10.82, 6.0), (16, 17.06, 9.63), (18, 23.11, 13.23), (20, 30.95, 17.79)]
SIZE = [(1, 0.75, 1.8), (3, 0.87, 1.52), (5, 1.0, 1.35), (9, 1.0, 1.0), (12, 0.92, 0.75), (15, 0.81, 0.7)]
SLOPE = [(1, 1.29), (3, 1.3), (5, 1.29), (9, 1.0), (12, 0.79), (15, 0.55)]
QV = [-1.778, -1.414, -1.19, -1.025, -0.894, -0.793, -0.672, -0.611, -0.509, -0.366, -0.233, -0.037,
      0.171, 0.393, 0.629, 0.851, 1.041, 1.239, 1.44, 1.741, 2.177]
QP = [0.005, 0.05, 0.10, 0.15, 0.20, 0.25, 0.30, 0.35, 0.40, 0.45, 0.50, 0.55, 0.60, 0.65, 0.70, 0.75,
      0.80, 0.85, 0.90, 0.95, 0.995]
def response(table, x):
    x = min(max(x, table[0][0]), table[-1][0])
    i = max(next(i for i, r in enumerate(table) if r[0] >= x), 1)
    a, b = table[i - 1], table[i]
    t = (x - a[0]) / (b[0] - a[0])
    return [a[j] + (b[j] - a[j]) * t for j in range(1, len(a))]
pm, pm2 = response(MAG, m)
ps, ps2 = response(SIZE, s)
k = ps * pm
e = ps2 * pm2 * ps
ramp = response(SLOPE, min(max(s, 1.0), 15.0))[0] * pm * response(SIZE, 9.0)[0] * 0.00485
M = 12 + math.ceil(2.2 * k + e)
# The driver's buffer: the canvas grown by the margin, its edges repeated.
bw, bh = W + 2 * M, H + 2 * M
X = (np.arange(bw, dtype=np.int64) - M) % 2**32
Y = (np.arange(bh, dtype=np.int64) - M) % 2**32
mask = 0xFFFFFFFF
v = ((Y[:, None] * 0xD8163841) & mask) ^ ((X[None, :] * 0x8DA6B343) & mask) ^ 0x1F3EA83B
v = v ^ (v >> 13)
v = (v * 0x5BD1E995) & mask
N = ((v >> 15) ^ (v & 0xFFFFFF)).astype(np.float64) / 2.0**24 - 0.5
sigma = s / 10 + 2
r = math.ceil(3 * sigma)
w = [math.exp(-(i * i) / (2 * sigma * sigma)) for i in range(-r, r + 1)]
sw = 0.0
for t in w:
    sw += t
def blur(F, axis):
    n = F.shape[axis]
    acc = np.zeros_like(F)
    for j, i in enumerate(range(-r, r + 1)):
        acc = acc + w[j] * np.take(F, np.clip(np.arange(n) + i, 0, n - 1), axis=axis)
    return acc / sw
N = blur(blur(N, 1), 0)
cx, cy = np.arange(bw), np.arange(bh)
gx = N[:, np.clip(cx + 1, 0, bw - 1)] - N[:, np.clip(cx - 1, 0, bw - 1)]
gy = N[np.clip(cy + 1, 0, bh - 1), :] - N[np.clip(cy - 1, 0, bh - 1), :]
total = np.cumsum((gx * gx + gy * gy).ravel())[-1]
rho = max(math.sqrt(total / (2.0 * bw * bh)), 1e-12)
def shape(z):
    t = z / math.sqrt(2.0)
    q = 1 / (1 + 0.3275911 * abs(t))
    erf = 1 - (((((1.061405429 * q - 1.453152027) * q + 1.421413741) * q - 0.284496736) * q + 0.254829592) * q) * math.exp(-(t * t))
    if t < 0:
        erf = -erf
    P = 0.5 * (1 + erf)
    if P <= QP[0]:
        return QV[0]
    for i in range(1, len(QP)):
        if P <= QP[i]:
            f = min(max((P - QP[i - 1]) / (QP[i] - QP[i - 1]), 0.0), 1.0)
            return QV[i - 1] + (QV[i] - QV[i - 1]) * f
    return QV[-1]
out = np.empty_like(pic)
for y in range(H):
    for x in range(W):
        dx = int(half_away(shape(gx[y + M, x + M] / rho) * k + ramp * (256 - x) - 0.75))
        dy = int(half_away(shape(gy[y + M, x + M] / rho) * k + ramp * (256 - y) - 0.75))
        out[y, x] = pic[min(max(y + dy, 0), H - 1), min(max(x + dx, 0), W - 1)]
out.tofile(sys.argv[2])
)PY";

// An opaque picture of 8-bit noise: premultiplying by 1 keeps its bytes.
TileMap opaque_noise(uint32_t seed) {
    // The three draws per pixel stand inside braces, which C++ evaluates left to right, so red,
    // green and blue come from the generator in a fixed order and the seed alone decides the
    // picture.
    std::mt19937 gen(seed);
    TileMap map;
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
            map.write_pixel(x, y, Rgba{float(gen() % 256) / 255.f, float(gen() % 256) / 255.f,
                                       float(gen() % 256) / 255.f, 1.f});
    return map;
}

std::vector<float> peer_ripple(const std::vector<float>& in, float size, float magnitude) {
    // A failed run is recorded here but does not stop the function. If the script wrote no output,
    // the result is an empty vector, so the caller has to compare sizes before it indexes the
    // result.
    test::TempDir dir("orvane-ocean-ripple-peer");
    {
        // The inner scope closes the stream, which flushes it to disk before the script opens the
        // file.
        std::ofstream f(dir.file("in.raw"), std::ios::binary);
        f.write(reinterpret_cast<const char*>(in.data()), std::streamsize(in.size() * sizeof(float)));
    }
    // std::to_string writes six decimals, so 6.5 arrives as 6.500000; the settings used in the
    // test survive this without loss.
    const test::ToolRun run = test::run_tool({test::kSystemPython, "-c", kOceanRippleInNumpy, dir.file("in.raw").string(),
                                              dir.file("out.raw").string(), std::to_string(kWidth),
                                              std::to_string(kHeight), std::to_string(size), std::to_string(magnitude)});
    // ASSERT_ macros can only be used in functions that return void, so this one has to be an
    // EXPECT_.
    EXPECT_TRUE(run.started && run.exit_code == 0) << run.err;
    std::ifstream f(dir.file("out.raw"), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), {});
    // The division drops a trailing partial float, which keeps the copy below within both buffers.
    std::vector<float> out(bytes.size() / sizeof(float));
    std::memcpy(out.data(), bytes.data(), out.size() * sizeof(float));
    return out;
}

// The pairs used below include both ends of the ranges the script clamps to, 1 and 0 as well as 15
// and 20. The pair 6.5 and 12.5 tests the rounding of the settings themselves: the script works
// with 7 and 13.
struct RippleCase {
    float size, magnitude;
};

TEST(OceanRipplePeer, ThroughTheTableItMovesThePixelsAsTheFormulaDoes) {
    ORVANE_REQUIRE_PEER(test::numpy_present());
    testing::ensure_gallery_engine();
    const TileMap picture = opaque_noise(17);
    const Rect canvas{0, 0, kWidth, kHeight};
    // The input is read back from the tiles, so the script starts from the very floats the filter
    // is given.
    const std::vector<float> in = testing::dense_pixels(picture, canvas);
    // Magnitude 0 still shifts every pixel by one, right and down; halves round away.
    for (const RippleCase c : {RippleCase{9.f, 9.f}, RippleCase{1.f, 0.f}, RippleCase{15.f, 20.f},
                               RippleCase{3.f, 4.f}, RippleCase{6.5f, 12.5f}}) {
        // The trace also labels failures raised inside peer_ripple, which knows nothing of the
        // case it belongs to.
        SCOPED_TRACE("size " + std::to_string(c.size) + ", magnitude " + std::to_string(c.magnitude));
        const ParamMap params{{"size", c.size}, {"magnitude", c.magnitude}};
        ApplyOpResult result = apply_op("filter.distort.ocean_ripple", picture, nullptr, params,
                                        testing::texture_canvas(kWidth, kHeight));
        ASSERT_TRUE(result.ok()) << result.error().text();
        const std::vector<float> ours = testing::dense_pixels(*result, canvas);
        const std::vector<float> peer = peer_ripple(in, c.size, c.magnitude);
        // Must come before the loop, which indexes the peer's pixels by the length of ours.
        ASSERT_EQ(ours.size(), peer.size());
        // Pixels are counted rather than asserted one by one, so a failure tells how many differ.
        size_t moved = 0, differing = 0;
        for (size_t i = 0; i < ours.size(); i += 4) {
            moved += std::memcmp(&ours[i], &in[i], 4 * sizeof(float)) != 0;
            // Comparing bytes is stricter than ==: 0.0 and -0.0 count as different.
            differing += std::memcmp(&ours[i], &peer[i], 4 * sizeof(float)) != 0;
        }
        EXPECT_EQ(differing, 0u);
        // Nearly every pixel of 8-bit noise takes another's colour once it moves.
        EXPECT_GT(moved, ours.size() / 4 * 9 / 10);

        // A selection limits the change, not the ripple: the selected pixels are the
        // same as without it, the others keep their bytes.
        MaskTiles selection;
        // The box covers columns 20 to 69 and rows 15 to 54, leaving unselected pixels on all four
        // sides. At magnitude 0 its corner (20, 15) takes its colour from (19, 14), outside the
        // box, so sources clamped to the selection would show up here.
        const Rect box{20, 15, 50, 40};
        for (int32_t y = box.y; y < box.y + box.height; ++y)
            for (int32_t x = box.x; x < box.x + box.width; ++x) selection.write_value(x, y, 1.f);
        ApplyOpResult selected = apply_op("filter.distort.ocean_ripple", picture, &selection, params,
                                          testing::texture_canvas(kWidth, kHeight));
        ASSERT_TRUE(selected.ok()) << selected.error().text();
        const std::vector<float> limited = testing::dense_pixels(*selected, canvas);
        ASSERT_EQ(limited.size(), in.size());
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x) {
                const size_t i = 4 * (size_t(y) * kWidth + size_t(x));
                if (!box.contains(x, y)) {
                    ASSERT_EQ(std::memcmp(&limited[i], &in[i], 4 * sizeof(float)), 0) << x << "," << y;
                    continue;
                }
                // The tolerance is far below one 8-bit step, about 0.0039, so a pixel taken from a
                // source of another colour still fails.
                for (size_t ch = 0; ch < 4; ++ch) ASSERT_NEAR(limited[i + ch], peer[i + ch], 1e-6f) << x << "," << y;
            }
    }
}

}  // namespace
}  // namespace orvane
