// De-Interlace on one column of greys: the rows each rule rebuilds, the tail row, the
// rectangle of one row, alpha and clear pixels, and the engine's flags.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gallery/gallery_test_setup.h"
#include "gallery/texture/de_interlace.h"
#include "ops/apply_op.h"

namespace orvane {
namespace {

// A one-column buffer of straight greys, all with alpha a (rows listed top down).
std::vector<float> grey_column(const std::vector<int>& greys, float a) {
    std::vector<float> px;
    for (int g : greys) px.insert(px.end(), {float(g) / 255.f * a, float(g) / 255.f * a, float(g) / 255.f * a, a});
    return px;
}

std::vector<int> bytes_of(const std::vector<float>& px) {
    std::vector<int> out;
    for (size_t i = 0; i < px.size(); i += 4)
        out.push_back(px[i + 3] > 0.f ? int(std::lround(px[i] / px[i + 3] * 255.f)) : -1);
    return out;
}

struct DeInterlaceCase {
    const char* name;
    std::vector<int> in;
    DeInterlaceFlags flags;
    std::vector<int> expected;
};

TEST(DeInterlace, RowRules) {
    const std::vector<DeInterlaceCase> cases = {
        // Odd Fields, interpolation, 10 rows: row 0 copies row 1, rows 2 the rounded-up mean,
        // rows 4 … 8 the four-tap rule (the lower taps held at row 9), row 9 the tail rule.
        {"odd interpolation, ten rows", {10, 20, 40, 80, 160, 200, 220, 240, 250, 250}, {false, true},
         {20, 20, 50, 80, 142, 200, 231, 240, 249, 251}},
        {"odd duplication, odd count keeps the last row", {10, 20, 30, 40, 50}, {false, false}, {20, 20, 40, 40, 50}},
        {"even duplication copies the row above", {10, 20, 30, 40, 50}, {true, false}, {10, 10, 30, 30, 50}},
        {"even interpolation with its tail", {10, 20, 30, 40, 50}, {true, true}, {10, 20, 30, 42, 52}},
        {"three rows have no tail", {0, 100, 255}, {false, true}, {100, 100, 100}},
        // Row 5: (6 × (255 + 255) − 0 − 255 + 5) / 10 = 281, clamped.
        {"overshoot clamps at a sharp edge", {0, 0, 0, 0, 255, 255, 255, 255, 255, 255}, {true, true},
         {0, 0, 0, 128, 255, 255, 255, 255, 255, 255}},
        {"one row is unchanged", {77}, {false, true}, {77}},
    };
    for (const DeInterlaceCase& c : cases) {
        const int32_t h = int32_t(c.in.size());
        const Rect r{4, 9, 1, h};
        const std::vector<float> in = grey_column(c.in, 1.f);
        EXPECT_EQ(bytes_of(apply_de_interlace(GalleryBuffer{in, r}, r, c.flags)), c.expected) << c.name;
    }
}

TEST(DeInterlace, KeepsAlphaAndClearsTransparentPixels) {
    const Rect r{0, 0, 2, 4};
    std::vector<float> in;
    for (int y = 0; y < 4; ++y) {
        const float a = y == 2 ? 0.f : 0.5f;
        const float g = float(40 * (y + 1)) / 255.f;
        in.insert(in.end(), {g * a, g * a, g * a, a, 0.3f, 0.3f, 0.3f, 0.f});
    }
    const std::vector<float> out = apply_de_interlace(GalleryBuffer{in, r}, r, {false, false});
    // Row 0 takes row 1's byte (80) under its own alpha; row 2 stays clear.
    EXPECT_FLOAT_EQ(out[3], 0.5f);
    EXPECT_FLOAT_EQ(out[0], 80.f / 255.f * 0.5f);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(out[4 * 4 + size_t(c)], 0.f);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(out[4 + size_t(c)], 0.f) << "clear pixel of a replaced row";
    // Kept rows are the input's.
    for (size_t i = 8; i < 16; ++i) EXPECT_EQ(out[i], in[i]);
}

TEST(DeInterlace, OnlyRowsOfTheWorkRectangleChange) {
    // A buffer wider and taller than W: W's rows count from W's top, the rest is the input.
    const Rect b{0, 0, 3, 6}, w{1, 1, 1, 4};
    std::vector<float> in;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 3; ++x) {
            const float g = float(30 * y + x) / 255.f;
            in.insert(in.end(), {g, g, g, 1.f});
        }
    const std::vector<float> out = apply_de_interlace(GalleryBuffer{in, b}, w, {false, false});
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 3; ++x) {
            const size_t i = 4 * size_t(y * 3 + x);
            const bool replaced = x == 1 && (y == 1 || y == 3);
            if (!replaced) {
                EXPECT_EQ(out[i], in[i]) << x << "," << y;
                continue;
            }
            EXPECT_EQ(std::lround(out[i] * 255.f), 30 * (y + 1) + 1) << x << "," << y;
        }
}

TEST(DeInterlace, EngineReadsEliminateAndCreate) {
    testing::ensure_gallery_engine();
    TileMap tiles;
    const int greys[6] = {10, 20, 30, 40, 50, 60};
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 3; ++x) {
            const float g = float(greys[y]) / 255.f;
            tiles.write_pixel(x, y, Rgba{g, g, g, 1.f});
        }
    const OpContext ctx{{0, 0, 3, 6}, {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}};
    ApplyOpResult odd = apply_op("filter.video.de_interlace", tiles, nullptr, {{"eliminate", 0.f}, {"create", 0.f}}, ctx);
    ApplyOpResult even = apply_op("filter.video.de_interlace", tiles, nullptr, {{"eliminate", 0.6f}, {"create", 0.f}}, ctx);
    ASSERT_TRUE(odd.ok());
    ASSERT_TRUE(even.ok());
    EXPECT_EQ(std::lround(odd->read_pixel(1, 0).r * 255.f), 20);
    EXPECT_EQ(std::lround(odd->read_pixel(1, 1).r * 255.f), 20);
    EXPECT_EQ(std::lround(even->read_pixel(1, 1).r * 255.f), 10);
    EXPECT_EQ(std::lround(even->read_pixel(1, 0).r * 255.f), 10);
}

}  // namespace
}  // namespace orvane
