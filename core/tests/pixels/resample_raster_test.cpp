/*
 * Checks resampling from the choice of kernel, through the lists of weighted source pixels, to
 * whole tile maps. Kernel parameters and small weight lists are compared with known numbers, and
 * two halved pictures are compared with the output of outside tools that read the same pixels from
 * temporary files. The remaining tests hold properties: no colour leaks from transparent pixels,
 * the result does not depend on the pool size, and oversized requests return an error.
 */
#include "pixels/resample_raster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/parallel.h"
#include "support/peer_required.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

constexpr const char* kPython = "/usr/bin/python3";

// One row of the table below; expected lists b, c, width and tent in that order.
struct KernelCase {
    uint32_t method;
    float scale;
    ResampleKernel expected;
};

TEST(ResampleKernel, MethodAndReductionChooseTheKernel) {
    // Scales below 1 reduce. Method 0 therefore appears twice, with the kernel of method 1 when
    // enlarging and that of method 3 when reducing, while methods 5 and 9 give the same kernel as
    // method 4.
    const KernelCase cases[] = {
        {0, 2.f, {-0.36f, 0.9f, 0.94f, false}},   // Automatic enlarging
        {1, 1.f, {-0.36f, 0.9f, 0.94f, false}},   // Preserve Details at 1
        {0, 0.25f, {0.04f, 2.2f, 0.96f, false}},  // Automatic reducing: the sharper kernel
        {3, 0.25f, {0.04f, 2.2f, 0.96f, false}},
        {3, 0.125f, {0.04f, 2.4f, 0.96f, false}},
        {3, 0.01f, {0.04f, 2.4f, 0.96f, false}},  // beyond the last point
        {2, 1.f / 3.f, {0.02f, 1.0f, 0.87f, false}},
        {2, 1.f, {0.02f, 0.62f, 0.87f, false}},
        {2, 0.5f, {0.02f, 0.9f, 0.87f, false}},
        {4, 0.5f, {0.f, 0.75f, 1.f, false}},
        {5, 3.f, {0.f, 0.75f, 1.f, false}},
        {9, 0.5f, {0.f, 0.75f, 1.f, false}},
    };
    for (const KernelCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "method " << c.method << " scale " << c.scale);
        const ResampleKernel k = resample_kernel_params(c.method, c.scale);
        EXPECT_FALSE(k.tent);
        EXPECT_NEAR(k.b, c.expected.b, 1e-6f);
        EXPECT_NEAR(k.c, c.expected.c, 1e-5f);
        EXPECT_NEAR(k.width, c.expected.width, 1e-6f);
    }
    // Between two points the sharper C is linear in octaves: r = log2(1.5) ≈ 0.585.
    const float r = std::log2(1.5f);
    // The expected C is 1 + 0.6 × 0.585 / 0.68 ≈ 1.516, measured in octaves of reduction from
    // scale 1.
    EXPECT_NEAR(resample_kernel_params(3, 1.f / 1.5f).c, 1.f + 0.6f * r / 0.68f, 1e-5f);
    EXPECT_TRUE(resample_kernel_params(6, 0.5f).tent);
    EXPECT_TRUE(resample_kernel_params(6, 3.f).tent);
}

TEST(ResampleContributors, TentHalvesByPairsAndWeightsSumToOne) {
    const ResampleKernel tent = resample_kernel_params(6, 0.5f);
    // Eight source pixels become four. The centre of output 0 maps to 0.5 / 0.5 = 1.0 in the
    // source, half a pixel from the centres 0.5 and 1.5, so pixels 0 and 1 weigh the same.
    const auto pairs = resample_contributors(8, 0, 0, 4, 0.5f, tent);
    ASSERT_EQ(pairs.size(), 4u);
    for (size_t o = 0; o < 4; ++o) {
        EXPECT_EQ(pairs[o].indices, (std::vector<size_t>{2 * o, 2 * o + 1}));
        EXPECT_EQ(pairs[o].weights, (std::vector<float>{0.5f, 0.5f}));
    }
    // At 0.6 the tent keeps its radius of one source pixel.
    for (const auto& list : resample_contributors(10, 0, 0, 6, 0.6f, tent)) EXPECT_LE(list.indices.size(), 3u);
    // Cubic lists sum to one; edge samples repeat the first and last index.
    const auto cubic = resample_contributors(10, 0, 0, 5, 0.5f, resample_kernel_params(4, 0.5f));
    // Without a sum of one a flat area would change its level. Indices are unsigned, so a position
    // left of the picture that was not brought back to 0 would appear as a huge number and fail
    // the upper bound.
    for (const auto& list : cubic) {
        float sum = 0.f;
        for (const float w : list.weights) sum += w;
        EXPECT_NEAR(sum, 1.f, 1e-6f);
        for (const size_t i : list.indices) EXPECT_LT(i, 10u);
    }
    EXPECT_EQ(cubic.front().indices.front(), 0u);
}

