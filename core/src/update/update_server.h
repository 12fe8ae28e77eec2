#pragma once
// The one update server: its host name, the manifest's address on it, the running build.
#include <cstdint>
#include <string_view>

namespace orvane {

// Every address the updater fetches lies on this host, over HTTPS on port 443.
inline constexpr std::string_view kUpdateServerHost = "updates.orvane.app";
inline constexpr std::string_view kUpdateManifestPath = "/software/orvane/latest.json";

inline constexpr std::string_view kRunningVersion = "0.1.0";
inline constexpr uint32_t kRunningBuild = 890;

}  // namespace orvane
