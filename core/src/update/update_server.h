#pragma once
// The update server: its one fixed host name, the manifest's address on it, the running
// version; and the server a run may name in its place.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"

namespace orvane {

// Every address the updater fetches lies on this host, over HTTPS on port 443, unless a
// run names another server.
inline constexpr std::string_view kUpdateServerHost = "updates.orvane.app";
inline constexpr std::string_view kUpdateManifestPath = "/software/orvane/latest.json";

inline constexpr std::string_view kRunningVersion = "0.1.0";

// Where the manifest and the packages are fetched from.
struct UpdateServer {
    std::string host = std::string(kUpdateServerHost);  // with ":port" when one was named
    std::string base;                                   // "" or "/folder", before the manifest's path
    uint16_t port = 443;
};

// "https://" + host + base + the manifest's path.
std::string update_manifest_address(const UpdateServer& server);

// A server named as "https://HOST[:PORT][/FOLDER]": the host of letters, digits, dots and
// hyphens, the port 1 to 65535, a trailing '/' dropped; no user part, query or fragment.
Result<UpdateServer> update_server_at(std::string_view address);

}  // namespace orvane
