/*
 * Parses an update server's address into host, base folder and port, and joins those parts again
 * into the manifest's address. update_server_at accepts only HTTPS with a plain host, an optional
 * port and a simple folder path. The host it stores keeps the port as written, because addresses
 * are later built from it and compared with it.
 */
#include "update/update_server.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace orvane {

namespace {

constexpr std::string_view kHttpsPrefix = "https://";

// No '@', '[' or '_' is allowed, so logins and bracketed IPv6 addresses are refused.
bool is_host_character(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

// A port of 1 to 65535 in plain decimal digits.
std::optional<uint16_t> port_of(std::string_view text) {
    // Five digits at most keeps the value far below overflow, and refusing a leading zero leaves
    // one spelling for each port: "443" passes, "0443" does not.
    if (text.empty() || text.size() > 5 || text.front() == '0') return std::nullopt;
    unsigned port = 0;
    const auto read = std::from_chars(text.data(), text.data() + text.size(), port);
    // The end pointer must reach the end of the text, otherwise "44x" would be read as 44.
    if (read.ec != std::errc() || read.ptr != text.data() + text.size() || port < 1 || port > 65535) return std::nullopt;
    return uint16_t(port);
}

}  // namespace

std::string update_manifest_address(const UpdateServer& server) {
    return std::string(kHttpsPrefix) + server.host + server.base + std::string(kUpdateManifestPath);
}

Result<UpdateServer> update_server_at(std::string_view address) {
    const auto refused = [&] { return CoreError::message("not an update server address: " + std::string(address)); };
    if (!address.starts_with(kHttpsPrefix)) return refused();
    const std::string_view rest = address.substr(kHttpsPrefix.size());
    const size_t slash = rest.find('/');
    const std::string_view authority = rest.substr(0, slash);
    std::string_view base = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    while (base.ends_with('/')) base.remove_suffix(1);
    const size_t colon = authority.find(':');
    const std::string_view host = authority.substr(0, colon);
    if (host.empty() || !std::all_of(host.begin(), host.end(), is_host_character)) return refused();
    std::optional<uint16_t> port = uint16_t(443);
    // A colon with nothing after it reaches port_of as empty text and is refused; 443 stands only
    // when there is no colon.
    if (colon != std::string_view::npos) port = port_of(authority.substr(colon + 1));
    if (!port) return refused();
    // The folder becomes part of every address fetched: nothing that ends or escapes a path.
    if (base.find_first_of("?#\\%") != std::string_view::npos || base.find("//") != std::string_view::npos ||
        base.find("/.") != std::string_view::npos)
        return refused();
    // Spaces, control characters and bytes outside ASCII are refused as well, since the base is
    // placed in addresses without any escaping.
    for (char c : base)
        if (static_cast<unsigned char>(c) <= 32 || static_cast<unsigned char>(c) >= 127) return refused();
    return UpdateServer{std::string(authority), std::string(base), *port};
}

}  // namespace orvane
