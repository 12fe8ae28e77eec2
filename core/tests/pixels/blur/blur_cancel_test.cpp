// A blur started under a raised cancel flag skips its bands and leaves the buffer as it
// was; under a lowered one, or a flag named on another thread, it gives the same bits as
// without any flag.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "base/cancel_flag.h"
#include "pixels/blur/blur_passes.h"

namespace orvane {
namespace {

constexpr int32_t kWidth = 301, kHeight = 97;

std::vector<float> test_buffer() {
    std::vector<float> b(size_t(kWidth) * kHeight * 4);
    for (size_t i = 0; i < b.size(); ++i) b[i] = float((i * 37) % 101) / 100.f;
    return b;
}

std::vector<float> blurred(float radius) {
    std::vector<float> b = test_buffer();
    blur_buffer_by_radius(b, kWidth, kHeight, radius);
    return b;
}

// A small radius (a table kernel) and a large one (three boxes).
class BlurCancel : public ::testing::TestWithParam<float> {};

TEST_P(BlurCancel, ARaisedFlagLeavesTheBufferAsItWas) {
    std::atomic<bool> stop{true};
    std::vector<float> b = test_buffer();
    {
        CancelScope scope(stop);
        blur_buffer_by_radius(b, kWidth, kHeight, GetParam());
    }
    EXPECT_EQ(b, test_buffer());
    // The scope ended: the next blur on this thread runs to its end.
    b = test_buffer();
    blur_buffer_by_radius(b, kWidth, kHeight, GetParam());
    EXPECT_EQ(b, blurred(GetParam()));
}

TEST_P(BlurCancel, ALoweredFlagOrOneOfAnotherThreadChangesNoBit) {
    const std::vector<float> expected = blurred(GetParam());
    ASSERT_NE(expected, test_buffer());
    std::atomic<bool> down{false};
    {
        CancelScope scope(down);
        std::vector<float> b = test_buffer();
        blur_buffer_by_radius(b, kWidth, kHeight, GetParam());
        EXPECT_EQ(b, expected);
    }
    std::atomic<bool> raised{true};
    CancelScope elsewhere(raised);
    std::vector<float> b = test_buffer();
    std::thread([&] { blur_buffer_by_radius(b, kWidth, kHeight, GetParam()); }).join();
    EXPECT_EQ(b, expected);
}

INSTANTIATE_TEST_SUITE_P(Radii, BlurCancel, ::testing::Values(1.5f, 12.f));

}  // namespace
}  // namespace orvane
