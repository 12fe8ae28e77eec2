/*
 * Takes a package from its address to a verified folder, each stage running only if the one before
 * succeeded. download_update_package checks the address, fetches, and hands the bytes to
 * unpack_update_package, which compares size and digest before anything is written. Unpacking,
 * lifting the top folder and setting the program's mode come next, and check_unpacked then judges
 * the finished folder. A failure after unpacking has begun clears the folder again through
 * clear_own_entry.
 */
#include "update/update_package.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "base/file_bytes.h"
#include "update/private_folder.h"
#include "update/release_marker.h"
#include "update/update_names.h"
#include "update/update_server.h"
#include "update/verify_unpacked.h"

namespace orvane {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTopFolderPrefix = "Orvane/";

// Appends to the last name instead of adding a part: "/tmp/Orvane-update-7" gives
// "/tmp/Orvane-update-7.flat". As a sibling it can be swapped in by a plain rename.
fs::path flattening_folder(const fs::path& folder) {
    fs::path flat = folder;
    flat += ".flat";
    return flat;
}

// A package whose every file lies under "Orvane/" is unpacked as if that folder were absent:
// the folder is moved beside the download folder and then takes its place.
Status lift_top_folder(const fs::path& folder, const std::vector<std::string>& names) {
    // One name outside the prefix keeps the layout as it is, and an empty package has no top
    // folder to lift.
    if (names.empty()) return {};
    for (const std::string& name : names)
        if (!name.starts_with(kTopFolderPrefix)) return {};
    const fs::path flat = flattening_folder(folder);
    // A leftover from an earlier run would make the rename below fail.
    ORVANE_TRY(clear_own_entry(flat));
    const fs::path top = folder / "Orvane";
    // Private before it leaves the private folder.
    if (::chmod(top.c_str(), 0700) != 0) return file_system_error(errno);
    if (::rename(top.c_str(), flat.c_str()) != 0) return file_system_error(errno);
    std::error_code ec;
    // For build 7, "Orvane-update-7/Orvane/orvane" is now at "Orvane-update-7.flat/orvane". The
    // old folder has to go before the second rename, because a directory cannot be renamed onto
    // one that still has entries.
    fs::remove_all(folder, ec);
    if (ec) return file_system_error(ec);
    if (::rename(flat.c_str(), folder.c_str()) != 0) return file_system_error(errno);
    return {};
}

// The new program is made executable; nothing else in the package is.
Status make_program_executable(const fs::path& folder) {
    // O_NOFOLLOW makes the open fail if the name is a link, and changing the mode through the
    // descriptor ensures it applies to the very file that was opened.
    const int fd = ::open((folder / kUpdateProgramName).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    // A missing program is not an error at this step; check_unpacked reports it with its own
    // message.
    if (fd < 0) return errno == ENOENT ? Status{} : file_system_error(errno);
    const int changed = ::fchmod(fd, 0755);
    // Saved at once, since close may overwrite errno.
    const int err = errno;
    ::close(fd);
    if (changed != 0) return file_system_error(err);
    return {};
}

// The returned names are those in the archive, taken before any top folder is lifted. The caller
// uses only the success or error and takes its file list from check_unpacked.
Result<std::vector<std::string>> unpack_into_folder(std::span<const uint8_t> package, const fs::path& folder,
                                                    const UnpackLimits& limits) {
    ORVANE_TRY(make_private_folder(folder));
    Result<std::vector<std::string>> names = unpack_zip_into(package, folder, limits);
    if (!names) return std::move(names).error();
    ORVANE_TRY(lift_top_folder(folder, *names));
    ORVANE_TRY(make_program_executable(folder));
    return names;
}

bool lists_program(const Asset& asset) {
    for (const auto& file : asset.files)
        if (file.first == kUpdateProgramName) return true;
    return false;
}

Result<std::vector<std::string>> check_unpacked(const fs::path& folder, const Asset& asset) {
    // Asked of the manifest's list first: a program the list leaves out would have no digest to be
    // verified against.
    if (!lists_program(asset)) return CoreError::message("the update has no " + std::string(kUpdateProgramName));
    Result<std::vector<std::string>> files = verify_unpacked_update(folder, asset);
    if (!files) return CoreError::message(files.error().fmt());
    // Read only after verification, so the marker is looked for in a file whose place in the
    // manifest is already established.
    Result<std::vector<uint8_t>> program = read_whole_file(folder / kUpdateProgramName);
    if (!program) return CoreError::message(program.error().text());
    if (!holds_release_marker(*program)) return CoreError::message("the download is a development build");
    return files;
}

}  // namespace

Result<fs::path> update_download_folder(uint32_t build) {
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    if (ec) return file_system_error(ec);
    return temp / ("Orvane-update-" + std::to_string(build));
}

Result<DownloadedUpdate> unpack_update_package(std::span<const uint8_t> package, const Asset& asset,
                                               const fs::path& folder, const UnpackLimits& limits) {
    // Nothing has been written yet, so this failure needs no clearing, and whatever stood at
    // `folder` stays.
    if (!matches_size_and_sha256(package, asset))
        return CoreError::message("the download's size or SHA-256 does not match");
    Result<std::vector<std::string>> unpacked = unpack_into_folder(package, folder, limits);
    if (!unpacked) {
        // Only what is ours is removed: a refused entry stays as it was found.
        (void)clear_own_entry(folder);
        (void)clear_own_entry(flattening_folder(folder));
        return std::move(unpacked).error();
    }
    // Lifting has succeeded or was not needed by now, so no ".flat" folder remains and only
    // `folder` is cleared on failure.
    Result<std::vector<std::string>> files = check_unpacked(folder, asset);
    if (!files) {
        (void)clear_own_entry(folder);
        return std::move(files).error();
    }
    return DownloadedUpdate{folder, std::move(*files)};
}

Result<DownloadedUpdate> download_update_package(std::string_view url, const Asset& asset, uint32_t build,
                                                 const PackageFetch& fetch, const UpdateServer& server) {
    // Tested before `fetch` is called, so a refused address causes no request.
    if (!is_allowed_update_url(url, server))
        return CoreError::message("the download is not on " + server.host + " over HTTPS");
    Result<std::vector<uint8_t>> package = fetch(url);
    if (!package) return std::move(package).error();
    Result<fs::path> folder = update_download_folder(build);
    if (!folder) return std::move(folder).error();
    // The default UnpackLimits apply here; a caller needing others calls unpack_update_package
    // directly.
    return unpack_update_package(*package, asset, *folder);
}

}  // namespace orvane
