// Texturizer and Grain's Horizontal and Vertical kinds on 8-bit pictures: the grid they
// keep, what they leave alone, a numpy transcription of the streaks, tile independence
// and determinism across pool sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "base/numeric.h"
#include "base/parallel.h"
#include "gallery/gallery_test_setup.h"
#include "gallery/grain_streaks.h"
#include "gallery/texturizer.h"
#include "ops/apply_op.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "support/peer_required.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"
#include "support/tile_test_fixtures.h"
#include "support/python_peer.h"

namespace orvane {
namespace {

// Returns four premultiplied floats per pixel, row by row over r. A failed read is recorded with
// EXPECT, because the ASSERT macros need a function that returns void; the caller then gets an
// empty vector.
std::vector<float> dense(const TileMap& tiles, const Rect& r) {
    Result<std::vector<float>> b = read_tiles_to_buffer(tiles, r);
    EXPECT_TRUE(b.ok());
    return b.ok() ? std::move(b.value()) : std::vector<float>{};
}

// The canvas rect starts at the origin, with black as the foreground and white as the background
// colour.
OpContext canvas(int32_t w, int32_t h) { return {{0, 0, w, h}, {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}}; }

TEST(Texturizer, KeepsTheGridAlphaAndClearPixels) {
    // The rect starts away from the origin, so a position in the buffer and a position on the
    // canvas are not the same number.
    const Rect r{3, 5, 40, 30};
    const std::vector<float> in = dense(testing::gallery_test_picture(40, 30, 3, 5), r);
    const GalleryTextureState texture = prepare_gallery_texture({{"relief", 30.f}, {"scaling", 100.f}});
    const std::vector<float> out = apply_texturizer(GalleryBuffer{in, r}, texture);
    // The loop indexes both buffers with one counter, so their sizes must match first.
    ASSERT_EQ(out.size(), in.size());
    int moved = 0;
    for (size_t i = 0; i < in.size(); i += 4) {
        const float a = in[i + 3];
        // Alpha is compared exactly, as the texture may only change colour.
        ASSERT_EQ(out[i + 3], a);
        if (!(a > 0.f)) {
            ASSERT_EQ(out[i] + out[i + 1] + out[i + 2], 0.f);
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            const float level = out[i + size_t(c)] / a * 255.f;
            ASSERT_NEAR(level, std::round(level), 1e-3f);
            // Counts the channels whose level changed. A routine that returned its input untouched
            // would pass every check above, so the count has to end above 0.
            moved += std::round(level) != std::round(in[i + size_t(c)] / a * 255.f);
        }
    }
    EXPECT_GT(moved, 0);
}

// With no relief the texture has nothing to add, so the whole path through the engine must give
// the picture back.
TEST(Texturizer, ReliefZeroKeepsEveryByte) {
    testing::ensure_gallery_engine();
    const TileMap tiles = testing::gallery_test_picture(64, 48);
    ApplyOpResult out = apply_op("filter.texture.texturizer", tiles, nullptr, {{"relief", 0.f}}, canvas(64, 48));
    ASSERT_TRUE(out.ok());
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            const Rgba a = tiles.read_pixel(x, y), b = out->read_pixel(x, y);
            ASSERT_EQ(to_byte(a.a), to_byte(b.a));
            // Colour is compared only where it can be seen; under zero alpha only the alpha byte
            // counts. Comparing bytes leaves room for float differences too small to change a
            // level.
            if (a.a > 0.f) {
                ASSERT_EQ(to_byte(a.r), to_byte(b.r)) << x << "," << y;
                ASSERT_EQ(to_byte(a.g), to_byte(b.g));
                ASSERT_EQ(to_byte(a.b), to_byte(b.b));
            }
        }
}

TEST(GrainStreaks, KeepAlphaAndClearPixels) {
    // Width and height differ, so a vertical pass that mixed up the two axes would put alpha
    // values in the wrong place.
    const Rect r{0, 0, 37, 21};
    const std::vector<float> in = dense(testing::gallery_test_picture(37, 21), r);
    for (bool vertical : {false, true}) {
        const std::vector<float> out = grain_streaks(GalleryBuffer{in, r}, vertical, 40.0, 1.0);
        for (size_t i = 0; i < in.size(); i += 4) {
            // Any alpha that is not above zero must come out as exactly 0, and the colour with it.
            ASSERT_EQ(out[i + 3], in[i + 3] > 0.f ? in[i + 3] : 0.f);
            if (!(in[i + 3] > 0.f)) {
                ASSERT_EQ(out[i] + out[i + 1] + out[i + 2], 0.f);
            }
        }
    }
}

// The same picture on a larger canvas: away from the right and bottom edges (where the
// smaller canvas repeats its edge into the margin) every pixel is the same.
TEST(GalleryRoutines, PixelsDoNotDependOnTheCanvas) {
    testing::ensure_gallery_engine();
    const TileMap small = testing::gallery_test_picture(512, 512);
    const TileMap large = testing::gallery_test_picture(1024, 1024);
    // Reach is the width of the strip left out at the right and bottom. The texturizer needs 1
    // pixel, the two grain kinds 26.
    const struct {
        const char* id;
        ParamMap params;
        int32_t reach;
    } cases[] = {{"filter.texture.texturizer", {{"relief", 25.f}, {"texture", 3.f}}, 1},
                 {"filter.texture.grain", {{"grain", 7.f}, {"intensity", 60.f}}, 16 + 10},
                 {"filter.texture.grain", {{"grain", 8.f}, {"contrast", 70.f}}, 16 + 10}};
    for (const auto& c : cases) {
        ApplyOpResult a = apply_op(c.id, small, nullptr, c.params, canvas(512, 512));
        ApplyOpResult b = apply_op(c.id, large, nullptr, c.params, canvas(1024, 1024));
        ASSERT_TRUE(a.ok() && b.ok());
        // For the grain kinds this is 512 − 26 = 486, so columns and rows 0 to 485 are compared.
        const int32_t edge = 512 - c.reach;
        for (int32_t y = 0; y < edge; ++y)
            for (int32_t x = 0; x < edge; ++x) {
                const Rgba p = a->read_pixel(x, y), q = b->read_pixel(x, y);
                ASSERT_EQ(std::memcmp(&p, &q, sizeof p), 0) << c.id << " " << x << "," << y;
            }
    }
}

TEST(GalleryRoutines, SameBytesOnOneThreadAndOnAll) {
    testing::ensure_gallery_engine();
    const TileMap tiles = testing::gallery_test_picture(300, 270);
    // A key that begins with a number belongs to the entry of that number: "0.relief" goes with
    // e0, "1.grain" with e1 and "2.grain" with e2. The two grain entries differ only in their
    // kind, so one call runs three routines.
    const ParamMap stack{{"n", 3.f},       {"e0", 41.f}, {"0.relief", 20.f}, {"e1", 37.f},
                         {"1.grain", 7.f}, {"e2", 37.f}, {"2.grain", 8.f}};
    ApplyOpResult all = apply_op("filter.gallery", tiles, nullptr, stack, canvas(300, 270));
    // The pool is limited to one thread for this call only and returns to its former size when the
    // lambda ends.
    ApplyOpResult one = [&] {
        ScopedPoolSize single(1);
        return apply_op("filter.gallery", tiles, nullptr, stack, canvas(300, 270));
    }();
    ASSERT_TRUE(all.ok() && one.ok());
    EXPECT_TRUE(testing::same_pixels(*all, *one));
}

// An absolute path, so the interpreter does not depend on the PATH of the test run.
constexpr const char* kPython = "/usr/bin/python3";

using test::numpy_present;

// The streak kinds written out in numpy, step by step, on the same float32 buffer.
constexpr const char* kStreaksInNumpy = R"PY(
import sys, numpy as np
w, h, x0, y0 = int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]), int(sys.argv[6])
vertical, I, gain = sys.argv[7] == '1', float(sys.argv[8]), float(sys.argv[9])
buf = np.fromfile(sys.argv[1], dtype=np.float32).reshape(h, w, 4)
a = buf[:, :, 3]
def round_away(x):
    r = np.floor(x)
    return r + (x - r >= np.float32(0.5))
