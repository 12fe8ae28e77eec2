// The colour adjustments through the filter door: one undoable step named after the
// adjustment, never a recent filter.
#include <gtest/gtest.h>

#include "image/filter_on_active_layer.h"
#include "image/recent_filters.h"
#include "ops/adjust/colour_adjust_ops.h"
#include "ops/registry/register_operations.h"
#include "support/filter_session.h"

namespace orvane {
namespace {

using testing::active_tiles;
using testing::session_with_layer;

TEST(ColourAdjustmentDoor, HueSaturationOnTheActiveLayerIsOneUndoableStep) {
    // Descriptions are registered before the kernels are attached. Clearing the recent list, which
    // other tests may have filled, gives the emptiness check below its meaning.
    register_operation_descriptions();
    attach_colour_adjustment_kernels();
    clear_recent_filters();
    const Rgba orange{200.f / 255.f, 100.f / 255.f, 40.f / 255.f, 1.f};
    EditSession session = session_with_layer(5, 3, orange);
    ASSERT_TRUE(run_filter_on_active_layer(session, "image.adjust.hue_saturation", {{"saturation", -100.f}}).ok());
    // Full desaturation leaves the midpoint of the largest and smallest channel: (200 + 40) / 2 =
    // 120.
    const float grey = 120.f / 255.f;
    EXPECT_EQ(active_tiles(session).read_pixel(4, 2), (Rgba{grey, grey, grey, 1.f}));
    // Stops the test here if no step was recorded, since the next line reads the last one.
    ASSERT_EQ(session.history.undo_count(), 1u);
    EXPECT_EQ(session.history.undo_list().back().step->name(), "Hue/Saturation");
    EXPECT_TRUE(recent_filters_list().empty());
    ASSERT_TRUE(session.undo().ok());
    EXPECT_EQ(active_tiles(session).read_pixel(4, 2), orange);

    // Starts from the orange that undo restored; on the grey layer the mix would give about 120,
    // not 128.
    ASSERT_TRUE(run_filter_on_active_layer(session, "image.adjust.channel_mixer", {{"monochrome", 1.f}}).ok());
    EXPECT_EQ(session.history.undo_list().back().step->name(), "Channel Mixer");
    const Rgba mono = active_tiles(session).read_pixel(0, 0);
    // 40 % red, 40 % green, 20 % blue of (200, 100, 40) in 10-bit fixed point: level 128.
    EXPECT_EQ(mono, (Rgba{128.f / 255.f, 128.f / 255.f, 128.f / 255.f, 1.f}));
}

}  // namespace
}  // namespace orvane
