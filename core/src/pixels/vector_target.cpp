#include "pixels/vector_target.h"

#include <hwy/targets.h>

namespace orvane {

namespace {

// Highway's target bits are ordered best first from the lowest.
std::vector<int64_t> runnable_target_bits() {
    std::vector<int64_t> bits;
    for (int64_t left = hwy::SupportedTargets() & HWY_TARGETS; left != 0; left &= left - 1) bits.push_back(left & -left);
    return bits;
}

}  // namespace

std::vector<std::string> runnable_vector_targets() {
    std::vector<std::string> names;
    for (int64_t bit : runnable_target_bits()) names.emplace_back(hwy::TargetName(bit));
    return names;
}

Status force_vector_target(std::string_view name) {
    // Choose from everything the machine runs, not from what an earlier call left.
    const int64_t forced_before = hwy::SupportedTargets();
    hwy::SetSupportedTargetsForTest(0);
    std::string known;
    for (int64_t bit : runnable_target_bits()) {
        if (name == hwy::TargetName(bit)) {
            hwy::SetSupportedTargetsForTest(bit);
            return {};
        }
        known += (known.empty() ? "" : ", ") + std::string(hwy::TargetName(bit));
    }
    hwy::SetSupportedTargetsForTest(forced_before);
    return CoreError::message("no vector target \"" + std::string(name) + "\" on this machine (it runs " + known + ")");
}

}  // namespace orvane
