#pragma once
// Tests that need a real X server of their own: the test program runs itself again under
// xvfb-run on a 1440 × 900 screen with only one test selected; the child finds its
// scratch folder in an environment variable and drives the program from there, moving
// the X server's pointer and keys with xdotool.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/test_support.h"

namespace orvane::test {

// xdotool with `words` ({"mousemove", "10", "20"}), which must succeed.
inline void xdotool(const std::vector<std::string>& words) {
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), words.begin(), words.end());
    ASSERT_EQ(run_tool(argv).exit_code, 0);
}

inline void pause_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The child's run of `test_name` with `variable` set to `dir`; its output holds
// standard error too.
inline ToolRun rerun_under_xvfb(const std::string& test_name, const std::string& variable,
                                const std::filesystem::path& dir) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    ToolOptions options;
    options.environment = environment_with({variable}, {variable + "=" + dir.string()});
    options.merge_err = true;
    std::vector<std::string> argv = {"xvfb-run", "-a", "-s", "-screen 0 1440x900x24", self, "--gtest_filter=" + test_name};
    const XvfbAuthFile auth(argv);
    return run_tool(argv, options);
}

// The parent's side: the test run again under Xvfb from a fresh scratch folder, passing
// when the child's run of it passed. A failed run keeps its folder (screens, states,
// run.log) to be looked at.
inline void expect_child_passes_under_xvfb(const std::string& test_name, const std::string& variable,
                                           const std::string& scratch_name) {
    const auto dir = scratch_folder(scratch_name);
    const ToolRun child = rerun_under_xvfb(test_name, variable, dir);
    const bool passed = child.exit_code == 0 && child.out.find("[       OK ] " + test_name) != std::string::npos;
    EXPECT_EQ(child.exit_code, 0) << child.out << "\nkept: " << dir.string();
    EXPECT_NE(child.out.find("[       OK ] " + test_name), std::string::npos) << child.out << "\nkept: " << dir.string();
    if (passed) std::filesystem::remove_all(dir);
}

}  // namespace orvane::test
