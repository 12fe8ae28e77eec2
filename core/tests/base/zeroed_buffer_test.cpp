#include "base/zeroed_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orvane {
namespace {

TEST(ZeroedVector, GrownFreshItHoldsZerosAndWrittenValuesStay) {
    ZeroedVector<float> field;
    field.resize(size_t(1) << 22);  // pages the system hands out zeroed
    EXPECT_TRUE(std::all_of(field.begin(), field.end(), [](float v) { return v == 0.f; }));
    field[12345] = 2.5f;
    field.push_back(7.f);  // a grown copy keeps what was written
    EXPECT_EQ(field[12345], 2.5f);
    EXPECT_EQ(field.back(), 7.f);
    ZeroedVector<float> ones;
    ones.assign(1000, 1.f);  // a value given is written
    EXPECT_TRUE(std::all_of(ones.begin(), ones.end(), [](float v) { return v == 1.f; }));
}

}  // namespace
}  // namespace orvane