// An opaque 8-bit picture with detail at every scale.
TileMap opaque_8bit(int32_t w, int32_t h) {
    TileMap tiles;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // Red is a ramp that wraps abruptly, green a smooth wave, and blue below a checker of
            // 5 × 7 cells at levels 20 and 220. All are whole levels, so writing them out as bytes
            // loses nothing.
            const int r = (x * 7 + y * 3) % 256, g = int(127.5 + 127.5 * std::sin(x * 0.11 + y * 0.07));
            const int b = ((x / 5 + y / 7) % 2) * 200 + 20;
            tiles.write_pixel(x, y, Rgba{float(r) / 255.f, float(g) / 255.f, float(b) / 255.f, 1.f});
        }
    return tiles;
}

// Gives the picture as interleaved RGB rows without alpha, the layout in which the peer tools read
// and write it.
std::vector<uint8_t> rgb_bytes(const TileMap& tiles, const Rect& r) {
    std::vector<uint8_t> bytes;
    for (int32_t y = r.y; y < r.bottom(); ++y)
        for (int32_t x = r.x; x < r.right(); ++x) {
            const Rgba p = tiles.read_pixel(x, y);
            // A cubic kernel with negative lobes can overshoot 0 … 1, so values are clamped before
            // they are rounded to a byte.
            for (const float v : {p.r, p.g, p.b}) bytes.push_back(uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)));
        }
    return bytes;
}

std::vector<uint8_t> file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

