#include "base/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>

namespace orvane {

CoreError io_error_from_errno(int err) {
    return CoreError::io(std::system_category().message(err) + " (os error " + std::to_string(err) + ")");
}

CoreError not_a_regular_file_error() {
    return CoreError::io("not a regular file (a pipe, device or socket cannot be opened)");
}

Result<RegularFile> RegularFile::open(const std::filesystem::path& path) {
    // O_NONBLOCK: opening a named pipe would otherwise wait for a writer forever.
    int fd = -1;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return io_error_from_errno(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return io_error_from_errno(err);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        if (S_ISDIR(st.st_mode)) return io_error_from_errno(EISDIR);
        return not_a_regular_file_error();
    }
    // Reads of a regular file never wait; the flag is cleared all the same so that the
    // descriptor behaves as an ordinary one wherever it is handed on.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return RegularFile(fd, st.st_size > 0 ? uint64_t(st.st_size) : 0);
}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        size_ = other.size_;
        other.fd_ = -1;
    }
    return *this;
}

RegularFile::~RegularFile() {
    if (fd_ >= 0) ::close(fd_);
}

int RegularFile::release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

Result<std::vector<uint8_t>> read_whole_file(const std::filesystem::path& path, uint64_t max_bytes) {
    Result<RegularFile> file = RegularFile::open(path);
    if (!file) return std::move(file).error();
    const CoreError too_large = CoreError::io("the file is too large to open");
    if (file->size() > max_bytes) return too_large;
    std::vector<uint8_t> bytes(static_cast<size_t>(file->size()));
    size_t done = 0;
    auto read_some = [&](uint8_t* into, size_t room) -> ssize_t {
        for (;;) {
            const ssize_t n = ::read(file->fd(), into, room);
            if (n >= 0 || errno != EINTR) return n;
        }
    };
    // Read to the end of the file, which may have grown since it was opened: once the
    // expected bytes are in, one more byte tells whether there is more.
    for (;;) {
        if (done == bytes.size()) {
            uint8_t probe = 0;
            const ssize_t n = read_some(&probe, 1);
            if (n < 0) return io_error_from_errno(errno);
            if (n == 0) break;
            if (bytes.size() >= max_bytes) return too_large;
            bytes.resize(static_cast<size_t>(std::min<uint64_t>(max_bytes, uint64_t(bytes.size()) * 2 + 4096)));
            bytes[done++] = probe;
            continue;
        }
        const ssize_t n = read_some(bytes.data() + done, bytes.size() - done);
        if (n < 0) return io_error_from_errno(errno);
        if (n == 0) break;
        done += size_t(n);
    }
    bytes.resize(done);
    return bytes;
}

}  // namespace orvane
