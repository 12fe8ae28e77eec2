#pragma once
// A test that needs an independent peer program (ImageMagick, xvfb-run, python3 with
// lz4 …) states it with ORVANE_REQUIRE_PEER(check), where `check` is an
// AssertionResult such as tool_present("convert", "imagemagick"). When the peer is
// missing the test is skipped on a developer's machine, but fails where the environment
// variable CI is "true", so a CI run can never pass by skipping. Like ASSERT_*, it
// returns from the function it stands in: use it in the test body.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

#include "run_tool.h"

namespace orvane::test {

inline bool running_in_ci() {
    const char* ci = std::getenv("CI");
    return ci && std::string_view(ci) == "true";
}

}  // namespace orvane::test

// The switch keeps an `else` after the macro from binding to its inner `if`.
#define ORVANE_REQUIRE_PEER(check)                                                           \
    switch (0)                                                                               \
    case 0:                                                                                  \
    default:                                                                                 \
        if (const ::testing::AssertionResult orvane_peer_found_ = (check)) {                 \
        } else if (::orvane::test::running_in_ci())                                          \
            GTEST_FAIL() << orvane_peer_found_.message() << " (CI is \"true\": a missing peer fails)"; \
        else                                                                                 \
            GTEST_SKIP() << orvane_peer_found_.message()