with np.errstate(divide='ignore', invalid='ignore'):
    lv = round_away((buf[:, :, :3] / a[:, :, None]) * np.float32(255))
rgb = np.where(a[:, :, None] > 0, np.clip(lv, 0, 255), 0).astype(np.float64)
def unit(v):
    v = v ^ (v >> np.uint32(13)); v = v * np.uint32(0x5BD1E995)
    return ((v & np.uint32(0xFFFFFF)) ^ (v >> np.uint32(15))).astype(np.float32) * np.float32(5.9604645e-8)
def step(word):
    k = np.minimum(np.floor(256.0 * unit(word).astype(np.float64)), 255.0)
    return np.trunc(I * (k - 127.5) / 100.0)
X = (np.arange(w, dtype=np.int64) + x0).astype(np.uint32)[None, :].repeat(h, 0)
Y = (np.arange(h, dtype=np.int64) + y0).astype(np.uint32)[:, None].repeat(w, 1)
with np.errstate(over='ignore'):
    grey = np.floor((rgb[:, :, 0] + rgb[:, :, 1] + rgb[:, :, 2] + 2.0) / 3.0)
    if I > 0:
        pix = (Y * np.uint32(0xD8163841)) ^ (X * np.uint32(0x8DA6B343)) ^ np.uint32(0xA187663E)
        line = ((X if vertical else Y) * np.uint32(0x8DA6B343)) ^ np.uint32(0xD66CB31F)
        grey = np.clip(grey + step(pix), 0, 255)
        grey = np.clip(grey + step(line), 0, 255)