TEST(ResampleRasterPeer, BilinearHalfIsTheMeanOfPairsRoundedAcrossFirst) {
    // The probe imports numpy and does not merely start Python, because the script below depends
    // on it.
    ORVANE_REQUIRE_PEER(test::tool_answers({kPython, "-c", "import numpy"}, "python3-numpy"));
    // Both sides are even, so each output pixel has a full pair in each direction: 38 × 26 becomes
    // 19 × 13.
    constexpr int32_t w = 38, h = 26;
    const TileMap source = opaque_8bit(w, h);
    test::TempDir dir("orvane-resample-peer");
    {
        const std::vector<uint8_t> bytes = rgb_bytes(source, Rect{0, 0, w, h});
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the script reads it.
        std::ofstream(dir.file("in.raw"), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // The script averages columns first and rounds that result to 8-bit levels, then averages rows
    // without rounding. A final mean of levels 11 and 12 thus stays at 11.5. Doing rows first, or
    // skipping the rounding, would give other numbers.
    const std::string script =
        "import sys, numpy as np\n"
        "a = np.fromfile(sys.argv[1], dtype=np.uint8).reshape(" + std::to_string(h) + ", " + std::to_string(w) +
        ", 3).astype(np.float32) / np.float32(255)\n"
        "across = (a[:, 0::2] + a[:, 1::2]) * np.float32(0.5)\n"
        "across = np.floor(np.clip(across, 0, 1) * np.float32(255) + np.float32(0.5)) / np.float32(255)\n"
        "out = ((across[0::2] + across[1::2]) * np.float32(0.5)).astype(np.float32)\n"
        "out.tofile(sys.argv[2])\n";
    const test::ToolRun run =
        test::run_tool({kPython, "-c", script, dir.file("in.raw").string(), dir.file("out.raw").string()});
    ASSERT_TRUE(run.started && run.exit_code == 0) << run.err;
    const std::vector<uint8_t> raw = file_bytes(dir.file("out.raw"));
    std::vector<float> peer(raw.size() / 4);
    std::memcpy(peer.data(), raw.data(), peer.size() * 4);
    // The size is checked before the loop, which walks peer with a bare counter: 19 × 13 × 3 = 741
    // floats, row by row with the channels together.
    ASSERT_EQ(peer.size(), size_t(w / 2) * (h / 2) * 3);

    Result<TileMap> out = resample_raster(source, Rect{0, 0, w, h}, Rect{0, 0, w / 2, h / 2}, 0.5f, 0.5f, 6);
    ASSERT_TRUE(out.ok());
    float worst = 0.f;
    size_t i = 0;
    for (int32_t y = 0; y < h / 2; ++y)
        for (int32_t x = 0; x < w / 2; ++x) {
            const Rgba p = out->read_pixel(x, y);
            EXPECT_EQ(p.a, 1.f);
            for (const float v : {p.r, p.g, p.b}) worst = std::max(worst, std::fabs(v - peer[i++]));
        }
    // One 8-bit level is about 0.0039, so this bound accepts float noise but not a missing or
    // misplaced rounding step.
    EXPECT_LE(worst, 1e-6f);
}

TEST(ResampleRasterPeer, SmoothGradientsCubicAtHalfMatchesImageMagick) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    constexpr int32_t w = 120, h = 90;
    const TileMap source = opaque_8bit(w, h);
    test::TempDir dir("orvane-resample-peer");
    {
        // The enclosing block closes the stream, and so flushes it, before the tool opens the
        // file.
        std::ofstream ppm(dir.file("in.ppm"), std::ios::binary);
        ppm << "P6\n" << w << " " << h << "\n255\n";
        const std::vector<uint8_t> bytes = rgb_bytes(source, Rect{0, 0, w, h});
        ppm.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // b = 0 and c = 0.75 are the parameters that the kernel table above expects for method 4,
    // which the call below uses. The rgb: output is bare bytes without a header.
    const test::ToolRun run = test::run_tool({"convert", dir.file("in.ppm").string(), "-filter", "Cubic", "-define",
                                              "filter:b=0", "-define", "filter:c=0.75", "-resize", "50%", "-depth",
                                              "8", "rgb:" + dir.file("out.rgb").string()});
    ASSERT_TRUE(run.started && run.exit_code == 0) << run.err;
    const std::vector<uint8_t> peer = file_bytes(dir.file("out.rgb"));
    ASSERT_EQ(peer.size(), size_t(w / 2) * (h / 2) * 3);

    Result<TileMap> out = resample_raster(source, Rect{0, 0, w, h}, Rect{0, 0, w / 2, h / 2}, 0.5f, 0.5f, 4);
    ASSERT_TRUE(out.ok());
    const std::vector<uint8_t> ours = rgb_bytes(*out, Rect{0, 0, w / 2, h / 2});
    // The interior: edge handling differs between the two.
    double squared = 0.0;
    size_t n = 0;
    // Four output pixels are left out on each side, which is eight source pixels at this scale.
    for (int32_t y = 4; y < h / 2 - 4; ++y)
        for (int32_t x = 4; x < w / 2 - 4; ++x)
            for (int c = 0; c < 3; ++c) {
                const size_t i = (size_t(y) * (w / 2) + size_t(x)) * 3 + size_t(c);
                const double d = double(ours[i]) - double(peer[i]);
                squared += d * d;
                ++n;
            }
    const double mse = squared / double(n);
    // Equal pictures have no error to divide by, so they get a fixed high value. The limit of 45
    // dB allows a mean squared error of about 2, or roughly 1.4 levels.
    const double psnr = mse == 0.0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
    EXPECT_GE(psnr, 45.0);
}

TEST(ResampleRaster, ALoneRedPixelEnlargedStaysPureRedAndLeaksNoColour) {
    TileMap source;
    source.write_pixel(5, 5, Rgba{1.f, 0.f, 0.f, 1.f});
    for (const uint32_t method : {0u, 2u, 3u, 4u, 6u}) {
        SCOPED_TRACE(method);
        // Source position 5 at scale 2 lands on 10, so the pixel covers 10 and 11 in both
        // directions. The scan from 8 to 13 also sees two pixels of margin on every side.
        Result<TileMap> out = resample_raster(source, Rect{5, 5, 1, 1}, Rect{10, 10, 2, 2}, 2.f, 2.f, method);
        ASSERT_TRUE(out.ok());
        int seen = 0;
        for (int32_t y = 8; y < 14; ++y)
            for (int32_t x = 8; x < 14; ++x) {
                const Rgba p = out->read_pixel(x, y);
                // Written as a negation so that a NaN alpha enters this branch too, where it fails
                // the comparison with an empty pixel.
                if (!(p.a > 0.f)) {
                    EXPECT_EQ(p, Rgba{}) << x << "," << y;
                    continue;
                }
                ++seen;
                EXPECT_EQ(p.r, 1.f);
                EXPECT_EQ(p.g, 0.f);
                EXPECT_EQ(p.b, 0.f);
                EXPECT_LE(p.a, 1.f);
            }
        // Exactly the 2 × 2 destination is filled: the kernel's reach must not spread alpha into
        // the margin.
        EXPECT_EQ(seen, 4);
    }
    // Next to transparent pixels colour never exceeds alpha (premultiplied filtering).
    TileMap edge;
    // Three half-opaque pixels meet three transparent ones of the same colour. Filtering lowers
    // alpha across the border, but the colour read back must stay at 0.9 wherever some alpha is
    // left.
    for (int32_t x = 0; x < 6; ++x) edge.write_pixel(x, 0, Rgba{0.2f, 0.9f, 0.4f, x < 3 ? 0.5f : 0.f});
    Result<TileMap> wide = resample_raster(edge, Rect{0, 0, 6, 1}, Rect{0, 0, 18, 3}, 3.f, 3.f, 4);
    ASSERT_TRUE(wide.ok());
    for (int32_t x = 0; x < 18; ++x) {
        const Rgba p = wide->read_pixel(x, 1);
        if (p.a > 0.f) {
            EXPECT_NEAR(p.g, 0.9f, 1e-5f) << x;
        }
    }
}

TEST(ResampleRaster, PoolSizeDoesNotChangeTheResult) {
    const TileMap source = opaque_8bit(300, 280);
    const Rect src{0, 0, 300, 280};
    for (const uint32_t method : {0u, 2u, 4u, 6u}) {
        for (const float s : {0.37f, 1.7f}) {
            // A fraction of a pixel still needs a whole one: 280 × 0.37 = 103.6 gives 104 rows.
            const Rect dest{0, 0, int32_t(std::ceil(300 * s)), int32_t(std::ceil(280 * s))};
            Result<TileMap> all = resample_raster(source, src, dest, s, s, method);
            // The optional lets the result be built inside the block and outlive it, so that the
            // pool size of one is held only for that single call.
            std::optional<Result<TileMap>> one;
            {
                const ScopedPoolSize single(1);
                one.emplace(resample_raster(source, src, dest, s, s, method));
            }
            ASSERT_TRUE(all.ok() && one->ok());
            // The first star opens the optional and the second the Result, which is why both are
            // checked for success beforehand.
            EXPECT_TRUE(testing::same_pixels(*all, **one)) << method << " " << s;
        }
    }
}

TEST(ResampleRaster, BuffersPastTheLimitAreRefused) {
    TileMap source;
    source.write_pixel(0, 0, Rgba{1.f, 1.f, 1.f, 1.f});
    // Each side fits an int32_t, and their product of 4e18 pixels still fits a signed 64-bit
    // integer, but four floats per pixel no longer do. The request must come back as an error and
    // not as an attempt to allocate.
    Result<TileMap> out = resample_raster(source, Rect{0, 0, 1, 1}, Rect{0, 0, 2000000000, 2000000000}, 2e9f, 2e9f, 4);
    ASSERT_FALSE(out.ok());
    EXPECT_EQ(out.error().text(), "the area is too large to process");
}

TEST(ResampleTilesToSize, NearestCopiesTheSourcePixelUnderEachCentre) {
    TileMap source;
    for (int32_t x = 0; x < 4; ++x) source.write_pixel(x, 0, Rgba{float(x) / 4.f, 0.f, 0.f, 1.f});
    const TileMap out = resample_tiles_to_size(source, Rect{0, 0, 6, 1}, 1.5f, 1.f);
    // The centre of output x maps to (x + 0.5) / 1.5, so the six outputs read source pixels 0, 1,
    // 1, 2, 3, 3. Output 1 falls exactly on the border at 1.0 and takes the pixel to its right.
    // The reds are quarters, so they compare exactly.
    for (int32_t x = 0; x < 6; ++x)
        EXPECT_EQ(out.read_pixel(x, 0).r, float(int(std::floor((x + 0.5) / 1.5))) / 4.f) << x;
    // An empty source must yield no tiles at all, even for a destination of 600 × 600.
    EXPECT_TRUE(resample_tiles_to_size(TileMap{}, Rect{0, 0, 600, 600}, 2.f, 2.f).empty());
}

}  // namespace
}  // namespace orvane
