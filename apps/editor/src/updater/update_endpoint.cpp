#include "updater/update_endpoint.h"

#include <charconv>
#include <optional>
#include <string>

#include "platform/system.h"

namespace orvane {

namespace {

constexpr const char* kServerVariable = "ORVANE_UPDATE_SERVER";
constexpr const char* kCaFileVariable = "ORVANE_UPDATE_CA_FILE";

// The port the server's host names, 443 without one.
uint16_t port_of(const UpdateServer& server) {
    const size_t colon = server.host.find(':');
    if (colon == std::string::npos) return 443;
    unsigned port = 443;
    std::from_chars(server.host.data() + colon + 1, server.host.data() + server.host.size(), port);
    return uint16_t(port);
}

}  // namespace

bool update_server_named() { return platform::env_var(kServerVariable).has_value(); }

Result<UpdateEndpoint> update_endpoint() {
    UpdateEndpoint endpoint;
    if (const std::optional<std::string> named = platform::env_var(kServerVariable)) {
        Result<UpdateServer> server = update_server_at(*named);
        if (!server) return CoreError::message(std::string(kServerVariable) + ": " + server.error().text());
        endpoint.server = std::move(*server);
        endpoint.https.port = port_of(endpoint.server);
    }
    if (const std::optional<std::string> ca = platform::env_var(kCaFileVariable)) endpoint.https.ca_file = *ca;
    return endpoint;
}

}  // namespace orvane
