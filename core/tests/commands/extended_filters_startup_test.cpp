// After start_core, every extended filter runs through apply_op with the registry's own
// descriptions: its parameters resolved from the defaults, its kernel attached at start-up.
#include <gtest/gtest.h>

#include <string>

#include "commands/core_startup.h"
#include "ops/apply_op.h"

namespace orvane {
namespace {

TEST(ExtendedFiltersStartup, EveryServedIdRunsWithTheRegistryDefaults) {
    start_core(CoreServices{});
    TileMap tiles;
    // Red rises with x up to 245 at x = 49, while green wraps: y = 36 gives 252 and y = 37 gives
    // 259 % 256 = 3. The picture so has smooth slopes and one hard edge.
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 50; ++x)
            tiles.write_pixel(x, y, Rgba{float((x * 5) % 256) / 255.f, float((y * 7) % 256) / 255.f, 0.5f, 1.f});
    OpContext ctx;
    ctx.rect = Rect{0, 0, 50, 40};
    for (const char* id : {"filter.blur.lens", "filter.blur.shape", "filter.render.tree", "filter.render.flame",
                           "filter.other.custom", "filter.distort.shear", "filter.render.lighting",
                           "filter.stylize.extrude", "filter.distort.displace", "image.adjust.hdr_toning",
                           "filter.blur_gallery.iris", "filter.blur_gallery.path", "filter.blur_gallery.spin",
                           "filter.blur_gallery.field", "filter.adaptive_wide_angle", "filter.render.picture_frame",
                           "filter.blur_gallery.tilt_shift", "filter.sharpen.shake_reduction", "filter.blur.blur",
                           "filter.sharpen.sharpen"}) {
        // The result goes to out and tiles stays as painted, so no filter sees the output of the
        // one before it.
        ApplyOpResult out = apply_op(id, tiles, nullptr, {}, ctx);
        // Only success is checked, not the pixels. The first failure ends the test, and the id in
        // the message tells which filter it was.
        ASSERT_TRUE(out.ok()) << id << ": " << out.error().text();
    }
}

}  // namespace
}  // namespace orvane
