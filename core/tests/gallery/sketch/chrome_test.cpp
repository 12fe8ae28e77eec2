// Chrome: grey out on the 1/255 grid with alpha kept, one grey for a flat input, samples
// taken inside the work rectangle only (the selection's box), an empty overlap leaving
// the buffer, and the same bytes on every run and pool size.
#include <gtest/gtest.h>

#include <cmath>

#include "base/parallel.h"
#include "gallery/gallery_test_setup.h"
#include "gallery/sketch/chrome.h"
#include "ops/apply_op.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "pixels/blur/buffer_sampling.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

std::vector<float> flat_buffer(int32_t w, int32_t h, float r, float g, float b) {
    std::vector<float> in;
    for (int32_t i = 0; i < w * h; ++i) in.insert(in.end(), {r, g, b, 1.f});
    return in;
}

TEST(Chrome, GreyOnTheGridWithAlphaKeptAndClearPixelsClear) {
    const Rect r{0, 0, 64, 48};
    Result<std::vector<float>> read = read_tiles_to_buffer(testing::gallery_test_picture(64, 48), r);
    ASSERT_TRUE(read.ok());
    const std::vector<float>& in = read.value();
    for (const auto& [detail, smoothness] : {std::pair{0u, 0u}, std::pair{4u, 7u}, std::pair{10u, 10u}}) {
        const std::vector<float> out = apply_chrome(GalleryBuffer{in, r}, detail, smoothness, Rect{8, 6, 48, 36});
        ASSERT_EQ(out.size(), in.size());
        int levels = 0;
        float last = -1.f;
        for (size_t i = 0; i < in.size(); i += 4) {
            const float a = in[i + 3];
            ASSERT_EQ(out[i + 3], a);
            if (!(a > 0.f)) {
                ASSERT_EQ(out[i] + out[i + 1] + out[i + 2], 0.f);
                continue;
            }
            ASSERT_EQ(out[i], out[i + 1]);
            ASSERT_EQ(out[i], out[i + 2]);
            const float level = out[i] / a * 255.f;
            ASSERT_NEAR(level, std::round(level), 1e-3f);
            if (level != last) ++levels, last = level;
        }
        EXPECT_GT(levels, 10) << detail << " " << smoothness;
    }
}

TEST(Chrome, FlatInputGivesOneGrey) {
    const Rect r{-20, -10, 90, 70};
    // Straight bytes 51, 128, 204: ceil(383 / 3) = 128 everywhere.
    const std::vector<float> in = flat_buffer(90, 70, 0.2f, 128.f / 255.f, 0.8f);
    for (const Rect& work : {Rect{0, 0, 50, 50}, Rect{-20, -10, 90, 70}, Rect{30, 5, 7, 3}}) {
        const std::vector<float> out = apply_chrome(GalleryBuffer{in, r}, 3, 9, work);
        for (size_t i = 0; i < out.size(); i += 4)
            ASSERT_EQ(out[i], 128.f / 255.f) << i / 4;
    }
}

TEST(Chrome, SamplesOnlyInsideTheWorkRectangle) {
    // Flat 100 with a bright band well right of W: the band's pixels sample W's right
    // edge, so the whole buffer comes out 100. With W the whole buffer the band's flat
    // middle samples itself.
    const Rect r{0, 0, 120, 40};
    std::vector<float> in = flat_buffer(120, 40, 100.f / 255.f, 100.f / 255.f, 100.f / 255.f);
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 90; x < 120; ++x)
            for (int c = 0; c < 3; ++c) in[4 * size_t(y * 120 + x) + size_t(c)] = 250.f / 255.f;
    const std::vector<float> inside = apply_chrome(GalleryBuffer{in, r}, 4, 7, Rect{0, 0, 60, 40});
    for (size_t i = 0; i < inside.size(); i += 4) ASSERT_EQ(inside[i], 100.f / 255.f) << i / 4;
    const std::vector<float> whole = apply_chrome(GalleryBuffer{in, r}, 4, 7, r);
    EXPECT_EQ(whole[4 * (20 * 120 + 116)], 250.f / 255.f);
}

TEST(Chrome, PixelsPastTheWorkRectangleTakeTheirSlopeAlongItsEdge) {
    // Beyond W's right edge a pixel's vertical slope is read at W's last column, and below
    // W its horizontal slope at W's last row. So stripes drawn well right of and below W
    // (past the luminance blur's reach of W, within the offset smoothing's) leave W alone.
    const Rect r{0, 0, 90, 70};
    const Rect work{10, 10, 40, 30};
    Result<std::vector<float>> read = read_tiles_to_buffer(testing::gallery_test_picture(90, 70), r);
    ASSERT_TRUE(read.ok());
    const std::vector<float>& plain = read.value();
    std::vector<float> striped = plain;
    for (int32_t y = 0; y < 70; ++y)
        for (int32_t x = 0; x < 90; ++x) {
            if (x < work.x + work.width + 6 && y < work.y + work.height + 6) continue;
            const float v = ((x / 3 + y / 3) % 2) ? 1.f : 0.f;
            for (int c = 0; c < 3; ++c) striped[4 * size_t(y * 90 + x) + size_t(c)] = v;
        }
    // Detail 10 blurs the luminance and the grey by 4 pixels; smoothness 10 spreads the
    // offsets 14 pixels.
    const std::vector<float> a = apply_chrome(GalleryBuffer{plain, r}, 10, 10, work);
    const std::vector<float> b = apply_chrome(GalleryBuffer{striped, r}, 10, 10, work);
    for (int32_t y = work.y; y < work.y + work.height; ++y)
        for (int32_t x = work.x; x < work.x + work.width; ++x)
            ASSERT_EQ(a[4 * size_t(y * 90 + x)], b[4 * size_t(y * 90 + x)]) << x << "," << y;
}

