#include "pixels/vector_target.h"

#include <hwy/targets.h>

#include <cctype>

namespace orvane {

namespace {

bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// Whether the name asked for means the target: Highway's own name in any case, or a name
// it goes by elsewhere. The portable code is EMU128 in some builds of Highway and SCALAR
// in others, and each name means whichever this build has; AVX-512 is Highway's AVX3.
bool names_target(std::string_view asked, int64_t bit) {
    if (same_ignoring_case(asked, hwy::TargetName(bit))) return true;
    if (bit == HWY_EMU128 || bit == HWY_SCALAR) return same_ignoring_case(asked, "EMU128") || same_ignoring_case(asked, "SCALAR");
    return bit == HWY_AVX3 && same_ignoring_case(asked, "AVX512");
}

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
        if (names_target(name, bit)) {
            hwy::SetSupportedTargetsForTest(bit);
            return {};
        }
        known += (known.empty() ? "" : ", ") + std::string(hwy::TargetName(bit));
    }
    hwy::SetSupportedTargetsForTest(forced_before);
    return CoreError::message("no vector target \"" + std::string(name) + "\" on this machine (it runs " + known + ")");
}

}  // namespace orvane
