#pragma once
// For the tests of the layer style parameters: the gradient library at its initial
// contents and a pattern library of five 1 × 1 patterns "P0" … "P4", both put back after
// each test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/pattern_library.h"
#include "model/gradient_library.h"

namespace orvane::test {

class StyleLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_gradient_library();
        std::vector<Pattern> five;
        for (int i = 0; i < 5; ++i) five.push_back(Pattern{"P" + std::to_string(i), 1, 1, {0, 0, 0, 1}});
        ASSERT_TRUE(replace_library_patterns(five));
    }
    void TearDown() override {
        reset_gradient_library();
        replace_library_patterns({});
    }
};

}  // namespace orvane::test
