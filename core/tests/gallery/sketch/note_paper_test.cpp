// Note Paper: its two paper levels, the relief along dark edges only, alpha and clear
// pixels, the grain's tile independence and the same bytes at every pool size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

#include "base/parallel.h"
#include "gallery/gallery_test_setup.h"
#include "gallery/sketch/note_paper.h"
#include "ops/apply_op.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

const OpContext kBlackOnWhite{{0, 0, 64, 48}, {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}};

std::vector<float> dense(const TileMap& tiles, const Rect& r) {
    Result<std::vector<float>> b = read_tiles_to_buffer(tiles, r);
    EXPECT_TRUE(b.ok());
    return b.ok() ? std::move(b.value()) : std::vector<float>{};
}

TEST(NotePaper, ReliefAndGrainZeroGiveTheTwoPaperGreys) {
    const Rect r{0, 0, 64, 48};
    const std::vector<float> in = dense(testing::gallery_test_picture(64, 48), r);
    const std::vector<float> out = apply_note_paper(GalleryBuffer{in, r}, 25.f, 0.f, 0, kBlackOnWhite);
    std::set<int> levels;
    for (size_t i = 0; i < in.size(); i += 4) {
        const float a = in[i + 3];
        ASSERT_EQ(out[i + 3], a);
        if (!(a > 0.f)) {
            ASSERT_EQ(out[i] + out[i + 1] + out[i + 2], 0.f);
            continue;
        }
        const float level = out[i] / a * 255.f;
        ASSERT_NEAR(level, std::round(level), 1e-3f);
        ASSERT_EQ(out[i], out[i + 1]);
        levels.insert(int(std::round(level)));
    }
    EXPECT_EQ(levels, (std::set<int>{179, 255}));
}

TEST(NotePaper, BalanceZeroMarksNothingDarkAndFlatPaperHasNoRelief) {
    const Rect r{0, 0, 30, 20};
    const std::vector<float> in = dense(testing::gallery_test_picture(30, 20), r);
    // Relief 25 on an all-light sheet without grain: every row above cancels the row below.
    const std::vector<float> out = apply_note_paper(GalleryBuffer{in, r}, 0.f, 0.f, 25, kBlackOnWhite);
    for (size_t i = 0; i < in.size(); i += 4) ASSERT_EQ(out[i], in[i + 3]) << i / 4;
}

TEST(NotePaper, ReliefShowsAlongTheEdgesOfDarkAreas) {
    const Rect r{0, 0, 20, 20};
    std::vector<float> in(4 * 400, 1.f);
    for (int32_t y = 8; y < 20; ++y)
        for (int32_t x = 0; x < 20; ++x) std::fill_n(in.begin() + 4 * (y * 20 + x), 3, 0.f);
    const std::vector<float> out = apply_note_paper(GalleryBuffer{in, r}, 30.f, 0.f, 8, kBlackOnWhite);
    // Factor 76: d = 1 on each dark pixel, three of them below row 7 push it down by 228.
    EXPECT_EQ(std::round(out[4 * (7 * 20 + 5)] * 255.f), 27.f);
    // The first dark row: nothing above presses it up, the dark row below sinks it to 0.
    EXPECT_EQ(std::round(out[4 * (8 * 20 + 5)] * 255.f), 0.f);
    EXPECT_EQ(std::round(out[4 * (2 * 20 + 5)] * 255.f), 255.f);
    EXPECT_EQ(std::round(out[4 * (15 * 20 + 5)] * 255.f), 179.f);
}

TEST(NotePaper, GrainJoinsAcrossTilesAndKeepsItsBytesOnOneThread) {
    testing::ensure_gallery_engine();
    const ParamMap params{{"balance", 20.f}, {"graininess", 15.f}, {"relief", 12.f}};
    const TileMap small = testing::gallery_test_picture(512, 512), large = testing::gallery_test_picture(1024, 1024);
    const ApplyOpResult a = apply_op("filter.sketch.note_paper", small, nullptr, params, {{0, 0, 512, 512}, {}, {1.f, 1.f, 1.f}});
    const ApplyOpResult b = apply_op("filter.sketch.note_paper", large, nullptr, params, {{0, 0, 1024, 1024}, {}, {1.f, 1.f, 1.f}});
    ASSERT_TRUE(a.ok() && b.ok());
    for (int32_t y = 0; y < 510; ++y)
        for (int32_t x = 0; x < 510; ++x) {
            const Rgba p = a->read_pixel(x, y), q = b->read_pixel(x, y);
            ASSERT_EQ(std::memcmp(&p, &q, sizeof p), 0) << x << "," << y;
        }
    const ApplyOpResult one = [&] {
        ScopedPoolSize single(1);
        return apply_op("filter.sketch.note_paper", small, nullptr, params, {{0, 0, 512, 512}, {}, {1.f, 1.f, 1.f}});
    }();
    ASSERT_TRUE(one.ok());
    EXPECT_TRUE(testing::same_pixels(*a, *one));
}

}  // namespace
}  // namespace orvane
