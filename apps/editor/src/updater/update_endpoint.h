#pragma once
// The update server a run talks to: the fixed one, or the HTTPS address of
// ORVANE_UPDATE_SERVER; and the certificates trusted for it (ORVANE_UPDATE_CA_FILE, else
// the system's). Certificates are always verified.
#include "base/result.h"
#include "platform/https_get.h"
#include "update/update_server.h"

namespace orvane {

struct UpdateEndpoint {
    UpdateServer server;
    HttpsOptions https;
};

// Whether the run names its own update server (ORVANE_UPDATE_SERVER is set).
bool update_server_named();

// The run's endpoint; an error when ORVANE_UPDATE_SERVER is not an HTTPS address.
Result<UpdateEndpoint> update_endpoint();

}  // namespace orvane
