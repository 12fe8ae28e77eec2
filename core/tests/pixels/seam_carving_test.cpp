/*
 * Checks seam carving on RGBA pictures, from the energy map and the seam search up to whole
 * resizes. The search returns one column per row, listed from the top, and remove_seams takes a
 * target width, which may be narrower or wider than the picture. Small cases worked by hand fix
 * the tie rules and the width limits. A larger pseudo-random picture is then narrowed both here
 * and by a Python process, and the results are compared without tolerance.
 */
#include "pixels/seam_carving.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "support/peer_required.h"
#include "support/python_peer.h"

namespace orvane {
namespace {

// Pixels are stored row by row; casting w first keeps the product from being computed in 32 bits.
RgbaImage uniform(uint32_t w, uint32_t h, Rgba p) { return RgbaImage{std::vector<Rgba>(size_t(w) * h, p), w, h}; }

// A picture whose columns differ in brightness, so that seams have somewhere to go.
RgbaImage striped(uint32_t w, uint32_t h) {
    RgbaImage image = uniform(w, h, Rgba{0.f, 0.f, 0.f, 1.f});
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            // One column to the right adds 37, which is 3 modulo 17, and one row down adds 11, so
            // direct neighbours differ while v stays in 0 to 1: (0, 0) gives 0, (1, 0) gives 3/16
            // and (0, 1) gives 11/16.
            const float v = float((x * 37 + y * 11) % 17) / 16.f;
            image.pixels[size_t(y) * w + x] = Rgba{v, 1.f - v, 0.5f, 1.f};
        }
    return image;
}

TEST(SeamCarving, AUniformPictureGivesTheLeftmostSeam) {
    const RgbaImage image = uniform(6, 4, Rgba{0.2f, 0.4f, 0.6f, 1.f});
    const std::vector<float> energy = seam_energy_map(image);
    for (float e : energy) EXPECT_EQ(e, 0.f);
    // With all costs equal, the first column of the bottom row wins, and the walk upwards stays
    // there because no neighbour is strictly cheaper.
    EXPECT_EQ(find_min_seam(energy, 6, 4), (std::vector<uint32_t>{0, 0, 0, 0}));
}

TEST(SeamCarving, TheSeamFollowsTheLeastCumulativeCostKeepingTheCentreOnTies) {
    // 3 × 3 energies: the cheap path runs 2, 1, 0 from the top.
    const std::vector<float> energy = {5, 5, 0, 5, 0, 5, 0, 5, 5};
    // The cumulative rows are 5 5 0, then 10 0 5, then 0 5 5. The least bottom cost is the 0 in
    // column 0; walking up finds the 0 in column 1 and then the one in column 2.
    EXPECT_EQ(find_min_seam(energy, 3, 3), (std::vector<uint32_t>{2, 1, 0}));
    const std::vector<float> flat = {1, 1, 1, 1, 1, 1};
    EXPECT_EQ(find_min_seam(flat, 3, 2), (std::vector<uint32_t>{0, 0}));
}

TEST(SeamCarving, NarrowingRemovesOneSeamAtATime) {
    RgbaImage image = striped(20, 8);
    RgbaImage stepwise = image;
    // Each call sees only the picture left by the one before, so the single call below must also
    // choose every seam from the already narrowed picture to agree.
    for (int i = 0; i < 10; ++i) stepwise = remove_seams(stepwise, stepwise.width - 1);
    const RgbaImage at_once = remove_seams(image, 10);
    EXPECT_EQ(at_once.width, 10u);
    ASSERT_EQ(at_once.pixels.size(), stepwise.pixels.size());
    for (size_t i = 0; i < at_once.pixels.size(); ++i) EXPECT_EQ(at_once.pixels[i], stepwise.pixels[i]) << i;
}

TEST(SeamCarving, WideningAddsAtMostWidthMinusOneAndOneColumnStays) {
    const RgbaImage widened = remove_seams(striped(10, 5), 100);
    EXPECT_EQ(widened.width, 19u);
    EXPECT_EQ(widened.pixels.size(), 19u * 5u);
    // With one column the widening limit is zero extra columns, and a target of 0 still leaves
    // that column.
    EXPECT_EQ(remove_seams(uniform(1, 4, Rgba{1.f, 0.f, 0.f, 1.f}), 5).width, 1u);
    EXPECT_EQ(remove_seams(uniform(1, 4, Rgba{1.f, 0.f, 0.f, 1.f}), 0).width, 1u);
    // A uniform picture widened by one repeats its colour.
    const RgbaImage plain = remove_seams(uniform(4, 2, Rgba{0.5f, 0.5f, 0.5f, 1.f}), 5);
    EXPECT_EQ(plain.width, 5u);
    for (const Rgba& p : plain.pixels) EXPECT_EQ(p, (Rgba{0.5f, 0.5f, 0.5f, 1.f}));
}

TEST(SeamCarving, TransposeSwapsRowsAndColumns) {
    const RgbaImage image = striped(3, 2);
    const RgbaImage t = transpose_rgba(image);
    EXPECT_EQ(t.width, 2u);
    EXPECT_EQ(t.height, 3u);
    // Column 2 of row 1 must arrive at column 1 of row 2; each index uses its own picture's width
    // as the stride.
    EXPECT_EQ(t.pixels[size_t(2) * 2 + 1], image.pixels[size_t(1) * 3 + 2]);
    const RgbaImage back = transpose_rgba(t);
    EXPECT_EQ(back.pixels, image.pixels);
}

// A numpy port of the narrowing, float32 operation for operation: the energy, the
// cumulative cost, the tie rules and the removal after every seam.
constexpr const char* kSeamPort = R"PY(
import sys
import numpy as np
f32 = np.float32
w, h, target = (int(v) for v in sys.stdin.readline().split())
img = np.array([float.fromhex(v) for v in sys.stdin.read().split()], dtype=f32).reshape(h, w, 4)
def energy(im):
    r, g, b, a = im[..., 0], im[..., 1], im[..., 2], im[..., 3]
    f = a * f32(0.3) + a * (f32(0.299) * r + f32(0.587) * g + f32(0.114) * b)
    left = np.concatenate([f[:, :1], f[:, :-1]], axis=1)
    right = np.concatenate([f[:, 1:], f[:, -1:]], axis=1)
    up = np.concatenate([f[:1], f[:-1]], axis=0)
    down = np.concatenate([f[1:], f[-1:]], axis=0)
    return np.abs(left - right) + np.abs(up - down)
def seam(e):
    hh, ww = e.shape
    cost = e.copy()
    for y in range(1, hh):
        for x in range(ww):
            best = cost[y - 1, x]
            if x > 0: best = min(best, cost[y - 1, x - 1])
            if x + 1 < ww: best = min(best, cost[y - 1, x + 1])
            cost[y, x] = f32(cost[y, x] + best)
    c = 0
    for x in range(1, ww):
        if cost[hh - 1, x] < cost[hh - 1, c]: c = x
    cols = [0] * hh
    cols[hh - 1] = c
    for y in range(hh - 1, 0, -1):
        choice = c
        if c > 0 and cost[y - 1, c - 1] < cost[y - 1, choice]: choice = c - 1
        if c + 1 < ww and cost[y - 1, c + 1] < cost[y - 1, choice]: choice = c + 1
        c = choice
        cols[y - 1] = c
    return cols
while img.shape[1] > target:
    cols = seam(energy(img))
    img = np.stack([np.delete(img[y], cols[y], axis=0) for y in range(img.shape[0])])
print(img.shape[1], img.shape[0])
print(" ".join(float(v).hex() for v in img.reshape(-1)))
)PY";

