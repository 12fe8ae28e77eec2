#pragma once
// Helpers of the model record tests: the JSON helpers of support/json_text.h, error
// tables and a sample gradient overlay.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "model/records/model_records.h"
#include "support/json_text.h"

namespace orvane::records_test {

using test::expect_round_trip;
using test::read;
using test::read_error;
using test::write;
using test::write_error;

// A gradient overlay from black to white with every other field at its plain value.
inline GradientOverlay two_colour_gradient() {
    GradientOverlay g;
    g.blend = BlendMode::Normal;
    g.from = Rgb{0.f, 0.f, 0.f};
    g.to = Rgb{1.f, 1.f, 1.f};
    g.opacity = 1.f;
    g.angle = 90.f;
    g.reverse = false;
    g.style = 0;
    g.scale = 1.f;
    return g;
}

struct ErrorCase {
    const char* name;
    std::string got;
    const char* want;
};

inline void expect_errors(std::initializer_list<ErrorCase> cases) {
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

}  // namespace orvane::records_test
