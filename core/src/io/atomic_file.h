#pragma once
// Replacing a file in one step. The new content goes to a hidden temporary file in the
// target's folder ("." + file name + ".tmp"), created exclusively and never through a
// link, is flushed to disk and then renamed over the target. Until the rename the target
// keeps its old content; on every failure the temporary file is removed.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "base/file_bytes.h"
#include "base/result.h"

namespace orvane {

// Attempts of the final rename, and the pause between two of them.
inline constexpr int kAtomicRenameAttempts = 6;
inline constexpr int kAtomicRenamePauseMs = 100;

// dir / ("." + file name + ".tmp"); for "/out/photo.jpg" "/out/.photo.jpg.tmp".
std::filesystem::path atomic_temp_path(const std::filesystem::path& target);

// One replacement in progress. Not copyable; a writer that is destroyed without a
// successful commit removes its temporary file.
class AtomicFileWriter {
public:
    // Creates the temporary file (O_CREAT | O_EXCL | O_NOFOLLOW). A leftover temporary
    // file of an earlier run that died is removed first (the link itself, never what it
    // points to) and creation is tried once more.
    static Result<AtomicFileWriter> begin(const std::filesystem::path& target);

    AtomicFileWriter(AtomicFileWriter&& other) noexcept;
    AtomicFileWriter& operator=(AtomicFileWriter&& other) noexcept;
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
    ~AtomicFileWriter();

    // Appends bytes (short writes and interruptions are retried).
    Status write(std::span<const uint8_t> bytes);
    // Flushes to disk, closes and renames over the target (kAtomicRenameAttempts tries,
    // kAtomicRenamePauseMs apart). On failure the temporary file is removed and the
    // error returned; the writer is finished either way.
    Status commit();
    // Closes and removes the temporary file without touching the target.
    void discard();

    const std::filesystem::path& target() const { return target_; }
    const std::filesystem::path& temp_path() const { return temp_; }

private:
    AtomicFileWriter(std::filesystem::path target, std::filesystem::path temp, int fd)
        : target_(std::move(target)), temp_(std::move(temp)), fd_(fd) {}

    std::filesystem::path target_;
    std::filesystem::path temp_;
    int fd_ = -1;
    bool active_ = true;
};

// begin, write, commit.
Status write_file_atomically(const std::filesystem::path& target, std::span<const uint8_t> bytes);

}  // namespace orvane
