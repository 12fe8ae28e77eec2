#include "io/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>
#include <thread>
#include <utility>

namespace orvane {

namespace fs = std::filesystem;

fs::path atomic_temp_path(const fs::path& target) {
    const fs::path name = target.filename();
    return target.parent_path() / ("." + name.string() + ".tmp");
}

namespace {

int open_exclusive(const fs::path& path) {
    for (;;) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EINTR) return fd;
    }
}

// Makes the rename itself durable; a folder that cannot be opened or synced is not an
// error (the content is already on disk).
void sync_parent_folder(const fs::path& target) {
    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

}  // namespace

Result<AtomicFileWriter> AtomicFileWriter::begin(const fs::path& target) {
    if (target.filename().empty()) return CoreError::io("no file name in " + target.string());
    fs::path temp = atomic_temp_path(target);
    int fd = open_exclusive(temp);
    if (fd < 0 && errno == EEXIST) {
        // unlink removes a link itself, never its target.
        if (::unlink(temp.c_str()) == 0 || errno == ENOENT) fd = open_exclusive(temp);
        else errno = EEXIST;
    }
    if (fd < 0) return io_error_from_errno(errno);
    return AtomicFileWriter(target, std::move(temp), fd);
}

AtomicFileWriter::AtomicFileWriter(AtomicFileWriter&& other) noexcept
    : target_(std::move(other.target_)), temp_(std::move(other.temp_)), fd_(other.fd_), active_(other.active_) {
    other.fd_ = -1;
    other.active_ = false;
}

AtomicFileWriter& AtomicFileWriter::operator=(AtomicFileWriter&& other) noexcept {
    if (this != &other) {
        discard();
        target_ = std::move(other.target_);
        temp_ = std::move(other.temp_);
        fd_ = other.fd_;
        active_ = other.active_;
        other.fd_ = -1;
        other.active_ = false;
    }
    return *this;
}

AtomicFileWriter::~AtomicFileWriter() { discard(); }

void AtomicFileWriter::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (active_) {
        ::unlink(temp_.c_str());
        active_ = false;
    }
}

Status AtomicFileWriter::write(std::span<const uint8_t> bytes) {
    if (!active_ || fd_ < 0) return CoreError::io("the temporary file is already closed");
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            discard();
            return io_error_from_errno(err);
        }
        done += size_t(n);
    }
    return {};
}

Status AtomicFileWriter::commit() {
    if (!active_ || fd_ < 0) return CoreError::io("the temporary file is already closed");
    if (::fsync(fd_) != 0) {
        const int err = errno;
        discard();
        return io_error_from_errno(err);
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        const int err = errno;
        discard();
        return io_error_from_errno(err);
    }
    int err = 0;
    for (int attempt = 0; attempt < kAtomicRenameAttempts; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(kAtomicRenamePauseMs));
        if (::rename(temp_.c_str(), target_.c_str()) == 0) {
            active_ = false;
            sync_parent_folder(target_);
            return {};
        }
        err = errno;
    }
    discard();
    return io_error_from_errno(err);
}

Status write_file_atomically(const fs::path& target, std::span<const uint8_t> bytes) {
    auto writer = AtomicFileWriter::begin(target);
    if (!writer.ok()) return std::move(writer).error();
    ORVANE_TRY(writer->write(bytes));
    return writer->commit();
}

}  // namespace orvane
