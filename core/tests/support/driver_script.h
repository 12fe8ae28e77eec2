#pragma once
// A python3 script that drives the core driver (orvane-core): run as
// `python3 -c SCRIPT DRIVER FOLDER` in a fresh temporary folder, it passes when it ends
// with 0; a failed assertion of the script shows python's output. The caller states the
// script's peers (numpy, PIL …) with ORVANE_REQUIRE_PEER before it.
#include <gtest/gtest.h>

#include <string>

#include "support/run_tool.h"
#include "support/temp_folder.h"
#include "support/driver_program.h"

namespace orvane::test {

inline void expect_driver_script_passes(const std::string& script, const char* folder_name) {
    TempDir dir(folder_name);
    ASSERT_TRUE(dir.ok());
    ToolOptions o;
    o.merge_err = true;
    const ToolRun r = run_tool({"/usr/bin/python3", "-c", script, core_driver_program(), dir.path().string()}, o);
    EXPECT_EQ(r.exit_code, 0) << r.out;
}

}  // namespace orvane::test