TEST(Chrome, WorkRectangleMissingTheBufferLeavesIt) {
    const Rect r{0, 0, 16, 12};
    Result<std::vector<float>> read = read_tiles_to_buffer(testing::gallery_test_picture(16, 12), r);
    ASSERT_TRUE(read.ok());
    for (const Rect& work : {Rect{16, 0, 5, 5}, Rect{0, -9, 16, 9}, Rect{3, 3, 0, 4}, Rect{3, 3, 4, 0}})
        EXPECT_EQ(apply_chrome(GalleryBuffer{read.value(), r}, 4, 7, work), read.value());
}

TEST(Chrome, WithASelectionTakesItsCentreReachAndBoundsFromTheSelectionBox) {
    testing::ensure_gallery_engine();
    const TileMap tiles = testing::gallery_test_picture(140, 90);
    MaskTiles box;
    for (int32_t y = 20; y < 70; ++y)
        for (int32_t x = 50; x < 110; ++x) box.write_value(x, y, 1.f);
    const ParamMap params{{"detail", 4.f}, {"smoothness", 7.f}};
    const OpContext context{{0, 0, 140, 90}, {}, {1.f, 1.f, 1.f}};
    std::optional<GalleryPlan> plan = plan_gallery_op("filter.sketch.chrome", tiles, &box, params, context);
    ASSERT_TRUE(plan);
    ASSERT_EQ(plan->call.work, (Rect{50, 20, 60, 50}));
    const ApplyOpResult out = apply_op("filter.sketch.chrome", tiles, &box, params, context);
    ASSERT_TRUE(out.ok()) << out.error().text();

    // The selected pixels are Chrome of the padded target with W the selection's box, not
    // the target; the rest is untouched.
    const int32_t m = int32_t(plan->margin);
    const Rect padded{-m, -m, 140 + 2 * m, 90 + 2 * m};
    Result<std::vector<float>> read = read_tiles_to_buffer(tiles, padded);
    ASSERT_TRUE(read.ok());
    std::vector<float> pixels = std::move(read.value());
    pad_buffer_edges_clamped(pixels, padded, context.rect);
    const GalleryBuffer buffer{pixels, padded};
    // Tiles hold straight colour; the routines' buffers are premultiplied.
    const TileMap expected = TileMap::from_dense_rect(padded, apply_chrome(buffer, 4, 7, Rect{50, 20, 60, 50}));
    const TileMap from_target = TileMap::from_dense_rect(padded, apply_chrome(buffer, 4, 7, context.rect));
    int differ = 0;
    for (int32_t y = 0; y < 90; ++y)
        for (int32_t x = 0; x < 140; ++x) {
            const Rgba got = out->read_pixel(x, y);
            if (x < 50 || x >= 110 || y < 20 || y >= 70) {
                ASSERT_EQ(got.r, tiles.read_pixel(x, y).r) << x << "," << y;
                continue;
            }
            ASSERT_NEAR(got.r, expected.read_pixel(x, y).r, 1e-6f) << x << "," << y;  // the blend may round
            differ += std::fabs(got.r - from_target.read_pixel(x, y).r) > 1e-6f;
        }
    EXPECT_GT(differ, 0);
}

TEST(Chrome, KeepsItsBytesOnOneThreadAndAcrossRuns) {
    testing::ensure_gallery_engine();
    const TileMap tiles = testing::gallery_test_picture(600, 520);
    const ParamMap params{{"detail", 6.f}, {"smoothness", 3.f}};
    const OpContext context{{0, 0, 600, 520}, {}, {1.f, 1.f, 1.f}};
    const ApplyOpResult all = apply_op("filter.sketch.chrome", tiles, nullptr, params, context);
    const ApplyOpResult again = apply_op("filter.sketch.chrome", tiles, nullptr, params, context);
    const ApplyOpResult one = [&] {
        ScopedPoolSize single(1);
        return apply_op("filter.sketch.chrome", tiles, nullptr, params, context);
    }();
    ASSERT_TRUE(all.ok() && again.ok() && one.ok());
    EXPECT_TRUE(testing::same_pixels(*all, *again));
    EXPECT_TRUE(testing::same_pixels(*all, *one));
    EXPECT_FALSE(testing::same_pixels(*all, tiles));
}

}  // namespace
}  // namespace orvane
