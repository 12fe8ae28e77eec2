// The Texture, Distort and Video routines through the engine: the same pixels away from
// the right and bottom edges on a larger canvas, and the same bytes on one thread and all.
#include <gtest/gtest.h>

#include <cstring>

#include "base/parallel.h"
#include "gallery/gallery_engine.h"
#include "gallery/gallery_test_setup.h"
#include "gallery/texture/texture_test_fixtures.h"
#include "ops/apply_op.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

// Both tests below run on these records. Only the canvas test reads reach; the thread test
// compares whole pictures, so the cases it adds carry 0.
struct RoutineCase {
    const char* id;
    ParamMap params;
    int32_t reach;  // how far from the right and bottom edges the canvas shows
};

// Built on the first call and kept for the whole run. The list is const and shared, so a test that
// needs more cases must append to a copy.
const std::vector<RoutineCase>& tile_independent_cases() {
    static const std::vector<RoutineCase> cases = {
        {"filter.distort.diffuse_glow", {{"graininess", 6.f}, {"glow", 10.f}, {"clear", 15.f}}, 25},
        // Glass: 2 × smoothness + 4 + the refraction depth of distortion 6.
        {"filter.distort.glass", {{"distortion", 6.f}, {"smoothness", 3.f}, {"texture", 1.f}}, 2 * 3 + 4 + glass_refraction_depth(6)},
        // Grain's eight noise kinds (option positions), contrast off its neutral value.
        {"filter.texture.grain", {{"grain", 0.f}, {"intensity", 40.f}, {"contrast", 60.f}}, 2},
        {"filter.texture.grain", {{"grain", 1.f}, {"intensity", 40.f}, {"contrast", 60.f}}, 2},
        {"filter.texture.grain", {{"grain", 2.f}, {"intensity", 40.f}, {"contrast", 60.f}}, 2},
        {"filter.texture.grain", {{"grain", 3.f}, {"intensity", 40.f}, {"contrast", 60.f}}, 2},
        {"filter.texture.grain", {{"grain", 4.f}, {"intensity", 40.f}, {"contrast", 60.f}}, 4},
        {"filter.texture.grain", {{"grain", 5.f}, {"intensity", 40.f}, {"contrast", 60.f}}, 4},
        {"filter.texture.grain", {{"grain", 6.f}, {"intensity", 40.f}, {"contrast", 60.f}}, 2},
        {"filter.texture.grain", {{"grain", 9.f}, {"intensity", 40.f}, {"contrast", 60.f}}, 4},
    };
    return cases;
}

// The two runs differ only in the size of the picture and of the canvas. The comparison relies on
// the small picture holding the same pixels as the top left part of the large one.
TEST(TextureRoutines, PixelsDoNotDependOnTheCanvas) {
    testing::ensure_gallery_engine();
    const TileMap small = testing::gallery_test_picture(512, 512);
    const TileMap large = testing::gallery_test_picture(1024, 1024);
    for (const RoutineCase& c : tile_independent_cases()) {
        ApplyOpResult a = apply_op(c.id, small, nullptr, c.params, testing::texture_canvas(512, 512));
        ApplyOpResult b = apply_op(c.id, large, nullptr, c.params, testing::texture_canvas(1024, 1024));
        ASSERT_TRUE(a.ok() && b.ok()) << c.id;
        // Near its right and bottom edges the small canvas has no further pixels to read where the
        // large one has. With reach 25 the edge is 487, so columns and rows 0 to 486 are compared.
        const int32_t edge = 512 - c.reach;
        for (int32_t y = 0; y < edge; ++y)
            for (int32_t x = 0; x < edge; ++x) {
                const Rgba p = a->read_pixel(x, y), q = b->read_pixel(x, y);
                // Compares the bits of all four floats, which is stricter than ==: 0 and −0 would
                // count as different.
                ASSERT_EQ(std::memcmp(&p, &q, sizeof p), 0) << c.id << " " << x << "," << y;
            }
    }
}

TEST(TextureRoutines, SameBytesOnOneThreadAndOnAll) {
    testing::ensure_gallery_engine();
    const TileMap tiles = testing::gallery_test_picture(300, 270);
    // A copy, because the list is shared with the canvas test, which must not run the six cases
    // added here.
    std::vector<RoutineCase> cases = tile_independent_cases();
    cases.push_back({"filter.video.de_interlace", {{"eliminate", 1.f}, {"create", 1.f}}, 0});
    cases.push_back({"filter.distort.ocean_ripple", {{"size", 7.f}, {"magnitude", 12.f}}, 0});
    cases.push_back({"filter.texture.craquelure", {{"spacing", 20.f}, {"depth", 6.f}, {"brightness", 9.f}}, 0});
    cases.push_back({"filter.texture.mosaic_tiles", {{"tile_size", 14.f}, {"grout", 3.f}, {"lighten", 6.f}}, 0});
    cases.push_back({"filter.texture.patchwork", {{"square_size", 6.f}, {"relief", 14.f}}, 0});
    cases.push_back({"filter.texture.stained_glass", {{"cell_size", 9.f}, {"border", 4.f}, {"light", 3.f}}, 0});
    for (const RoutineCase& c : cases) {
        ApplyOpResult all = apply_op(c.id, tiles, nullptr, c.params, testing::texture_canvas(300, 270));
        // The lambda confines the one-thread pool to this single call. Without that scope the pool
        // would stay at one thread through the next case, and its "all" run would no longer use
        // several threads.
        ApplyOpResult one = [&] {
            ScopedPoolSize single(1);
            return apply_op(c.id, tiles, nullptr, c.params, testing::texture_canvas(300, 270));
        }();
        // Both results are dereferenced on the next line, so a failed call has to end the test
        // here.
        ASSERT_TRUE(all.ok() && one.ok()) << c.id;
        EXPECT_TRUE(testing::same_pixels(*all, *one)) << c.id;
    }
}

}  // namespace
}  // namespace orvane
