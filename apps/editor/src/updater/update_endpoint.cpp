/*
 * Builds the endpoint afresh from the environment at each call, so the check and the later
 * download each read the variables for themselves.
 */
#include "updater/update_endpoint.h"

#include <optional>
#include <string>

#include "platform/system.h"

namespace orvane {

namespace {

constexpr const char* kServerVariable = "ORVANE_UPDATE_SERVER";
constexpr const char* kCaFileVariable = "ORVANE_UPDATE_CA_FILE";

}  // namespace

bool update_server_named() { return platform::env_var(kServerVariable).has_value(); }

Result<UpdateEndpoint> update_endpoint() {
    UpdateEndpoint endpoint;
    if (const std::optional<std::string> named = platform::env_var(kServerVariable)) {
        Result<UpdateServer> server = update_server_at(*named);
        // The variable's name leads the error, so the text shown to the user says which setting to
        // correct.
        if (!server) return CoreError::message(std::string(kServerVariable) + ": " + server.error().text());
        endpoint.server = std::move(*server);
        // The port is copied into the options because callers hand those to https_get.
        endpoint.https.port = endpoint.server.port;
    }
    if (const std::optional<std::string> ca = platform::env_var(kCaFileVariable)) endpoint.https.ca_file = *ca;
    return endpoint;
}

}  // namespace orvane
