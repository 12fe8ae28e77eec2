// Compiled into a program that is a release build: the release marker among its constant
// data (the updater installs no program without it) and, when one is given, the build's
// own number in place of the editor library's.
#include "platform/build_info.h"

namespace orvane {

[[gnu::used]] const char kReleaseMark[] = "ORVANE-RELEASE-BUILD-MARK-2026";

#ifdef ORVANE_STAMPED_BUILD_NUMBER
extern const char* const kBuildNumber = ORVANE_STAMPED_BUILD_NUMBER;
#endif

}  // namespace orvane
