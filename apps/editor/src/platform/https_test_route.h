#pragma once
// For tests only, never called by the program: sends every request of https_get to a
// loopback server on `port` and trusts only the certificates of `ca_file`. The host name of
// the address is still the one the server's certificate must be for.
#include <cstdint>
#include <string>

namespace orvane {

void route_https_to_loopback_for_tests(uint16_t port, std::string ca_file);
void clear_https_test_route();

}  // namespace orvane
