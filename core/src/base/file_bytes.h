#pragma once
// Reading a whole file into memory, and the I/O error of a failed system call.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "base/result.h"

namespace orvane {

// Largest file read whole into memory.
inline constexpr uint64_t kMaxWholeFileBytes = uint64_t(4) << 30;

// The I/O error of a failed system call: the system's text for `err`.
CoreError io_error_from_errno(int err);

// The whole file's bytes; an I/O error when it cannot be opened or read (a folder among
// them), or is larger than kMaxWholeFileBytes.
Result<std::vector<uint8_t>> read_whole_file(const std::filesystem::path& path);

}  // namespace orvane
