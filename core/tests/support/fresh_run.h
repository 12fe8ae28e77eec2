#pragma once
// A test whose check needs a process that has done nothing yet (state a process sets
// once, such as the core's start-up) runs itself again alone in a fresh run of this test
// program: spawned, never forked from this one, so no pool thread is copied.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "run_tool.h"

namespace orvane::test {

inline constexpr const char* kFreshRunVariable = "ORVANE_FRESH_RUN";

// True inside the fresh run of the current test.
inline bool in_fresh_run() {
    const char* name = std::getenv(kFreshRunVariable);
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return name && info && std::string(name) == std::string(info->test_suite_name()) + "." + info->name();
}

// The current test run again alone in a fresh process, passing when it passed there.
inline void expect_passes_in_fresh_run() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    ASSERT_NE(info, nullptr);
    const std::string name = std::string(info->test_suite_name()) + "." + info->name();
    ToolOptions options;
    options.environment = environment_with({kFreshRunVariable}, {std::string(kFreshRunVariable) + "=" + name});
    options.merge_err = true;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const ToolRun child = run_tool({self, "--gtest_filter=" + name}, options);
    EXPECT_EQ(child.exit_code, 0) << child.out;
    EXPECT_NE(child.out.find("[       OK ] " + name), std::string::npos) << child.out;
}

}  // namespace orvane::test
