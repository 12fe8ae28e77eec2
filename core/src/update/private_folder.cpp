/*
 * Clears and remakes folders under names that others may also have taken, by examining the entry
 * itself before touching it. make_private_folder runs clear_own_entry first, so a refusal there
 * ends the call before anything is created. System failures from both come back as the system's
 * own message text through file_system_error.
 */
#include "update/private_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace orvane {

namespace fs = std::filesystem;

CoreError file_system_error(int err) { return CoreError::message(std::strerror(err)); }

CoreError file_system_error(const std::error_code& ec) { return CoreError::message(ec.message()); }

namespace {

CoreError not_ours(const fs::path& path) {
    return CoreError::message(path.string() + ": a link or another user's file stands there");
}

}  // namespace

Status clear_own_entry(const fs::path& path) {
    struct stat st{};
    // lstat reports on a link itself, not on its target; with stat the link test below could never
    // be true.
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return {};
        return file_system_error(errno);
    }
    if (S_ISLNK(st.st_mode) || st.st_uid != ::geteuid()) return not_ours(path);
    std::error_code ec;
    fs::remove_all(path, ec);
    if (ec) return file_system_error(ec);
    return {};
}

Status make_private_folder(const fs::path& path) {
    ORVANE_TRY(clear_own_entry(path));
    std::error_code ec;
    // Parents that already exist leave ec clear, so only a real failure stops here.
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    if (ec) return file_system_error(ec);
    // Exclusive: a folder someone made in between is not taken over.
    if (::mkdir(path.c_str(), 0700) != 0) return file_system_error(errno);
    return {};
}

}  // namespace orvane
