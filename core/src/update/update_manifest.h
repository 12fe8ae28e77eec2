#pragma once
// The update manifest: the newest build and, per platform, one package to download.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/result.h"
#include "update/update_server.h"

namespace orvane {

// The largest manifest the updater reads. A real one is a few kilobytes; this still holds
// release notes of a few million characters, while a server answering with more cannot
// make the check (and the dialog showing its notes) hold a body of any size.
inline constexpr uint64_t kMaxUpdateManifestBytes = uint64_t(4) << 20;

// One downloadable package: a ZIP archive and the files it must unpack to.
struct Asset {
    std::string url;
    uint64_t size = 0;
    std::string sha256;  // as the manifest spells it (either letter case)
    std::optional<uint32_t> build;  // none: the release's build applies
    std::vector<std::pair<std::string, std::string>> files;  // relative name with '/', SHA-256
};

struct Release {
    std::string version;
    uint32_t build = 0;
    std::string notes_en;
    std::string notes_vi;
    std::optional<Asset> mac;
    std::optional<Asset> windows;
    std::optional<Asset> windows_arm64;
    std::optional<Asset> linux;
    std::optional<Asset> linux_arm64;
};

// Reads a manifest (a leading UTF-8 byte-order mark skipped) and refuses it unless every
// package in it has an allowed address, well-formed digests, a size and safe file names
// listed once. Failures are format errors whose text begins "update manifest: ".
Result<Release> check_update_manifest(std::span<const uint8_t> bytes, const UpdateServer& server = {});

// Whether the bytes are exactly the package: its size first, then its SHA-256.
bool matches_size_and_sha256(std::span<const uint8_t> bytes, const Asset& asset);

}  // namespace orvane
