// The gallery filters built on window ranks, statistics and sums (squares, diagonal lines,
// bands and stroke taps), at their defaults and at settings that stretch their windows: their bytes are
// pinned on a small picture with clear and half-clear pixels, on every vector target and
// on one thread as on the whole pool, so a faster walk of the same windows is the same
// filter.
#include <gtest/gtest.h>

#include <hwy/targets.h>

#include <ios>
#include <string>
#include <vector>

#include "base/parallel.h"
#include "gallery/artistic/artistic_test_support.h"
#include "gallery/gallery_test_setup.h"
#include "pixels/vector_target.h"
#include "support/byte_hash.h"

namespace orvane {
namespace {

// Runs one small picture through a list of filters and settings and compares a hash of each
// output's floats with a stored value. Each case goes through output_hash, which applies the
// operation, flattens the result and hashes its bytes. The test does this for each runnable vector
// target and then again with a pool of one thread. The gallery engine has to be installed before
// the first operation is applied, and the forced vector target is global state that must be reset
// afterwards.
struct PinnedCase {
    const char* id;
    ParamMap params;  // missing keys take the filter's defaults
    // The hash belongs to the test's picture and its size as much as to the filter: changing
    // either changes the values of the whole table.
    uint64_t hash;
};

const std::vector<PinnedCase>& pinned_cases() {
    // Built on the first call and kept, so the returned reference stays valid for the loops over
    // it.
    static const std::vector<PinnedCase> cases = {
        {"filter.artistic.dry_brush", {}, 0x4ce212fffa1bb16ull},
        {"filter.artistic.dry_brush", {{"size", 10.f}, {"detail", 0.f}, {"texture", 3.f}}, 0x8dbc569e393961cbull},
        {"filter.artistic.dry_brush", {{"size", 0.f}, {"detail", 10.f}, {"texture", 2.f}}, 0x4d368c6fdb85f9daull},
        {"filter.brush_strokes.angled_strokes", {}, 0x703628b438e4732full},
        {"filter.brush_strokes.angled_strokes", {{"balance", 0.f}, {"length", 50.f}, {"sharpness", 10.f}}, 0x9a58c7360b539169ull},
        {"filter.brush_strokes.angled_strokes", {{"balance", 100.f}, {"length", 3.f}, {"sharpness", 0.f}}, 0x9da5aff5c8bc89ffull},
        {"filter.brush_strokes.dark_strokes", {}, 0x1809f05fe4e63187ull},
        {"filter.brush_strokes.dark_strokes", {{"balance", 10.f}, {"black", 0.f}, {"white", 10.f}}, 0xd73303252297b250ull},
        {"filter.brush_strokes.crosshatch", {}, 0x2396aaf080c90b7cull},
        {"filter.brush_strokes.crosshatch", {{"length", 50.f}, {"sharpness", 20.f}, {"strength", 3.f}}, 0xbca69bbe3ee4f95eull},
        {"filter.brush_strokes.crosshatch", {{"length", 4.f}, {"sharpness", 0.f}, {"strength", 2.f}}, 0x359c53481d15ec70ull},
        {"filter.artistic.underpainting", {}, 0xcb35202fe0071174ull},
        {"filter.artistic.underpainting", {{"brush", 40.f}, {"coverage", 0.f}}, 0x96c04f2258bd1b94ull},
        {"filter.artistic.palette_knife", {}, 0xe99e6bfa38b5c1efull},
        {"filter.artistic.palette_knife", {{"stroke_size", 50.f}, {"stroke_detail", 1.f}, {"softness", 10.f}}, 0xa85a653ea084a94cull},
        {"filter.artistic.rough_pastels", {}, 0x85fb1be998411225ull},
        {"filter.artistic.rough_pastels", {{"length", 40.f}, {"detail", 1.f}, {"texture", 3.f}, {"light", 5.f}}, 0x771e0e68b3e6da53ull},
        {"filter.artistic.rough_pastels", {{"length", 0.f}, {"detail", 20.f}}, 0xb61ee12cc232764dull},
        {"filter.sketch.chrome", {}, 0x1c8bc240dc6f9adcull},
        {"filter.sketch.chrome", {{"detail", 10.f}, {"smoothness", 0.f}}, 0xd097f1ff85e28c69ull},
    };
    return cases;
}

uint64_t output_hash(const PinnedCase& c, const TileMap& tiles, int32_t w, int32_t h) {
    ApplyOpResult out = apply_op(c.id, tiles, nullptr, c.params, testing::canvas_of(w, h));
    EXPECT_TRUE(out.ok()) << c.id;
    // EXPECT_TRUE does not leave the function, so this return keeps value() from being called on a
    // failed result.
    if (!out.ok()) return 0;
    const std::vector<float> floats = testing::dense_of(out.value(), Rect{0, 0, w, h});
    // Hashing the raw bytes tells apart even 0.0 and −0.0, so equal hashes stand for bit equality,
    // not for closeness.
    return test::fnv1a(floats.data(), floats.size() * sizeof(float));
}

TEST(WindowFilterBytes, PinnedOnEveryVectorTargetAndPoolSize) {
    testing::ensure_gallery_engine();
    // 97 is 12 · 8 + 1, so a row does not divide evenly into vectors of 2, 4, 8 or 16 lanes and
    // the leftover pixels are exercised too.
    constexpr int32_t kW = 97, kH = 71;
    const TileMap tiles = testing::gallery_test_picture(kW, kH);
    for (const std::string& target : runnable_vector_targets()) {
        ASSERT_TRUE(force_vector_target(target).ok());
        for (const PinnedCase& c : pinned_cases()) {
            // Kept in a variable so that a failure can print it in hex; the parameters are printed
            // as well because one id has several cases.
            const uint64_t hash = output_hash(c, tiles, kW, kH);
            EXPECT_EQ(hash, c.hash) << target << " " << c.id << " " << ::testing::PrintToString(c.params) << " 0x"
                                    << std::hex << hash;
        }
    }
    // Zero lifts the forced choice, so the one-thread run and later tests use the target Highway
    // detects.
    hwy::SetSupportedTargetsForTest(0);
    const ScopedPoolSize one(1);
    for (const PinnedCase& c : pinned_cases())
        EXPECT_EQ(output_hash(c, tiles, kW, kH), c.hash) << "one thread " << c.id;
}

}  // namespace
}  // namespace orvane
