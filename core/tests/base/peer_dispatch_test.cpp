// The python peers start with numpy's vector dispatch held to its baseline, whatever the
// processor offers above it, unless the run asks for full dispatch; other programs start
// with the environment they were given; each test that starts a python is logged by name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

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

TEST(PeerDispatch, ATestThatStartsAPythonIsLoggedByItsName) {
    test::TempDir dir("orvane-peer-log");
    ASSERT_TRUE(dir.ok());
    const std::string log = dir.file("peers.txt").string();
    {
        ScopedVariable logged("ORVANE_PEER_LOG", log.c_str());
        test::run_tool({"true"});
        test::run_tool({test::kSystemPython, "-c", "pass"});
    }
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "PeerDispatch.ATestThatStartsAPythonIsLoggedByItsName\n");
}

}  // namespace
}  // namespace orvane
