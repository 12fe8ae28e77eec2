#pragma once
// The build this program is.
namespace orvane {
inline constexpr const char* kVersionText = "0.1.0";
inline constexpr const char* kBuildNumber = ORVANE_BUILD_NUMBER;
#if defined(__x86_64__)
inline constexpr const char* kArchitecture = "x86_64";
#elif defined(__aarch64__)
inline constexpr const char* kArchitecture = "aarch64";
#else
inline constexpr const char* kArchitecture = "unknown";
#endif
}  // namespace orvane
