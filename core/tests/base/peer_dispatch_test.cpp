// The python peers start with numpy's vector dispatch held to its baseline, whatever the
// processor offers above it, unless the run asks for full dispatch; other programs start
// with the environment they were given; each test that starts a python is logged by name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/peer_required.h"
#include "support/python_peer.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"

namespace orvane {
namespace {

// The dispatched features numpy enables in the python a test starts, one line of names.
constexpr const char* kEnabledFeatures = R"PY(
from numpy.core._multiarray_umath import __cpu_dispatch__, __cpu_features__
print(' '.join(f for f in __cpu_dispatch__ if __cpu_features__.get(f)))
)PY";

std::string enabled_features() {
    const test::ToolRun r = test::run_tool({test::kSystemPython, "-c", kEnabledFeatures});
    EXPECT_TRUE(test::succeeded(r, "python3")) << r.err;
    // A feature named that the machine lacks would warn on standard error.
    EXPECT_EQ(r.err, "");
    return r.out.substr(0, r.out.find('\n'));
}

// Sets or clears a variable of this process for one test.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedVariable() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(PeerDispatch, NumpyRunsItsBaselineLoopsUnlessFullDispatchIsAsked) {
    ORVANE_REQUIRE_PEER(test::numpy_present());
    std::string full;
    {
        ScopedVariable mode("ORVANE_PEER_DISPATCH", "full");
        full = enabled_features();
    }
    {
        ScopedVariable mode("ORVANE_PEER_DISPATCH", nullptr);
        EXPECT_EQ(enabled_features(), "") << "this machine offers: " << full;
    }
    // Any x86-64 processor CI runs on has SSE4.1 or more above numpy's baseline (SSE3), so
    // a hold that named nothing would show here.
    EXPECT_NE(full, "");
}

TEST(PeerDispatch, ACallersOwnEnvironmentIsHeldToo) {
    ORVANE_REQUIRE_PEER(test::numpy_present());
    ScopedVariable mode("ORVANE_PEER_DISPATCH", nullptr);
    test::ToolOptions options;
    options.environment = test::environment_with({"NPY_DISABLE_CPU_FEATURES"}, {"ORVANE_PEER_TEST_MARK=1"});
    const test::ToolRun r = test::run_tool(
        {test::kSystemPython, "-c", std::string("import os\n") + kEnabledFeatures + "print(os.environ['ORVANE_PEER_TEST_MARK'])"},
        options);
    ASSERT_TRUE(test::succeeded(r, "python3"));
    EXPECT_EQ(r.out, "\n1\n");
}

TEST(PeerDispatch, OtherProgramsKeepTheirEnvironment) {
    ScopedVariable mode("ORVANE_PEER_DISPATCH", nullptr);
    const test::ToolRun r = test::run_tool({"env"});
    ASSERT_TRUE(test::succeeded(r, "env"));
    EXPECT_EQ(r.out.find("NPY_DISABLE_CPU_FEATURES="), std::string::npos);
    EXPECT_EQ(r.out.find("OPENCV_CPU_DISABLE="), std::string::npos);
}

TEST(PeerDispatch, ATestThatStartsAPythonAbleToLoadNumpyIsLoggedByItsName) {
    test::TempDir dir("orvane-peer-log");
    ASSERT_TRUE(dir.ok());
    const std::string log = dir.file("peers.txt").string();
    {
        ScopedVariable logged("ORVANE_PEER_LOG", log.c_str());
        test::run_tool({"true"});
        test::run_tool({test::kSystemPython, "-c", "import sys, ctypes"});
        test::run_tool({test::kSystemPython, "-c", "import sys\nimport numpy as np"});
    }
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "PeerDispatch.ATestThatStartsAPythonAbleToLoadNumpyIsLoggedByItsName\n");
}

// Only a python that can reach numpy, scipy or OpenCV is run again under full dispatch; one
// that could reach them by any way the reading cannot follow counts as reaching them.
TEST(PeerDispatch, APythonCountsAsAPeerUnlessItsScriptImportsOnlyPlainModules) {
    struct Case {
        std::vector<std::string> words;
        bool peer;
    };
    const std::string py = test::kSystemPython;
    const Case cases[] = {
        {{py, "-c", "pass"}, false},
        {{py, "-c", "import ctypes, sys, time\nfrom http.server import HTTPServer"}, false},
        {{py, "-c", "import math; import struct as s"}, false},
        {{py, "-c", "import numpy as np"}, true},
        {{py, "-c", "import sys, numpy as np"}, true},
        {{py, "-c", "import sys\n    from scipy import ndimage"}, true},
        {{py, "-c", "import sys; import cv2"}, true},
        {{py, "-c", "from PIL import Image"}, true},
        // A program it starts, or a module named at run time, may load anything.
        {{py, "-c", "import json, subprocess"}, true},
        {{py, "-c", "import os"}, true},
        {{py, "-c", "m = __import__('numpy')"}, true},
        {{py, "-c", "import importlib"}, true},
        {{py, "/tmp/peer.py"}, true},
        {{py, "-u", "/tmp/peer.py"}, true},
        {{py, "-m", "numpy"}, true},
        {{py}, true},
    };
    for (const Case& c : cases) {
        const std::string shown = c.words.size() > 2 ? c.words[1] + " " + c.words[2] : "";
        EXPECT_EQ(test::may_load_dispatched_libraries(c.words), c.peer) << shown;
    }
}

}  // namespace
}  // namespace orvane
