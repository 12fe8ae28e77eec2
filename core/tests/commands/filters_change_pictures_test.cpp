// Every filter of the operation table, run at its defaults on a noise picture, changes
// it, so a filter whose kernel silently hands back its input cannot land. The few that
// leave a picture as it is at their defaults say why.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "commands/core_startup.h"
#include "ops/apply_op.h"
#include "ops/op_table.h"

namespace orvane {
namespace {

// Large enough for Spin Blur at its defaults to sweep more than one sample per pixel.
constexpr int32_t kWidth = 160, kHeight = 128;

// 8-bit noise, every fifth pixel half transparent.
TileMap noise_picture() {
    std::mt19937 gen(29);
    TileMap tiles;
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            const float a = (x + 3 * y) % 5 == 0 ? 128.f / 255.f : 1.f;
            tiles.write_pixel(x, y, Rgba{float(gen() % 256) / 255.f, float(gen() % 256) / 255.f,
                                         float(gen() % 256) / 255.f, a});
        }
    return tiles;
}

// The filters that keep a picture at their defaults, and why.
const std::map<std::string, std::string>& unchanged_at_defaults() {
    static const std::map<std::string, std::string> ids = {
        {"filter.camera_raw", "every control at 0 and the look \"Color\" pass each colour through unchanged"},
        {"filter.distort.shear", "no point curve and amount 0 give every row the offset 0"},
        {"filter.gallery", "a map without \"n\" is a stack of no effect, which gives the tiles back"},
        {"filter.lens_correction", "no correction and no lens profile: every pixel samples its own centre"},
        {"filter.other.offset", "a shift of (0, 0) takes every pixel from itself"},
    };
    return ids;
}

// Within float noise: a routine that hands back its input still passes the translucent
// pixels through premultiplied floats and back, which moves their last bits.
bool same_pixels(const TileMap& a, const TileMap& b) {
    constexpr float kNoise = 1.f / 1024.f;
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            const Rgba p = a.read_pixel(x, y), q = b.read_pixel(x, y);
            if (std::fabs(p.r - q.r) > kNoise || std::fabs(p.g - q.g) > kNoise || std::fabs(p.b - q.b) > kNoise ||
                std::fabs(p.a - q.a) > kNoise)
                return false;
        }
    return true;
}

TEST(FiltersChangePictures, EveryFilterAtItsDefaultsChangesANoisePicture) {
    start_core(CoreServices{});
    const TileMap picture = noise_picture();
    OpContext context;
    context.rect = Rect{0, 0, kWidth, kHeight};
    context.foreground = Rgb{0.8f, 0.3f, 0.1f};
    std::vector<std::string> unchanged;
    size_t filters = 0;
    for (const OpEntry& entry : op_table()) {
        if (!entry.id.starts_with("filter.") || !entry.runs()) continue;
        ++filters;
        SCOPED_TRACE(entry.id);
        ApplyOpResult result = apply_op(entry.id, picture, nullptr, {}, context);
        ASSERT_TRUE(result.ok()) << result.error().text();
        if (same_pixels(*result, picture)) unchanged.push_back(entry.id);
    }
    EXPECT_GT(filters, 100u);
    std::sort(unchanged.begin(), unchanged.end());
    std::vector<std::string> expected;
    for (const auto& [id, why] : unchanged_at_defaults()) expected.push_back(id);
    EXPECT_EQ(unchanged, expected);
}

}  // namespace
}  // namespace orvane
