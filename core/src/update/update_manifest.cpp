/*
 * Turns the manifest's JSON into a Release and lets it through only after every package in it has
 * passed check_asset. The two record declarations map JSON keys to fields, and the address, digest
 * and file name rules come from the neighbouring update sources. matches_size_and_sha256 later
 * compares downloaded bytes with an Asset obtained this way.
 */
#include "update/update_manifest.h"

#include <set>
#include <string_view>

#include "base/json/json_record.h"
#include "update/ascii_case.h"
#include "update/sha256.h"
#include "update/update_names.h"

namespace orvane {

ORVANE_JSON_RECORD(Asset,
    json::required("url", &Asset::url),
    json::required("size", &Asset::size),
    json::required("sha256", &Asset::sha256),
    json::optional("build", &Asset::build),
    json::defaulted("files", &Asset::files));

// No platform is required: a manifest without any package still parses, and the caller must cope
// with the one it wants being absent.
ORVANE_JSON_RECORD(Release,
    json::required("version", &Release::version),
    json::required("build", &Release::build),
    json::defaulted("notes_en", &Release::notes_en),
    json::defaulted("notes_vi", &Release::notes_vi),
    json::optional("mac", &Release::mac),
    json::optional("windows", &Release::windows),
    json::optional("windows-arm64", &Release::windows_arm64),
    json::optional("linux", &Release::linux),
    json::optional("linux-arm64", &Release::linux_arm64));

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

CoreError manifest_error(std::string text) { return CoreError::format("update manifest: " + text); }

// The first failing test decides the message. Digests are tested before names, so a file with both
// a bad digest and a bad name is reported as "bad SHA-256".
Status check_asset(const Asset& asset, const UpdateServer& server) {
    if (!is_allowed_update_url(asset.url, server)) return manifest_error("refused address " + asset.url);
    if (!is_sha256_text(asset.sha256)) return manifest_error("bad SHA-256");
    for (const auto& file : asset.files)
        if (!is_sha256_text(file.second)) return manifest_error("bad SHA-256");
    if (asset.size == 0) return manifest_error("empty package");
    std::set<std::string> seen;
    for (const auto& [name, digest] : asset.files) {
        if (!is_safe_relative_name(name)) return manifest_error("refused file name " + quoted_name(name));
        // Names are compared in lower case because some file systems ignore case: "Lib/a.txt" and
        // "lib/A.txt" would land on one file there. The name can be shown unquoted, since
        // is_safe_relative_name has already ruled out quotes and control characters.
        if (!seen.insert(ascii_lowered(name)).second) return manifest_error(name + " listed twice");
    }
    return {};
}

}  // namespace

// Packages for other platforms are checked too, so one bad entry refuses the whole manifest even
// where this machine would never use it.
Result<Release> check_update_manifest(std::span<const uint8_t> bytes, const UpdateServer& server) {
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    Result<Release> release = parse_json<Release>(text);
    if (!release) return manifest_error(release.error().text());
    // The order packages are checked in, so that the first fault found is always the same.
    for (const std::optional<Asset>* asset : {&release->mac, &release->windows, &release->windows_arm64,
                                              &release->linux, &release->linux_arm64})
        if (*asset) ORVANE_TRY(check_asset(**asset, server));
    return release;
}

bool matches_size_and_sha256(std::span<const uint8_t> bytes, const Asset& asset) {
    // The size test is cheap and spares hashing a body that cannot match.
    if (bytes.size() != asset.size) return false;
    return same_sha256_text(sha256_hex(bytes), asset.sha256);
}

}  // namespace orvane
