#include "base/file_bytes.h"

#include <cerrno>
#include <fstream>
#include <string>
#include <system_error>

namespace orvane {

CoreError io_error_from_errno(int err) {
    return CoreError::io(std::system_category().message(err) + " (os error " + std::to_string(err) + ")");
}

Result<std::vector<uint8_t>> read_whole_file(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return io_error_from_errno(EISDIR);
    std::ifstream f(path, std::ios::binary);
    if (!f) return io_error_from_errno(errno ? errno : ENOENT);
    f.seekg(0, std::ios::end);
    const std::streamoff size = f.tellg();
    if (size < 0) return io_error_from_errno(errno ? errno : EIO);
    if (uint64_t(size) > kMaxWholeFileBytes) return CoreError::io("the file is too large to open");
    f.seekg(0, std::ios::beg);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (size > 0 && !f.read(reinterpret_cast<char*>(bytes.data()), size)) return io_error_from_errno(EIO);
    return bytes;
}

}  // namespace orvane
