/*
 * Parses the leading decimal digits of kBuildNumber; text without any gives 0.
 */
#include "platform/build_info.h"

#include <charconv>
#include <cstring>

namespace orvane {

uint32_t running_build() {
    uint32_t build = 0;
    std::from_chars(kBuildNumber, kBuildNumber + std::strlen(kBuildNumber), build);
    return build;
}

}  // namespace orvane
