#include "io/library_store_files.h"

#include <optional>
#include <system_error>

#include "base/file_bytes.h"

#include "io/atomic_file.h"

namespace orvane {

Status write_store_files(const std::filesystem::path& folder, const std::vector<StoreFile>& files) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return CoreError::io(ec.message());
    // What each file held before (none: it did not exist), to put back when a later
    // file cannot be written; each file is replaced atomically on its own, and saves of
    // one target exclude each other, so the files go one after the other.
    std::vector<std::optional<std::vector<uint8_t>>> before;
    before.reserve(files.size());
    for (const StoreFile& file : files) {
        const std::filesystem::path path = folder / file.name;
        std::optional<std::vector<uint8_t>> old;
        if (std::filesystem::exists(path, ec)) {
            auto bytes = read_whole_file(path, kMaxWholeFileBytes);
            ORVANE_TRY(bytes);
            old = std::move(*bytes);
        }
        before.push_back(std::move(old));
    }
    for (size_t i = 0; i < files.size(); ++i) {
        const Status written = write_file_atomically(folder / files[i].name, files[i].bytes);
        if (written.ok()) continue;
        for (size_t k = i; k-- > 0;) {
            const std::filesystem::path path = folder / files[k].name;
            if (before[k])
                (void)write_file_atomically(path, *before[k]);
            else
                std::filesystem::remove(path, ec);
        }
        return written;
    }
    return {};
}

std::vector<uint8_t> text_bytes(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace orvane
