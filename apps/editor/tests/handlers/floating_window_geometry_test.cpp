// The size a floating document window opens at for a document area, and the place that
// keeps a window inside the area.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "handlers/floating_window_geometry.h"

namespace orvane::ui {
namespace {

TEST(FloatingWindowGeometry, TheFirstSizeFollowsTheDocumentArea) {
    const struct {
        float w, h;
        std::array<float, 2> size;
    } cases[] = {
        {1000.f, 800.f, {500.f, 440.f}},    // half the width, 55 % of the height
        {1280.f, 740.f, {640.f, 407.f}},
        {500.f, 300.f, {320.f, 240.f}},     // raised to the floor
        {3000.f, 2000.f, {900.f, 700.f}},   // capped
        {600.f, 1000.f, {320.f, 550.f}},    // each axis on its own
        {340.f, 260.f, {300.f, 220.f}},     // no larger than the area less 40
        {190.f, 150.f, {160.f, 120.f}},     // the area less 40 below the least size
        {20.f, 10.f, {160.f, 120.f}},       // an area smaller than a window
        {NAN, 800.f, {320.f, 440.f}},       // no width: the floor stands
    };
    for (const auto& c : cases) EXPECT_EQ(default_floating_window_size(c.w, c.h), c.size) << c.w << " x " << c.h;
}

TEST(FloatingWindowGeometry, AWindowIsHeldInsideTheArea) {
    const std::array<float, 4> area{0.f, 50.f, 1000.f, 800.f};
    const struct {
        const char* what;
        std::array<float, 2> at, size, placed;
    } cases[] = {
        {"inside", {100.f, 100.f}, {300.f, 200.f}, {100.f, 100.f}},
        {"past the right edge", {900.f, 100.f}, {300.f, 200.f}, {700.f, 100.f}},
        {"past the bottom edge", {100.f, 700.f}, {300.f, 200.f}, {100.f, 600.f}},
        {"above and left of the area", {-20.f, 10.f}, {300.f, 200.f}, {0.f, 50.f}},
        {"larger than the area", {40.f, 90.f}, {1200.f, 900.f}, {0.f, 50.f}},
    };
    for (const auto& c : cases) EXPECT_EQ(floating_window_place_inside(c.at, c.size, area), c.placed) << c.what;
}

}  // namespace
}  // namespace orvane::ui
