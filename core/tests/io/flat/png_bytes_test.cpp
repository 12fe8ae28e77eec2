// The bytes of PNG export pinned by hashes taken from today's encoder: a faster encoder
// (rows filtered on the pool) must give exactly these files, on one thread and on all.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "base/parallel.h"
#include "io/flat/png_file.h"

namespace orvane {
namespace {

uint64_t fnv1a(const void* data, size_t size) {
    uint64_t h = 1469598103934665603ull;
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// Smooth runs, noise and flat areas, so every row filter wins somewhere.
uint32_t sample(uint32_t x, uint32_t y, uint32_t c) {
    const uint32_t h = x * 73856093u ^ y * 19349663u ^ c * 83492791u;
    if ((y / 16) % 3 == 0) return (x * (c + 1) + y) & 0xFFFF;
    if ((y / 16) % 3 == 1) return (h >> 7) & 0xFFFF;
    return (x / 50) * 4000u;
}

TEST(PngBytes, ExportGivesThePinnedBytesOnEveryPoolSize) {
    struct Case {
        uint32_t width, height, channels;
        bool sixteen_bit;
        bool icc;
        uint64_t hash;
    };
    const Case cases[] = {
        {333, 211, 3, false, false, 16230733822665626717ull}, {333, 211, 4, false, true, 15116901072665123746ull},
        {190, 97, 1, false, false, 839397457053766675ull},  {190, 97, 2, true, false, 158175774520295225ull},
        {257, 130, 4, true, false, 2903392136916188088ull},
    };
    const std::vector<uint8_t> profile(600, 7);
    for (const Case& c : cases) {
        std::vector<uint8_t> s8(size_t(c.width) * c.height * c.channels);
        std::vector<uint16_t> s16(s8.size());
        for (uint32_t y = 0; y < c.height; ++y)
            for (uint32_t x = 0; x < c.width; ++x)
                for (uint32_t ch = 0; ch < c.channels; ++ch) {
                    const size_t i = (size_t(y) * c.width + x) * c.channels + ch;
                    s16[i] = uint16_t(sample(x, y, ch));
                    s8[i] = uint8_t(s16[i] >> 3);
                }
        PngEncodeInput in;
        in.width = c.width;
        in.height = c.height;
        in.channels = c.channels;
        in.sixteen_bit = c.sixteen_bit;
        in.samples8 = s8;
        in.samples16 = s16;
        if (c.icc) in.icc_profile = std::span<const uint8_t>(profile);
        for (size_t workers : {size_t(1), size_t(0)}) {
            std::optional<ScopedPoolSize> pool;
            if (workers > 0) pool.emplace(workers);
            const Result<std::vector<uint8_t>> png = encode_png(in);
            ASSERT_TRUE(png.ok());
            EXPECT_EQ(fnv1a(png->data(), png->size()), c.hash)
                << c.width << " x " << c.height << " channels " << c.channels << " workers " << workers;
        }
    }
}

}  // namespace
}  // namespace orvane
