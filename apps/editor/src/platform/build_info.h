#pragma once
// The build this program is. Its number is the program's own (a weak default here, which
// a program linked as another build replaces), so one editor library links as either.
#include <cstdint>

namespace orvane {
inline constexpr const char* kVersionText = "0.1.0";
extern const char* const kBuildNumber;
// The number as the update check compares it with an offered build.
uint32_t running_build();
#if defined(__x86_64__)
inline constexpr const char* kArchitecture = "x86_64";
#elif defined(__aarch64__)
inline constexpr const char* kArchitecture = "aarch64";
#else
inline constexpr const char* kArchitecture = "unknown";
#endif
}  // namespace orvane
