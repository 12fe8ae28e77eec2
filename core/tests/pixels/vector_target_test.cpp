// Forcing the kernels' instruction set for a whole run: each runnable target named makes the
// kernels dispatch to it; an unknown name is refused and names the runnable ones.
#include <gtest/gtest.h>

#include <hwy/targets.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pixels/blend/blend_rows_kernel.h"
#include "pixels/vector_target.h"

namespace orvane {
namespace {

TEST(VectorTarget, EachRunnableTargetNamedIsTheOneTheKernelsTake) {
    const std::vector<std::string> names = runnable_vector_targets();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        ASSERT_TRUE(force_vector_target(name).ok()) << name;
        const int64_t forced = hwy::SupportedTargets();
        EXPECT_EQ(hwy::TargetName(forced), name);
        // The blend kernels take it where they were compiled for it (the sanitizer build
        // leaves some targets out of them).
        if (forced & blend_rows_compiled_targets()) {
            EXPECT_EQ(hwy::TargetName(blend_rows_vector_target()), name);
        }
    }
    hwy::SetSupportedTargetsForTest(0);
}

// The names the program's users write: Highway's in any case, either name of the portable
// code (EMU128 or SCALAR, whichever this build has, so that the README's example runs on
// every machine), and AVX512 for AVX3. A target the machine lacks is refused.
TEST(VectorTarget, OtherNamesOfATargetAreTakenAsIt) {
    const std::vector<std::string> runnable = runnable_vector_targets();
    const std::string portable = runnable.back();
    ASSERT_TRUE(portable == "EMU128" || portable == "SCALAR") << portable;
    const auto runs = [&](const std::string& name) {
        return std::find(runnable.begin(), runnable.end(), name) != runnable.end();
    };
    struct Case {
        const char* asked;
        std::string meant;
    };
    const std::vector<Case> cases = {
        {"EMU128", portable}, {"SCALAR", portable}, {"emu128", portable}, {"Scalar", portable},
        {"avx2", "AVX2"},     {"AVX512", "AVX3"},   {"avx512", "AVX3"},   {"sse4", "SSE4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        const Status forced = force_vector_target(c.asked);
        if (!runs(c.meant)) {
            EXPECT_FALSE(forced.ok());
            continue;
        }
        ASSERT_TRUE(forced.ok()) << forced.error().text();
        EXPECT_EQ(hwy::TargetName(hwy::SupportedTargets()), c.meant);
    }
    hwy::SetSupportedTargetsForTest(0);
    // The refusal lists the names as Highway gives them, the portable one last.
    const Status refused = force_vector_target("AVX9");
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().text().find(portable + ")"), std::string::npos) << refused.error().text();
}

// The best target the blend kernels take on this machine: the sanitizer build compiles
// them for fewer targets than the machine may run (an AVX-512 machine runs AVX3 elsewhere).
std::string best_blend_target() {
    hwy::SetSupportedTargetsForTest(0);
    const int64_t usable = hwy::SupportedTargets() & blend_rows_compiled_targets();
    return hwy::TargetName(usable & -usable);
}

TEST(VectorTarget, AnUnknownNameIsRefusedAndTheRunnableOnesNamed) {
    const std::string best = runnable_vector_targets().front();
    const std::string best_blend = best_blend_target();
    for (const char* name : {"", "AVX9", "avx2 "}) {
        const Status forced = force_vector_target(name);
        ASSERT_FALSE(forced.ok()) << name;
        EXPECT_NE(forced.error().text().find("no vector target \"" + std::string(name) + "\""), std::string::npos);
        EXPECT_NE(forced.error().text().find(best), std::string::npos);
    }
    EXPECT_EQ(hwy::TargetName(blend_rows_vector_target()), best_blend);
    // A refused name leaves a target forced before in place.
    const std::string last = runnable_vector_targets().back();
    ASSERT_TRUE(force_vector_target(last).ok());
    EXPECT_FALSE(force_vector_target("AVX9").ok());
    EXPECT_EQ(hwy::TargetName(hwy::SupportedTargets()), last);
    if (hwy::SupportedTargets() & blend_rows_compiled_targets()) {
        EXPECT_EQ(hwy::TargetName(blend_rows_vector_target()), last);
    }
    hwy::SetSupportedTargetsForTest(0);
}

}  // namespace
}  // namespace orvane
