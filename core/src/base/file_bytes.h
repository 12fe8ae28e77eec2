#pragma once
// Reading files into memory, and the I/O error of a failed system call. Only regular
// files are read: a named pipe, device or socket is refused at once, never waited on.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "base/result.h"

namespace orvane {

// Largest file read whole into memory.
inline constexpr uint64_t kMaxWholeFileBytes = uint64_t(4) << 30;

// The I/O error of a failed system call: the system's text for `err`.
CoreError io_error_from_errno(int err);

// An existing regular file opened for reading (the descriptor is closed with the
// object). Opening never blocks: the file is opened without waiting for a writer and
// refused unless it is a regular file (a folder with the system's "Is a directory").
class RegularFile {
public:
    static Result<RegularFile> open(const std::filesystem::path& path);

    RegularFile(RegularFile&& other) noexcept : fd_(other.fd_), size_(other.size_) { other.fd_ = -1; }
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();

    int fd() const { return fd_; }
    // The size when it was opened.
    uint64_t size() const { return size_; }
    // Hands the descriptor to the caller, who closes it.
    int release();

private:
    RegularFile(int fd, uint64_t size) : fd_(fd), size_(size) {}
    int fd_ = -1;
    uint64_t size_ = 0;
};

// The I/O error of a file that is not a regular one.
CoreError not_a_regular_file_error();

// The whole file's bytes; an I/O error when it cannot be opened or read, is not a regular
// file, or is larger than `max_bytes` ("the file is too large to open").
Result<std::vector<uint8_t>> read_whole_file(const std::filesystem::path& path,
                                             uint64_t max_bytes = kMaxWholeFileBytes);

}  // namespace orvane
