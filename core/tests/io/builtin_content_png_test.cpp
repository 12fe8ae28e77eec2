// The built-in patterns and brush tips come out byte-identical as PNG files whatever the
// pool size and however often they are drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "base/parallel.h"
#include "io/flat/png_file.h"
#include "presets/builtin_brush_tips.h"
#include "presets/builtin_patterns.h"

namespace orvane {
namespace {

// Clamping comes first because a value outside 0 to 1 would not fit in 16 bits and would wrap in
// the cast. lround takes halves away from zero, so 0.5 becomes 32767.5 and then 32768.
uint16_t sample16(float v) { return uint16_t(std::lround(double(std::clamp(v, 0.f, 1.f)) * 65535.0)); }

std::vector<std::vector<uint8_t>> all_as_png() {
    std::vector<std::vector<uint8_t>> files;
    for (const Pattern& p : default_patterns()) {
        std::vector<uint16_t> samples;
        for (float v : p.pixels) samples.push_back(sample16(v));
        auto png = encode_png(PngEncodeInput{p.width, p.height, 4, {}, samples, true, std::nullopt});
        EXPECT_TRUE(png.ok()) << p.name;
        if (png) files.push_back(std::move(*png));
    }
    for (const SampledBrush& b : default_brush_tips()) {
        std::vector<uint16_t> samples;
        for (float v : b.tip) samples.push_back(sample16(v));
        auto png = encode_png(PngEncodeInput{b.width, b.height, 1, {}, samples, true, std::nullopt});
        EXPECT_TRUE(png.ok()) << b.name;
        if (png) files.push_back(std::move(*png));
    }
    return files;
}

TEST(BuiltinContentPng, IdenticalAtEveryPoolSizeAndOnEveryDrawing) {
    std::vector<std::vector<uint8_t>> single;
    {
        ScopedPoolSize one(1);
        single = all_as_png();
    }
    // Checked before any comparison: a failed encode leaves its file out of the list, and two
    // equally short lists would still compare equal.
    ASSERT_EQ(single.size(), 30u);
    std::vector<std::vector<uint8_t>> wide;
    {
        // hardware_concurrency may return 0 or 1, so the floor of 2 keeps this run different from
        // the single one.
        ScopedPoolSize all(std::max(2u, std::thread::hardware_concurrency()));
        wide = all_as_png();
    }
    EXPECT_EQ(wide, single);
    // Both scoped sizes have ended here, so this third drawing runs under the surrounding pool
    // size.
    EXPECT_EQ(all_as_png(), single);
}

}  // namespace
}  // namespace orvane
