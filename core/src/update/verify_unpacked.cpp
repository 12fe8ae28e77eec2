#include "update/verify_unpacked.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string_view>
#include <system_error>

#include "base/file_bytes.h"
#include "update/sha256.h"
#include "update/update_names.h"

namespace orvane {

namespace fs = std::filesystem;

namespace {

// Files are hashed through one buffer of this size, whatever their size.
constexpr size_t kHashPieceBytes = size_t(1) << 20;

CoreError update_error(const std::string& name, const char* what) {
    return CoreError::format("update: " + name + what);
}

// Walks the name's parts without following links: folders for all but the last, a plain
// file for the last.
Status check_plain_path(const fs::path& folder, const std::string& name) {
    fs::path path = folder;
    size_t start = 0;
    for (;;) {
        const size_t slash = name.find('/', start);
        const bool last = slash == std::string::npos;
        path /= name.substr(start, last ? std::string::npos : slash - start);
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(path, ec);
        if (ec || status.type() == fs::file_type::not_found || status.type() == fs::file_type::none)
            return update_error(name, " is missing");
        const fs::file_type wanted = last ? fs::file_type::regular : fs::file_type::directory;
        if (status.type() != wanted) return update_error(name, " is not a plain file");
        if (last) return {};
        start = slash + 1;
    }
}

// The file's SHA-256, read in pieces; a descriptor that was opened without following a link.
Result<std::string> hash_file(int fd, std::vector<uint8_t>& buffer) {
    Sha256Stream digest;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return io_error_from_errno(errno);
        }
        if (n == 0) return digest.finish_hex();
        digest.update(std::span<const uint8_t>(buffer.data(), size_t(n)));
    }
}

}  // namespace

Result<std::vector<std::string>> verify_unpacked_update(const fs::path& folder, const Asset& asset) {
    std::vector<std::string> names;
    for (const auto& [name, expected] : asset.files) {
        if (!is_safe_relative_name(name)) return CoreError::format("update: refused file name " + quoted_name(name));
        ORVANE_TRY(check_plain_path(folder, name));
        // O_NOFOLLOW: a link put in place after the walk is refused, not hashed.
        const int fd = ::open((folder / name).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) return update_error(name, " is missing");
        std::vector<uint8_t> buffer(kHashPieceBytes);
        Result<std::string> digest = hash_file(fd, buffer);
        ::close(fd);
        if (!digest) return std::move(digest).error();
        if (!same_sha256_text(*digest, expected)) return update_error(name, " is not the file described");
        names.push_back(name);
    }
    return names;
}

}  // namespace orvane
