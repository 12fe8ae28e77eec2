#pragma once
// Runs a check once per instruction set a kernel file was compiled for (`compiled`, a mask of
// Highway target bits) and this machine has, the portable fallback included, with the
// dispatch forced onto that one target.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <hwy/targets.h>

namespace orvane::test {

template <class F>
void for_each_vector_target(int64_t compiled, F&& check) {
    for (int64_t left = hwy::SupportedTargets() & compiled; left != 0; left &= left - 1) {
        const int64_t target = left & -left;
        hwy::SetSupportedTargetsForTest(target);
        SCOPED_TRACE(std::string("vector target ") + hwy::TargetName(target));
        check(target);
    }
    hwy::SetSupportedTargetsForTest(0);
}

// The portable target every build has: the same bytes must come from it as from the best one.
inline bool has_portable_target(int64_t compiled) {
    return (hwy::SupportedTargets() & compiled & (HWY_EMU128 | HWY_SCALAR)) != 0;
}

}  // namespace orvane::test
