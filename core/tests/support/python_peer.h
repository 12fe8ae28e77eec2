#pragma once
// Tests that check against numpy, scipy, PIL or OpenCV run the system python3, which
// carries the Debian packages (a python3 earlier on PATH may lack them). Use the checks
// with ORVANE_REQUIRE_PEER.
#include <gtest/gtest.h>

#include <string>

#include "run_tool.h"

namespace orvane::test {

inline constexpr const char* kSystemPython = "/usr/bin/python3";

// Success when the system python3 runs "import `modules`" (such as "numpy,
// scipy.ndimage"); the failure names the Debian packages and what python printed.
inline ::testing::AssertionResult python_imports(const std::string& modules, const std::string& packages) {
    ToolOptions options;
    options.merge_err = true;
    const ToolRun r = run_tool({kSystemPython, "-c", "import " + modules}, options);
    if (r.started && r.exit_code == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "python3 with " << modules << " (" << packages
                                         << ") is needed as a peer: " << r.out;
}

inline ::testing::AssertionResult numpy_present() { return python_imports("numpy", "python3-numpy"); }
inline ::testing::AssertionResult scipy_present() {
    return python_imports("numpy, scipy.ndimage", "python3-numpy, python3-scipy");
}
inline ::testing::AssertionResult numpy_and_pil() { return python_imports("numpy, PIL", "python3-numpy, python3-pil"); }
inline ::testing::AssertionResult numpy_pil_and_scipy() {
    return python_imports("numpy, PIL, scipy", "python3-numpy, python3-pil, python3-scipy");
}
inline ::testing::AssertionResult numpy_and_opencv() {
    return python_imports("numpy, cv2", "python3-numpy, python3-opencv");
}

}  // namespace orvane::test