TEST(SeamCarving, NarrowingByTenMatchesTheNumpyPortExactly) {
    ORVANE_REQUIRE_PEER(test::numpy_present());
    const uint32_t w = 24, h = 12;
    RgbaImage image = uniform(w, h, Rgba{});
    uint32_t seed = 12345;
    auto next = [&] {
        // Unsigned arithmetic wraps modulo 2^32, so the fixed seed yields the same picture in
        // every run.
        seed = seed * 1103515245u + 12345u;
        return float((seed >> 16) % 256) / 255.f;
    };
    // Braced initialisers are evaluated left to right, which fixes the order of the draws. A draw
    // above 0.2 makes the pixel opaque; otherwise a second draw becomes its alpha.
    for (Rgba& p : image.pixels) p = Rgba{next(), next(), next(), next() > 0.2f ? 1.f : next()};
    std::ostringstream in;
    in << w << " " << h << " " << (w - 10) << "\n";
    char text[64];
    for (const Rgba& p : image.pixels)
        for (const float v : {p.r, p.g, p.b, p.a}) {
            // Hexadecimal floats carry the exact value through text, which the comparison without
            // tolerance depends on.
            std::snprintf(text, sizeof text, "%a ", double(v));
            in << text;
        }
    const test::ToolRun port = test::run_tool({test::kSystemPython, "-c", kSeamPort}, test::with_input(in.str()));
    ASSERT_EQ(port.exit_code, 0) << port.err;
    std::istringstream out(port.out);
    uint32_t pw = 0, ph = 0;
    out >> pw >> ph;
    ASSERT_EQ(pw, w - 10);
    ASSERT_EQ(ph, h);
    const RgbaImage narrowed = remove_seams(image, w - 10);
    ASSERT_EQ(narrowed.width, w - 10);
    for (size_t i = 0; i < narrowed.pixels.size(); ++i) {
        const Rgba& p = narrowed.pixels[i];
        for (const float v : {p.r, p.g, p.b, p.a}) {
            std::string word;
            ASSERT_TRUE(out >> word) << i;
            ASSERT_EQ(v, std::strtof(word.c_str(), nullptr)) << "pixel " << i;
        }
    }
}

}  // namespace
}  // namespace orvane
