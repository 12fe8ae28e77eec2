#include "pixels/preview_bytes.h"

#include <gtest/gtest.h>

#include <hwy/targets.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/numeric.h"
#include "pixels/vector_target.h"

namespace orvane {
namespace {

// Every target gives preview_byte's byte for the values where the rounding turns (each
// (k + 0.5) / 255 and its float neighbours), the ends and what lies past them, and NaN.
TEST(PreviewBytes, EveryVectorTargetGivesPreviewBytesBytes) {
    std::vector<float> values = {std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
                                 -0.f, 0.f, 1e-45f, -1e-45f, 1.f, std::nextafter(1.f, 2.f), 2.f, -3.f,
                                 std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                                 3e38f};
    for (int k = 0; k < 256; ++k) {
        const float turn = (float(k) + 0.5f) / 255.f;
        values.insert(values.end(), {std::nextafter(turn, 0.f), turn, std::nextafter(turn, 1.f), float(k) / 255.f});
    }
    const std::vector<std::string> targets = runnable_vector_targets();
    ASSERT_FALSE(targets.empty());
    for (const std::string& target : targets) {
        ASSERT_TRUE(force_vector_target(target).ok()) << target;
        // Every start and length around the vector widths, so that each lane meets each value.
        for (size_t first = 0; first < 17; ++first) {
            const size_t count = values.size() - first;
            std::vector<uint8_t> got(count + 1, 0xAB);
            preview_bytes(values.data() + first, count, got.data());
            for (size_t i = 0; i < count; ++i)
                ASSERT_EQ(got[i], preview_byte(values[first + i])) << target << " value " << values[first + i];
            EXPECT_EQ(got[count], 0xAB) << target;
        }
    }
    hwy::SetSupportedTargetsForTest(0);
}

}  // namespace
}  // namespace orvane
