// A run's own update server: the addresses that name one, and what the updater may fetch
// from it.
#include "update/update_server.h"

#include <gtest/gtest.h>

#include <string>

#include "support/case_name.h"
#include "update/update_names.h"

namespace orvane {
namespace {

struct ServerCase {
    std::string what;
    std::string address;
    bool named;
    std::string host = {};
    std::string base = {};
    // An address without a port means 443, the default of HTTPS.
    uint16_t port = 443;
};

class UpdateServerAddress : public ::testing::TestWithParam<ServerCase> {};

TEST_P(UpdateServerAddress, NamesAServerOnlyOverHttps) {
    const ServerCase& c = GetParam();
    const Result<UpdateServer> server = update_server_at(c.address);
    // This has to be an ASSERT: an address that is wrongly refused has no server to read below.
    ASSERT_EQ(server.ok(), c.named) << c.address;
    // A refusal repeats the whole address after a fixed text. The test ends here because there are
    // no parts to compare.
    if (!server) {
        EXPECT_EQ(server.error().text(), "not an update server address: " + c.address);
        return;
    }
    EXPECT_EQ(server->host, c.host);
    EXPECT_EQ(server->base, c.base);
    EXPECT_EQ(server->port, c.port);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateServerAddress,
    ::testing::Values(ServerCase{"host only", "https://example.test", true, "example.test", ""},
                      ServerCase{"host and port", "https://127.0.0.1:8443", true, "127.0.0.1:8443", "", 8443},
                      ServerCase{"trailing slash dropped", "https://127.0.0.1:8443/", true, "127.0.0.1:8443", "", 8443},
                      ServerCase{"a folder", "https://localhost:9000/case/3/", true, "localhost:9000", "/case/3", 9000},
                      ServerCase{"the highest port", "https://127.0.0.1:65535", true, "127.0.0.1:65535", "", 65535},
                      ServerCase{"scheme http", "http://127.0.0.1:8443", false},
                      ServerCase{"prefix in upper case", "HTTPS://127.0.0.1", false},
                      ServerCase{"empty host", "https://:8443", false},
                      ServerCase{"a user part", "https://user@127.0.0.1:8443", false},
                      ServerCase{"port 0", "https://127.0.0.1:0", false},
                      ServerCase{"port past 65535", "https://127.0.0.1:65536", false},
                      ServerCase{"port with a leading zero", "https://127.0.0.1:0443", false},
                      ServerCase{"empty port", "https://127.0.0.1:", false},
                      ServerCase{"a query", "https://127.0.0.1/a?b", false},
                      ServerCase{"a climbing folder", "https://127.0.0.1/a/../b", false},
                      ServerCase{"an escaped character", "https://127.0.0.1/a%2e", false},
                      ServerCase{"a space", "https://127.0.0.1/a b", false},
                      ServerCase{"empty", "", false}),
    test::NameFromWhat{});

TEST(UpdateServer, TheManifestLiesUnderTheServersFolder) {
    // A default UpdateServer is the fixed server, with no folder in front of the manifest's path.
    EXPECT_EQ(update_manifest_address(UpdateServer{}),
              "https://" + std::string(kUpdateServerHost) + "/software/orvane/latest.json");
    // The server's folder goes before the same fixed path, so one host can serve a different
    // manifest for each case.
    EXPECT_EQ(update_manifest_address(*update_server_at("https://127.0.0.1:8443/case/3")),
              "https://127.0.0.1:8443/case/3/software/orvane/latest.json");
}

struct AllowedCase {
    std::string what;
    std::string url;
    bool allowed;
};

class NamedServerAddress : public ::testing::TestWithParam<AllowedCase> {};

// Packages must lie on the named server's host and port, nowhere else, not even on the
// fixed server.
TEST_P(NamedServerAddress, FollowsTheHostAndPortRule) {
    // The server is named with capitals while the addresses below use lower case, so the accepted
    // cases also show that the host's case does not matter. Its folder is "/case", which one
    // accepted address lies outside.
    const UpdateServer server = *update_server_at("https://Local.Test:8443/case");
    EXPECT_EQ(is_allowed_update_url(GetParam().url, server), GetParam().allowed) << GetParam().url;
}

// The port is part of the match: without one the address means 443, which is not 8443, and writing
// ":443" does not help. The folder plays no part, so "/other/p.zip" is allowed. As with the fixed
// server, the scheme is HTTPS and a slash must follow the host and port.
INSTANTIATE_TEST_SUITE_P(
    Cases, NamedServerAddress,
    ::testing::Values(AllowedCase{"same host and port", "https://local.test:8443/case/p.zip", true},
                      AllowedCase{"outside the folder", "https://local.test:8443/other/p.zip", true},
                      AllowedCase{"no port", "https://local.test/p.zip", false},
                      AllowedCase{"another port", "https://local.test:8444/p.zip", false},
                      AllowedCase{"port 443", "https://local.test:443/p.zip", false},
                      AllowedCase{"the fixed server", "https://" + std::string(kUpdateServerHost) + "/p.zip", false},
                      AllowedCase{"ends after the port", "https://local.test:8443", false},
                      AllowedCase{"scheme http", "http://local.test:8443/p.zip", false}),
    test::NameFromWhat{});

}  // namespace
}  // namespace orvane
