// The rulers' tick spacing at a table of zooms.
#include "canvas/ruler_tick_step.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(RulerTickStep, IsARoundStepCoveringSixtyPixels) {
    const struct {
        double scale, step;
    } cases[] = {{1.0, 100.0}, {0.5, 200.0}, {3.0, 20.0}, {6.0, 10.0}, {0.0625, 1000.0},
                 {0.25, 500.0}, {12.0, 5.0}, {60.0, 1.0}, {100.0, 1.0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(ruler_tick_step(c.scale), c.step) << c.scale;
}

}  // namespace
}  // namespace orvane
