// Levels through its tables gives the same floats as its gamma worked out per value: every
// input on the 8-bit grid (each whole step and every float the grid's tolerance takes in
// around it), the floats around zero, off the grid and the odd ones, for a table of records.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include "ops/adjust/tone_param_lists.h"
#include "ops/adjust/tone_pixels.h"
#include "model/param_spec.h"
#include "ops/apply_op.h"
#include "ops/op_registry.h"
#include "ops/adjust/tone_adjustment_ops.h"
#include "ops/registry/register_operations.h"
#include "pixels/channel_rules.h"
#include "support/op_table_guard.h"

namespace orvane {
namespace {

LevelsChannel record(float in_black, float in_white, float gamma, float out_black, float out_white) {
    LevelsChannel r;
    r.in_black = in_black;
    r.in_white = in_white;
    r.gamma = gamma;
    r.out_black = out_black;
    r.out_white = out_white;
    return r;
}

// Defaults, a painter's (black 20, gamma 1.4), a gamma below 1, gammas with a toe, the
// largest, a narrowed output, white two levels above black, and NaN bounds.
std::vector<LevelsChannel> records() {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    return {record(0, 255, 1, 0, 255),       record(20, 255, 1.4f, 0, 255),  record(0, 255, 0.5f, 0, 255),
            record(10, 200, 2.f, 0, 255),    record(0, 255, 9.99f, 0, 255),  record(30, 220, 1.17f, 12, 240),
            record(100, 101, 1.f, 0, 255),   record(255, 0, 3.3f, 255, 0),   record(nan, 255, 1.f, 0, 255),
            record(0, nan, 1.4f, 0, 255),    record(0, 255, nan, 0, 255),    record(0, 255, 1.f, nan, 255)};
}

// Every float the grid's tolerance takes in around the whole steps −2 … 300 (zero's
// neighbourhood, a billion floats, every 4096th of them), the exact steps, and the odd ones.
std::vector<float> inputs() {
    std::vector<float> v;
    for (int32_t k = -2; k <= 300; ++k) {
        const float at = float(k) / 255.f;
        v.push_back(at);
        if (k == 0) continue;
        for (float f = at; on_8bit_grid(f); f = std::nextafter(f, 1e9f)) v.push_back(f);
        for (float f = at; on_8bit_grid(f); f = std::nextafter(f, -1e9f)) v.push_back(f);
    }
    const uint32_t near_zero = std::bit_cast<uint32_t>(0.001f / 255.f);
    for (uint32_t bits = 0; bits <= near_zero; bits += 4096)
        for (const uint32_t sign : {0u, 0x80000000u}) v.push_back(std::bit_cast<float>(bits | sign));
    for (const float odd : {-0.f, std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(), 1e30f})
        v.push_back(odd);
    std::mt19937 random(97);
    std::uniform_real_distribution<float> share(-0.1f, 1.1f);
    for (int i = 0; i < 20000; ++i) v.push_back(share(random));
    return v;
}

TEST(LevelsTables, GiveEveryRecordsOwnFloatForEveryInput) {
    const std::vector<float> in = inputs();
    ASSERT_GT(in.size(), 500000u);
    for (const LevelsChannel& r : records()) {
        const LevelsTables tables = levels_tables({r, r, r, r});
        for (const float v : in) {
            const float want = apply_levels_record(r, v), got = apply_levels_record(tables, 1, v);
            ASSERT_EQ(std::bit_cast<uint32_t>(want), std::bit_cast<uint32_t>(got))
                << "input " << v << " (bits " << std::bit_cast<uint32_t>(v) << "), black " << r.in_black
                << ", white " << r.in_white << ", gamma " << r.gamma;
        }
    }
}

// The channel's record, then the master one, as the layer and the command run them (an
// input exactly k / 255 through the two composed in one table), with each record of the
// table as master and as a channel's.
TEST(LevelsTables, RunChannelThenMasterAsTheRowsDo) {
    const std::vector<float> in = inputs();
    for (const LevelsChannel& r : records()) {
        const std::array<LevelsChannel, 4> rows{r, record(0, 240, 0.8f, 5, 255), r, record(20, 255, 1.4f, 0, 255)};
        const LevelsTables tables = levels_tables(rows);
        for (const float v : in)
            for (size_t c = 0; c < 3; ++c)
                ASSERT_EQ(std::bit_cast<uint32_t>(levels_channel_value(rows, c, v)),
                          std::bit_cast<uint32_t>(levels_channel_value(tables, c, v)))
                    << "input " << v << ", channel " << c << ", black " << r.in_black << ", gamma " << r.gamma;
    }
}

// The command on 8-bit pixels gives each channel's own function of its value.
TEST(LevelsTables, TheCommandMapsEveryEightBitLevelAsTheRecordsDo) {
    const testing::OpTableGuard guard;
    register_operation_descriptions();
    attach_tone_adjustment_kernels();
    const std::optional<OpSpec> spec = find_op_spec("image.adjust.levels");
    ASSERT_TRUE(spec);
    const ParamMap params = resolve_op_params(
        spec->params, {{"in_black", 20.f}, {"gamma", 1.4f}, {"green_in_white", 230.f}, {"blue_gamma", 0.7f}});
    TileMap tiles;
    for (int32_t k = 0; k < 256; ++k)
        tiles.write_pixel(k, 0, Rgba{float(k) / 255.f, float(255 - k) / 255.f, 1.f - float(k) / 255.f, 1.f});
    ApplyOpResult out = apply_op("image.adjust.levels", tiles, nullptr, params, OpContext{Rect{0, 0, 256, 1}, {}, {}});
    ASSERT_TRUE(out.ok());
    const std::array<LevelsChannel, 4> rows = levels_channel_rows(params);
    for (int32_t k = 0; k < 256; ++k) {
        const Rgba a = tiles.read_pixel(k, 0), b = out.value().read_pixel(k, 0);
        EXPECT_EQ(std::bit_cast<uint32_t>(b.r), std::bit_cast<uint32_t>(levels_channel_value(rows, 0, a.r))) << k;
        EXPECT_EQ(std::bit_cast<uint32_t>(b.g), std::bit_cast<uint32_t>(levels_channel_value(rows, 1, a.g))) << k;
        EXPECT_EQ(std::bit_cast<uint32_t>(b.b), std::bit_cast<uint32_t>(levels_channel_value(rows, 2, a.b))) << k;
    }
}

}  // namespace
}  // namespace orvane
