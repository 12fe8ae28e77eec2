#include "platform/build_info.h"

namespace orvane {

// Alone in its file: a program stamped as another build defines its own, which wins.
[[gnu::weak]] extern const char* const kBuildNumber = ORVANE_BUILD_NUMBER;

}  // namespace orvane
