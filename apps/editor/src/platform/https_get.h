#pragma once
// The updater's one network request: an HTTPS GET on port 443 through libcurl, the
// server's certificate verified, never following a redirect, the body held in memory up
// to a fixed limit.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace orvane {

// The largest response body accepted.
inline constexpr uint64_t kMaxHttpsBodyBytes = uint64_t(256) << 20;

// The one line of a body past the limit.
inline constexpr std::string_view kBodyTooLargeText = "the download is too large";

// What a run may change about its requests: the one port other than 443 an address may
// name (that of the update server the run names), and the certificates trusted in place
// of the system's. The server's certificate is verified either way. A request may accept
// less than the largest body: the transfer stops once the body grows past its limit.
struct HttpsOptions {
    uint16_t port = 443;
    std::string ca_file;  // a PEM file; empty: the system's certificates
    uint64_t max_body_bytes = kMaxHttpsBodyBytes;
    // Asked about once a second at least while the request runs, the connection and the
    // handshake included; true gives up with CoreError::stopped(). None: never.
    std::function<bool()> stop;
};

// The whole body of a status-200 answer, or a CoreError::message with the one line the
// updater shows: "not https", "bad host", "HTTP " + status, "the download is too large"
// (past the options' limit), or the failed step ("send: ", "receive: ", "read: ") with
// libcurl's description; stopped when the options' stop said so.
Result<std::vector<uint8_t>> https_get(std::string_view url, const HttpsOptions& options = {});

}  // namespace orvane
