#pragma once
// Replacing a file in one step. The new content goes to a hidden temporary file beside
// the file that is really replaced (a target that is a symbolic link is followed to the
// file it names; the link itself stays): "." + file name + "." + a token of this writer
// + ".tmp", the file name shortened where needed so that the whole name fits the
// folder's name limit. The temporary file is created exclusively, never through a link,
// with the mode (and, where the system permits, the owner) of the file it replaces; it is
// flushed to disk and renamed over the target by its own writer only. Until the rename
// the target keeps its old content; on every failure the temporary file is removed.
//
// Saves of one existing target exclude each other: a second save waits for the first to
// finish (then replaces its result) and fails with a clear error when the first does not
// finish within kAtomicLockWaitMs. A writer holds an advisory lock on its temporary file
// from its creation to its rename; a later save of the same target removes every
// temporary file of that target whose lock is free (a writer that died left it behind),
// never one a running save holds, never a file of another name, never through a link.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "base/file_bytes.h"
#include "base/result.h"
#include "io/durable_flush.h"

namespace orvane {

class PoolTaskGroup;

// Attempts of the final rename, and the pause between two of them.
inline constexpr int kAtomicRenameAttempts = 6;
inline constexpr int kAtomicRenamePauseMs = 100;
// How long a save waits for another save of the same target to finish.
inline constexpr int kAtomicLockWaitMs = 60000;
// The fixed temporary name of earlier versions, whose writers took no lock, counts as a
// leftover only once it is older than this (and no one holds it).
inline constexpr int kAtomicLeftoverAgeSeconds = 30;
// Letters of the writer's token ([a-z0-9]).
inline constexpr size_t kAtomicTokenLength = 8;
// The longest file name when the folder does not say.
inline constexpr size_t kDefaultNameMax = 255;

// "." + file name + "." + token + ".tmp", the file name cut (at a UTF-8 character
// boundary) so that the whole fits `name_max` bytes.
std::string atomic_temp_name(std::string_view file_name, std::string_view token, size_t name_max = kDefaultNameMax);
// Whether a folder entry is a temporary file of some writer of `file_name` (any token),
// or the fixed temporary name earlier versions used ("." + file name + ".tmp").
bool is_atomic_temp_name(std::string_view entry, std::string_view file_name, size_t name_max = kDefaultNameMax);
// A fresh random token of kAtomicTokenLength letters.
std::string random_atomic_token();

// The file a save of `target` replaces: the target itself, or the file at the end of its
// chain of symbolic links (which need not exist yet). I/O error for a loop of links.
Result<std::filesystem::path> resolve_save_target(const std::filesystem::path& target);

struct AtomicWriterOptions {
    // Tokens for the temporary name, tried in turn while a name is taken (tests).
    std::function<std::string()> next_token = random_atomic_token;
    int lock_wait_ms = kAtomicLockWaitMs;
    // Makes the part written so far durable (0 or an errno value); tests make it fail.
    std::function<int(int)> flush_part = flush_file_data;
};

// One replacement in progress. Not copyable; a writer that is destroyed without a
// successful commit removes its temporary file.
class AtomicFileWriter {
public:
    // Resolves the target, waits for any other save of it, creates this writer's
    // temporary file and removes leftover temporary files of writers that died (on the
    // pool while the file is written; finished before commit or discard returns). An
    // existing target that is a pipe, device or socket is refused.
    static Result<AtomicFileWriter> begin(const std::filesystem::path& target, AtomicWriterOptions options = {});

    AtomicFileWriter(AtomicFileWriter&& other) noexcept;
    AtomicFileWriter& operator=(AtomicFileWriter&& other) noexcept;
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
    ~AtomicFileWriter();

    // Appends bytes (short writes and interruptions are retried). Every few megabytes
    // the system is asked to start writing them to disk, and every few more a thread of
    // the writer's own makes the part written so far durable, so that the flush of
    // commit waits for little more than the last of them.
    Status write(std::span<const uint8_t> bytes);
    // The same for several pieces in order, given to the system in one call (writev).
    Status write_gathered(std::span<const std::span<const uint8_t>> pieces);
    // Flushes to disk and renames over the resolved target (kAtomicRenameAttempts tries,
    // kAtomicRenamePauseMs apart), then lets the next save of the target go on. On
    // failure (a failed flush of an earlier part included) the temporary file is removed
    // and the error returned; the writer is finished either way.
    Status commit();
    // Closes and removes the temporary file without touching the target.
    void discard();

    // The file that is replaced (the target with its links followed).
    const std::filesystem::path& target() const { return target_; }
    const std::filesystem::path& temp_path() const { return temp_; }

private:
    AtomicFileWriter(std::filesystem::path target, std::filesystem::path temp, int fd, int target_lock);
    void release_target_lock();
    void finish_leftover_removal();
    // Waits for the flushes of earlier parts: 0 or the errno of the first that failed.
    int finish_part_flushes();

    std::filesystem::path target_;
    std::filesystem::path temp_;
    int fd_ = -1;           // the temporary file, locked while it is written
    int target_lock_ = -1;  // the old target, locked against other saves of it
    bool active_ = true;
    uint64_t written_ = 0;         // bytes appended so far
    uint64_t writeback_from_ = 0;  // where the bytes not yet handed to write-back start
    uint64_t flushed_to_ = 0;      // the written size when a durable flush was last asked for
    std::function<int(int)> flush_part_;
    std::unique_ptr<DurableFlush> part_flushes_;  // started once the file is large enough
    std::unique_ptr<PoolTaskGroup> leftover_removal_;
};

// begin, write, commit.
Status write_file_atomically(const std::filesystem::path& target, std::span<const uint8_t> bytes);

}  // namespace orvane
