/*
 * Opens a ZIP archive from memory with libzip and writes its file entries below one folder. Each
 * entry's name is first resolved purely as text into a path inside the folder; its data is then
 * copied through one shared buffer, held to what is left of the byte limit. The first error ends
 * the run, and files written before it stay in the folder for the caller to deal with.
 */
#include "update/zip_unpack.h"

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string_view>
#include <system_error>

#include "update/private_folder.h"

namespace orvane {

namespace fs = std::filesystem;

namespace {

// Size of the one buffer all entries are copied through, so memory use does not grow with the size
// of an entry.
constexpr size_t kCopyPieceBytes = size_t(1) << 20;

CoreError zip_error(std::string_view text) { return CoreError::message("zip: " + std::string(text)); }

// zip_discard closes the archive without trying to write anything back.
struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;
using Entry = std::unique_ptr<zip_file_t, EntryCloser>;

// Matches any part that begins with a letter and a colon, so "C:name" counts as well as "C:".
bool is_drive_prefix(std::string_view part) {
    return part.size() >= 2 && part[1] == ':' && ((part[0] >= 'a' && part[0] <= 'z') || (part[0] >= 'A' && part[0] <= 'Z'));
}

Status write_all(int fd, const uint8_t* data, size_t size) {
    // write may take fewer bytes than it was given, so the loop goes on from where it stopped; an
    // interrupted call is simply repeated.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return file_system_error(errno);
        }
        data += n;
        size -= size_t(n);
    }
    return {};
}

// Copies the entry into the file, at most `budget` bytes; returns the bytes copied.
Result<uint64_t> copy_entry(zip_file_t* entry, int fd, uint64_t budget, std::vector<uint8_t>& buffer) {
    uint64_t copied = 0;
    // Ends at the end of the entry or at the budget. A result equal to the budget does not tell
    // which, so the caller allows one byte more than it will accept.
    while (copied < budget) {
        const uint64_t want = std::min<uint64_t>(buffer.size(), budget - copied);
        const zip_int64_t n = zip_fread(entry, buffer.data(), want);
        if (n < 0) return zip_error(zip_error_strerror(zip_file_get_error(entry)));
        if (n == 0) break;
        ORVANE_TRY(write_all(fd, buffer.data(), size_t(n)));
        copied += uint64_t(n);
    }
    return copied;
}

Result<uint64_t> unpack_entry(zip_file_t* entry, const fs::path& target, uint64_t budget, std::vector<uint8_t>& buffer) {
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    if (ec) return file_system_error(ec);
    // O_NOFOLLOW makes the open fail when a link stands at the target. O_TRUNC means that a later
    // entry of the same name replaces the earlier file's contents.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return file_system_error(errno);
    Result<uint64_t> copied = copy_entry(entry, fd, budget, buffer);
    // The descriptor is closed in either case. A failed close can report a late write error, so it
    // counts as a failure, but an error from the copy comes first.
    if (::close(fd) != 0 && copied) return file_system_error(errno);
    return copied;
}

}  // namespace

bool resolve_entry_name(std::string_view name, fs::path& inside) {
    // A NUL would end the name early once it is passed to the system as a C string.
    if (name.find('\0') != std::string_view::npos || name.starts_with('/')) return false;
    std::vector<std::string_view> parts;
    size_t start = 0;
    bool first = true;
    for (;;) {
        const size_t slash = name.find('/', start);
        const std::string_view part = name.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (first && is_drive_prefix(part)) return false;
        first = false;
        // ".." takes back the part before it: "a/../b" gives "b", while "a/../../b" fails at the
        // second "..", where no part is left.
        if (part == "..") {
            if (parts.empty()) return false;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    // A name such as "a/.." ends up empty yet returns true; unpack_zip_into refuses that case
    // itself.
    inside.clear();
    for (std::string_view part : parts) inside /= part;
    return true;
}

Result<std::vector<std::string>> unpack_zip_into(std::span<const uint8_t> archive_bytes, const fs::path& folder,
                                                 const UnpackLimits& limits) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the bytes: they stay the caller's and must last as long as
    // the archive is open.
    zip_source_t* source = zip_source_buffer_create(archive_bytes.data(), archive_bytes.size(), 0, &error);
    if (!source) {
        // Copied out first, because zip_error_fini frees the text.
        const std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        return zip_error(text);
    }
    Archive archive(zip_open_from_source(source, ZIP_RDONLY, &error));
    if (!archive) {
        // An opened archive owns its source; after a failed open it is still ours to free.
        zip_source_free(source);
        const std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        return zip_error(text);
    }
    zip_error_fini(&error);

    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    // The sign is tested before the cast, which would turn -1 into a huge count.
    if (count < 0 || uint64_t(count) > limits.max_entries) return zip_error("too many files");

    std::vector<std::string> written;
    std::vector<uint8_t> buffer(kCopyPieceBytes);
    uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        Entry entry(zip_fopen_index(archive.get(), zip_uint64_t(i), 0));
        if (!entry) return zip_error(zip_strerror(archive.get()));
        // The raw flag gives the name's bytes as stored, with no character set conversion.
        const char* raw = zip_get_name(archive.get(), zip_uint64_t(i), ZIP_FL_ENC_RAW);
        if (!raw) return zip_error(zip_strerror(archive.get()));
        const std::string stored = raw;
        if (stored.ends_with('/') || stored.ends_with('\\')) continue;  // a folder: made only for its files
        std::string name = stored;
        std::replace(name.begin(), name.end(), '\\', '/');
        fs::path inside;
        if (!resolve_entry_name(name, inside) || inside.empty()) return zip_error("unsafe name " + stored);
        // One byte past the budget is enough to know it is exceeded.
        Result<uint64_t> copied = unpack_entry(entry.get(), folder / inside, limits.max_total_bytes + 1 - total, buffer);
        if (!copied) return std::move(copied).error();
        total += *copied;
        // With a limit of 10 and 4 bytes written, the budget is 7: an entry of 6 bytes brings the
        // total to 10 and passes, one of 20 is cut at 7, making 11, and fails.
        if (total > limits.max_total_bytes) return zip_error("unpacks too large");
        written.push_back(std::move(name));
    }
    return written;
}

}  // namespace orvane
