#pragma once
// From an accepted offer to a checked folder of new program files: fetch the package,
// compare it with its description, unpack it into a private folder under the temporary
// folder, verify the files and make sure the new program is a release build. Nothing of
// the running program is touched.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "update/update_manifest.h"
#include "update/update_server.h"
#include "update/zip_unpack.h"

namespace orvane {

// The program's file name in a package.
inline constexpr std::string_view kUpdateProgramName = "orvane";

struct DownloadedUpdate {
    std::filesystem::path folder;
    std::vector<std::string> files;  // as the manifest lists them
};

// Fetches an address: the whole body, or an error whose text is passed on unchanged.
using PackageFetch = std::function<Result<std::vector<uint8_t>>(std::string_view url)>;

// "Orvane-update-<build>" in the system's temporary folder; an error when the system names
// no usable temporary folder.
Result<std::filesystem::path> update_download_folder(uint32_t build);

// Checks the bytes against the asset and unpacks them into `folder` (made anew): a package
// whose files all lie under "Orvane/" loses that top folder. On failure nothing is left of
// `folder` (nor of its ".flat" neighbour). Errors are message texts.
Result<DownloadedUpdate> unpack_update_package(std::span<const uint8_t> package, const Asset& asset,
                                               const std::filesystem::path& folder, const UnpackLimits& limits = {});

// The whole download: the address must be on the update server, then fetch and unpack into
// update_download_folder(build).
Result<DownloadedUpdate> download_update_package(std::string_view url, const Asset& asset, uint32_t build,
                                                 const PackageFetch& fetch, const UpdateServer& server = {});

}  // namespace orvane