def box9(m):
    cols = np.clip(np.arange(w)[:, None] + np.arange(-4, 5)[None, :], 0, w - 1)
    rows = np.clip(np.arange(h)[:, None] + np.arange(-4, 5)[None, :], 0, h - 1)
    r = np.zeros_like(m)
    for i in range(9): r = r + m[:, cols[:, i], :]
    c = np.zeros_like(m)
    for j in range(9): c = c + r[rows[:, j], :, :]
    return np.floor(c / 81.0)
smooth = box9(box9(rgb))
G = grey.T if vertical else grey
S = np.transpose(smooth, (1, 0, 2)) if vertical else smooth
A = a.T if vertical else a
L, N = G.shape
jp = np.maximum(np.arange(N) - 1, 0)
def block(la, lb):
    m = np.floor((G[la][jp] + G[la] + G[lb][jp] + G[lb]) / 4.0)
    return np.ceil(np.clip((m - 128.0) * gain + 128.0, 0.0, 255.0) - 0.5)
def tdiv(p, q):
    return np.sign(p) * (np.abs(p) // q)
out = np.zeros((L, N, 4), dtype=np.float32)
for l in range(L):
    V = np.floor((block(max(l - 2, 0), max(l - 1, 0)) + block(max(l - 1, 0), l)) / 2.0).astype(np.int32)
    base = S[l].astype(np.int32)
    r, g, b = base[:, 0], base[:, 1], base[:, 2]
    mx = np.maximum(np.maximum(r, g), b); mn = np.minimum(np.minimum(r, g), b)
    d = np.maximum(mx - mn, 1)
    s = (255 * (mx - mn) + mx // 2) // np.maximum(mx, 1)
    hue = np.where(r == mx, tdiv(43 * (g - b), d), np.where(g == mx, tdiv(43 * (b - r), d) + 85, tdiv(43 * (r - g), d) + 170)) & 0xFF
    sec = hue // 43; f = (hue % 43) * 6
    p = ((255 - s) * V) >> 8; q = (V * (65535 - f * s)) >> 16; t = (V * (65535 - (255 - f) * s)) >> 16
    opts = [np.stack(c, 1) for c in ((V, t, p), (q, V, p), (p, V, t), (p, q, V), (t, p, V), (V, p, q))]
    col = np.choose(sec[:, None].repeat(3, 1), opts)
    col = np.where((mx == mn)[:, None], V[:, None].repeat(3, 1), col)
    col = np.where(((r | g | b) == 0)[:, None], V[:, None].repeat(3, 1), col)
    al = A[l].astype(np.float32)
    px = (col.astype(np.float32) * al[:, None]) / np.float32(255)
    out[l, :, :3] = np.where((al > 0)[:, None], px, 0)
    out[l, :, 3] = np.where(al > 0, al, 0)
if vertical: out = np.transpose(out, (1, 0, 2))
np.ascontiguousarray(out).tofile(sys.argv[2])
)PY";

// The script turns pixels into levels, makes a grey plane and adds two noise steps, one per pixel
// and one per line. It averages that plane in blocks to get a brightness V, and gives V the hue
// and saturation of the picture blurred twice by a 9 × 9 box. The vertical kind transposes the
// planes and runs the same loop. Grey is clipped after each noise step, so their order matters:
// 240 + 51 is cut to 255, and − 51 then gives 204, not 240. Any change to the arithmetic in
// grain_streaks must be made in the script too.
TEST(GrainStreaks, EqualANumpyTranscriptionBitForBit) {
    // Comes first, since nothing below can work without a Python that has numpy.
    ORVANE_REQUIRE_PEER(numpy_present());
    // The negative origin tests that noise is keyed to canvas positions. In the hash, x = −5 wraps
    // to 4294967291 as an unsigned 32-bit number, and both sides must wrap alike.
    const Rect r{-5, 7, 45, 33};
    const std::vector<float> in = dense(testing::gallery_test_picture(45, 33, -5, 7), r);
    test::TempDir dir("orvane-grain-peer");
    {
        // The braces close the stream before the script starts; otherwise part of the data could
        // still be waiting in its buffer. The input is written once and serves all the cases.
        std::ofstream f(dir.file("in.raw"), std::ios::binary);
        f.write(reinterpret_cast<const char*>(in.data()), std::streamsize(in.size() * sizeof(float)));
    }
    // Intensity sets the noise: at 40 a step lies between −51 and 51 (40 × 127.5 / 100), and at 0
    // the script skips it. Gain spreads levels around 128: 200 becomes 164 at gain 0.5 and is cut
    // to 255 at gain 2. At 1e9 anything below 128 falls to 0 and anything above rises to 255,
    // while 128 itself stays.
    const struct {
        bool vertical;
        double intensity, gain;
    } cases[] = {{false, 40.0, 1.0}, {true, 40.0, 1.0}, {false, 0.0, 2.0}, {true, 100.0, 1e9}, {false, 73.0, 0.5}};
    for (const auto& c : cases) {
        const std::vector<float> ours = grain_streaks(GalleryBuffer{in, r}, c.vertical, c.intensity, c.gain);
        // With "-c" as sys.argv[0], the two file names are arguments 1 and 2, the rect 3 to 6, and
        // the direction, intensity and gain 7 to 9. std::to_string writes six decimals, which is
        // exact for the values above; a case with a finer fraction would reach the script rounded.
        const test::ToolRun run = test::run_tool(
            {kPython, "-c", kStreaksInNumpy, dir.file("in.raw").string(), dir.file("out.raw").string(),
             std::to_string(r.width), std::to_string(r.height), std::to_string(r.x), std::to_string(r.y),
             c.vertical ? "1" : "0", std::to_string(c.intensity), std::to_string(c.gain)});
        // Must hold before out.raw is read, because after a failed run the file could still be the
        // one the previous case left.
        ASSERT_TRUE(run.started && run.exit_code == 0) << run.err;
        std::ifstream f(dir.file("out.raw"), std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(f)), {});
        // 45 × 33 × 4 = 5940 floats, or 23760 bytes. Checked before the copy, as a longer file
        // would overrun peer and a shorter one would leave zeros in it.
        ASSERT_EQ(bytes.size(), ours.size() * sizeof(float));
        std::vector<float> peer(ours.size());
        // The file was read as chars, so the bytes are copied into real floats and not read
        // through a cast pointer.
        std::memcpy(peer.data(), bytes.data(), bytes.size());
        // Bits are compared, so the last digit and the sign of zero count. In a failure message, i
        // / 4 is the pixel in row order and i % 4 the channel.
        for (size_t i = 0; i < ours.size(); ++i)
            ASSERT_EQ(std::memcmp(&ours[i], &peer[i], sizeof(float)), 0)
                << "vertical " << c.vertical << " I " << c.intensity << " at " << i << ": " << ours[i] << " vs " << peer[i];
    }
}

}  // namespace
}  // namespace orvane
