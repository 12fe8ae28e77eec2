// The feathers' outputs pinned by the hash of their bytes, taken before their passes ran as
// vector kernels on planes read in parallel: the tools' Gaussian and box feathers and the
// Feather command's blur, on every compiled instruction set, on one thread and on all.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/parallel.h"
#include "pixels/blur/blur_rows_kernel.h"
#include "selection/feather.h"
#include "selection/feather_selection.h"
#include "selection/mask_reads.h"
#include "support/byte_hash.h"
#include "support/vector_targets.h"

namespace orvane {
namespace {

// A disc, a ramp of levels and a sprinkling of half values over 700 × 530 pixels from
// (−37, 11), so edges cross tiles on every side.
const MaskTiles& irregular_mask() {
    static const MaskTiles mask = [] {
        MaskTiles m;
        for (int y = 11; y < 541; ++y)
            for (int x = -37; x < 663; ++x) {
                float v = 0.f;
                const float dx = float(x) - 200.f, dy = float(y) - 260.f;
                if (dx * dx + dy * dy < 150.f * 150.f) v = 1.f;
                else if (x > 400 && x < 600) v = float((x - 400) % 256) / 255.f;
                if ((x * 7 + y * 13) % 97 == 0) v = 0.5f;
                if (v != 0.f) m.write_value(x, y, v);
            }
        return m;
    }();
    return mask;
}

const Rect kBox{-37, 11, 700, 530};

uint64_t hash_over(const MaskTiles& mask, const Rect& r) {
    const std::vector<float> v = mask_values_in_rect(mask, r);
    return test::fnv1a(v.data(), v.size() * sizeof(float));
}

TEST(FeatherBytes, EveryFeatherGivesThePinnedBytesOnEveryTargetAndPoolSize) {
    struct Gaussian {
        float sigma;
        uint64_t hash;
    };
    struct Command {
        float radius;
        bool canvas_bounds;
        uint64_t hash;
    };
    const Gaussian gaussians[] = {{3.f, 9003616035858462144ull},
                                  {8.f, 3060986817061078388ull},
                                  {33.f, 1886630710674222545ull},
                                  {64.f, 11741516304339666424ull}};
    const Command commands[] = {{5.5f, false, 13036187990940108400ull},
                                {5.5f, true, 18147045619669706183ull},
                                {10.f, true, 7005025061008047974ull},
                                {40.f, false, 14257302260746378924ull}};
    const Rect around{-337, -289, 1300, 1130};
    test::for_each_vector_target(blur_rows_compiled_targets(), [&](int64_t) {
        for (size_t workers : {size_t(1), size_t(0)}) {
            std::optional<ScopedPoolSize> pool;
            if (workers > 0) pool.emplace(workers);
            for (const Gaussian& g : gaussians) {
                const Result<MaskTiles> out = feather_mask(irregular_mask(), g.sigma);
                ASSERT_TRUE(out.ok());
                EXPECT_EQ(hash_over(*out, around), g.hash) << "sigma " << g.sigma << " workers " << workers;
            }
            for (const Command& c : commands) {
                const Result<MaskTiles> out = feather_selection_mask(irregular_mask(), kBox, c.radius, c.canvas_bounds);
                ASSERT_TRUE(out.ok());
                EXPECT_EQ(hash_over(*out, kBox), c.hash)
                    << "radius " << c.radius << " canvas " << c.canvas_bounds << " workers " << workers;
            }
        }
    });
}

}  // namespace
}  // namespace orvane
