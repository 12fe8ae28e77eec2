#include "io/atomic_file.h"

#include "base/parallel.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <system_error>
#include <thread>
#include <utility>

namespace orvane {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kTokenLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::string_view kTempSuffix = ".tmp";
// Links followed from a target before giving up, as the system does for a path.
constexpr int kMaxLinkHops = 40;
// Written bytes handed to the disk's write-back at a time while a file is written.
constexpr uint64_t kWritebackStepBytes = uint64_t(8) << 20;
// Written bytes made durable at a time, beside the writing; a smaller file is flushed
// by commit alone.
constexpr uint64_t kDurableStepBytes = uint64_t(16) << 20;
// Tokens tried while a name is taken.
constexpr int kTokenAttempts = 100;
// How long a fresh temporary file's lock is waited for while another save's scan looks at it.
constexpr int kClaimWaitMs = 1000;

bool is_token_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// The longest prefix of `name` of at most `limit` bytes that ends on a character boundary.
std::string_view utf8_prefix(std::string_view name, size_t limit) {
    if (name.size() <= limit) return name;
    size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    return name.substr(0, cut);
}

std::string_view temp_stem(std::string_view file_name, size_t name_max) {
    const size_t overhead = 2 + kAtomicTokenLength + kTempSuffix.size();  // two dots, token, ".tmp"
    return utf8_prefix(file_name, name_max > overhead ? name_max - overhead : 0);
}

size_t folder_name_max(const fs::path& dir) {
    errno = 0;
    const long v = ::pathconf(dir.c_str(), _PC_NAME_MAX);
    return v > 0 ? size_t(v) : kDefaultNameMax;
}

fs::path folder_of(const fs::path& file) {
    fs::path dir = file.parent_path();
    return dir.empty() ? fs::path(".") : dir;
}

int open_exclusive(const fs::path& path, mode_t mode) {
    for (;;) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EINTR) return fd;
    }
}

int open_for_lock(const fs::path& path, int extra_flags) {
    for (;;) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | extra_flags);
        if (fd >= 0 || errno != EINTR) return fd;
    }
}

// Makes the rename itself durable; a folder that cannot be opened or synced is not an
// error (the content is already on disk).
void sync_folder(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The lock that keeps other saves of the target out: the old target itself when there is
// one, else the folder (two saves that both create the file take turns too).
struct TargetLock {
    int fd = -1;
    bool target_exists = false;
    struct stat target {};  // valid when target_exists
};

enum class LockWait { Locked, Unsupported, TimedOut };

LockWait wait_for_lock(int fd, Clock::time_point deadline) {
    auto pause = std::chrono::milliseconds(5);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return LockWait::Locked;
        if (errno != EWOULDBLOCK && errno != EINTR) return LockWait::Unsupported;
        if (Clock::now() >= deadline) return LockWait::TimedOut;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}

Result<TargetLock> lock_target(const fs::path& target, const fs::path& dir, int wait_ms) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(wait_ms);
    // Each round locks what the target is now and checks that it is still that after
    // the wait: a save that finished meanwhile has put a new file in its place.
    for (int round = 0; round < 64; ++round) {
        TargetLock held;
        struct stat st {};
        bool on_folder = false;
        if (::lstat(target.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode)) return TargetLock{};  // the rename reports it
            if (S_ISLNK(st.st_mode)) continue;              // replaced by a link meanwhile
            if (!S_ISREG(st.st_mode))
                return CoreError::io("cannot replace " + target.string() + ": " + not_a_regular_file_error().text());
            held.fd = open_for_lock(target, O_NOFOLLOW);
            if (held.fd < 0) {
                if (errno == ENOENT || errno == ELOOP) continue;
                // Not readable by us: saved without waiting for others, its mode still kept.
                held.target_exists = true;
                held.target = st;
                return held;
            }
        } else if (errno == ENOENT) {
            held.fd = open_for_lock(dir, O_DIRECTORY);
            if (held.fd < 0) return TargetLock{};
            on_folder = true;
        } else {
            return TargetLock{};  // creating the temporary file reports the problem
        }
        switch (wait_for_lock(held.fd, deadline)) {
            case LockWait::TimedOut:
                ::close(held.fd);
                return CoreError::io("another save of " + target.filename().string() + " is still running");
            case LockWait::Unsupported:
            case LockWait::Locked: break;
        }
        struct stat now {};
        const bool present = ::lstat(target.c_str(), &now) == 0;
        if (on_folder) {
            if (!present) return held;
        } else {
            struct stat mine {};
            if (present && ::fstat(held.fd, &mine) == 0 && same_file(now, mine)) {
                held.target_exists = true;
                held.target = mine;
                return held;
            }
        }
        ::close(held.fd);
    }
    return CoreError::io(target.string() + " kept changing while it was being saved");
}

// Removes what writers of this target that died left behind: links at a temporary name
// (never made by a writer) at once, and temporary files that no writer holds. A writer
// holds its file's lock from its first byte to its rename, so a file whose lock is free
// belongs to nobody, however young; only the fixed name of earlier versions, whose
// writers took no lock, must also be old. A file is removed only while its lock is held
// here and its name still names it. Folders can hold many thousands of files: names are
// read as plain folder entries and only those that start like a temporary name are
// looked at further.
void remove_leftovers(const fs::path& dir, const std::string& file_name, size_t name_max) {
    DIR* folder = ::opendir(dir.c_str());
    if (!folder) return;
    const std::string prefix = "." + std::string(temp_stem(file_name, name_max));
    const std::string legacy = "." + file_name + std::string(kTempSuffix);
    const time_t now = std::time(nullptr);
    while (const struct dirent* d = ::readdir(folder)) {
        const std::string_view name(d->d_name);
        if (!name.starts_with(prefix) || !is_atomic_temp_name(name, file_name, name_max)) continue;
        const fs::path entry = dir / fs::path(std::string(name));
        struct stat st {};
        if (::lstat(entry.c_str(), &st) != 0) continue;
        if (S_ISLNK(st.st_mode)) {
            ::unlink(entry.c_str());
            continue;
        }
        if (!S_ISREG(st.st_mode)) continue;
        if (name == legacy && now - st.st_mtime < kAtomicLeftoverAgeSeconds) continue;
        const int fd = open_for_lock(entry, O_NOFOLLOW);
        if (fd < 0) continue;
        struct stat mine {}, still {};
        // A lock that cannot be taken (held, or not offered by this file system) keeps
        // the file.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &mine) == 0 && same_file(st, mine) &&
            ::lstat(entry.c_str(), &still) == 0 && same_file(still, mine))
            ::unlink(entry.c_str());
        ::close(fd);
    }
    ::closedir(folder);
}

// Takes the lock of a temporary file this writer has just created. Until then another
// save's scan for leftovers may take the file for one, and remove it: the lock is waited
// for (such a scan holds it only for a moment) and the name must still name the file.
// False when the file was taken away, or when something else keeps its lock; the caller
// then tries another name. A file system without locks leaves the file unlocked (scans
// there keep every temporary file).
bool claim_fresh_temp(int fd, const fs::path& temp) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kClaimWaitMs);
    const LockWait wait = wait_for_lock(fd, deadline);
    struct stat mine {}, named {};
    const bool still_named = ::fstat(fd, &mine) == 0 && ::lstat(temp.c_str(), &named) == 0 && same_file(mine, named);
    if (wait != LockWait::TimedOut) return still_named;
    if (still_named) ::unlink(temp.c_str());  // ours, but held by someone else
    return false;
}

// The old target's owner and mode on the new file. An owner that cannot be given keeps
// the writer's, without the set-id bits that would then mean something else.
void carry_owner_and_mode(int fd, const struct stat& old) {
    bool owner_kept = true;
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
            owner_kept = false;
            (void)::fchown(fd, uid_t(-1), old.st_gid);
        }
    }
    mode_t mode = old.st_mode & 07777;
    if (!owner_kept) mode &= ~mode_t(S_ISUID | S_ISGID);
    (void)::fchmod(fd, mode);
}

// Closes the descriptor on a thread nobody waits for (a failure to start one closes it
// here).
void close_replaced_file_later(int fd) {
    if (fd < 0) return;
    try {
        std::thread([fd] { ::close(fd); }).detach();
    } catch (const std::system_error&) {
        ::close(fd);
    }
}

}  // namespace

std::string atomic_temp_name(std::string_view file_name, std::string_view token, size_t name_max) {
    std::string name = ".";
    name += temp_stem(file_name, name_max);
    name += '.';
    name += token;
    name += kTempSuffix;
    return name;
}

bool is_atomic_temp_name(std::string_view entry, std::string_view file_name, size_t name_max) {
    const std::string legacy = "." + std::string(file_name) + std::string(kTempSuffix);
    if (entry == legacy) return true;
    const std::string_view stem = temp_stem(file_name, name_max);
    const size_t expected = 2 + stem.size() + kAtomicTokenLength + kTempSuffix.size();
    if (entry.size() != expected || entry[0] != '.' || entry.substr(1, stem.size()) != stem ||
        entry[1 + stem.size()] != '.' || !entry.ends_with(kTempSuffix))
        return false;
    for (char c : entry.substr(2 + stem.size(), kAtomicTokenLength))
        if (!is_token_letter(c)) return false;
    return true;
}

std::string random_atomic_token() {
    uint8_t raw[kAtomicTokenLength] = {};
    if (::getrandom(raw, sizeof raw, GRND_NONBLOCK) != ssize_t(sizeof raw)) {
        // No entropy yet: the process, the time and a counter still differ between writers.
        static std::atomic<uint64_t> counter{0};
        uint64_t x = uint64_t(::getpid()) * 0x9E3779B97F4A7C15ull ^
                     uint64_t(Clock::now().time_since_epoch().count()) ^ (counter++ << 32);
        for (uint8_t& b : raw) {
            x ^= x >> 33;
            x *= 0xFF51AFD7ED558CCDull;
            b = uint8_t(x >> 56);
        }
    }
    std::string token;
    for (uint8_t b : raw) token += kTokenLetters[b % kTokenLetters.size()];
    return token;
}

Result<fs::path> resolve_save_target(const fs::path& target) {
    fs::path at = target;
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
        std::error_code ec;
        fs::path next = fs::read_symlink(at, ec);
        if (ec) return io_error_from_errno(ec.value());
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    return io_error_from_errno(ELOOP);
}

Result<AtomicFileWriter> AtomicFileWriter::begin(const fs::path& requested, AtomicWriterOptions options) {
    if (requested.filename().empty()) return CoreError::io("no file name in " + requested.string());
    Result<fs::path> resolved = resolve_save_target(requested);
    if (!resolved) return std::move(resolved).error();
    const fs::path target = std::move(*resolved);
    const fs::path dir = folder_of(target);
    const std::string file_name = target.filename().string();

    Result<TargetLock> lock = lock_target(target, dir, options.lock_wait_ms);
    if (!lock) return std::move(lock).error();
    auto unlock = [&] {
        if (lock->fd >= 0) ::close(lock->fd);
    };

    const size_t name_max = folder_name_max(dir);

    fs::path temp;
    int fd = -1;
    // A file that replaces another starts private and gets the old mode below; a new one
    // gets the usual mode of new files.
    const mode_t create_mode = lock->target_exists ? 0600 : 0666;
    for (int attempt = 0; attempt < kTokenAttempts && fd < 0; ++attempt) {
        temp = dir / atomic_temp_name(file_name, options.next_token(), name_max);
        fd = open_exclusive(temp, create_mode);
        if (fd < 0) {
            if (errno != EEXIST) break;
            continue;
        }
        // Held until the writer is done: a later save never takes this file for a leftover.
        if (!claim_fresh_temp(fd, temp)) {
            ::close(fd);
            fd = -1;
            errno = EEXIST;
        }
    }
    if (fd < 0) {
        const int err = errno;
        unlock();
        return io_error_from_errno(err);
    }
    if (lock->target_exists) carry_owner_and_mode(fd, lock->target);
    AtomicFileWriter writer(target, std::move(temp), fd, lock->fd);
    writer.flush_part_ = std::move(options.flush_part);
    // A folder may hold many thousands of files: the scan for leftovers (which never
    // takes this writer's fresh, locked file) runs while the content is written.
    writer.leftover_removal_ = std::make_unique<PoolTaskGroup>();
    writer.leftover_removal_->run([dir, file_name, name_max] { remove_leftovers(dir, file_name, name_max); });
    return writer;
}

AtomicFileWriter::AtomicFileWriter(AtomicFileWriter&& other) noexcept
    : target_(std::move(other.target_)),
      temp_(std::move(other.temp_)),
      fd_(other.fd_),
      target_lock_(other.target_lock_),
      active_(other.active_),
      written_(other.written_),
      writeback_from_(other.writeback_from_),
      flushed_to_(other.flushed_to_),
      flush_part_(std::move(other.flush_part_)),
      part_flushes_(std::move(other.part_flushes_)),
      leftover_removal_(std::move(other.leftover_removal_)) {
    other.fd_ = -1;
    other.target_lock_ = -1;
    other.active_ = false;
}

AtomicFileWriter& AtomicFileWriter::operator=(AtomicFileWriter&& other) noexcept {
    if (this != &other) {
        discard();
        target_ = std::move(other.target_);
        temp_ = std::move(other.temp_);
        fd_ = other.fd_;
        target_lock_ = other.target_lock_;
        active_ = other.active_;
        written_ = other.written_;
        writeback_from_ = other.writeback_from_;
        flushed_to_ = other.flushed_to_;
        flush_part_ = std::move(other.flush_part_);
        part_flushes_ = std::move(other.part_flushes_);
        leftover_removal_ = std::move(other.leftover_removal_);
        other.fd_ = -1;
        other.target_lock_ = -1;
        other.active_ = false;
    }
    return *this;
}

AtomicFileWriter::AtomicFileWriter(fs::path target, fs::path temp, int fd, int target_lock)
    : target_(std::move(target)), temp_(std::move(temp)), fd_(fd), target_lock_(target_lock) {}

AtomicFileWriter::~AtomicFileWriter() { discard(); }

void AtomicFileWriter::release_target_lock() {
    if (target_lock_ >= 0) {
        ::close(target_lock_);
        target_lock_ = -1;
    }
}

void AtomicFileWriter::finish_leftover_removal() {
    if (!leftover_removal_) return;
    leftover_removal_->wait();
    leftover_removal_.reset();
}

int AtomicFileWriter::finish_part_flushes() {
    if (!part_flushes_) return 0;
    const int err = part_flushes_->finish();
    part_flushes_.reset();
    return err;
}

void AtomicFileWriter::discard() {
    // Leftovers are removed while this writer still keeps other saves of the target out.
    finish_leftover_removal();
    // The flushing thread uses the file until it stops.
    (void)finish_part_flushes();
    if (active_) {
        ::unlink(temp_.c_str());
        active_ = false;
    }
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    release_target_lock();
}

Status AtomicFileWriter::write(std::span<const uint8_t> bytes) {
    const std::span<const uint8_t> pieces[1] = {bytes};
    return write_gathered(pieces);
}

Status AtomicFileWriter::write_gathered(std::span<const std::span<const uint8_t>> pieces) {
    if (!active_ || fd_ < 0) return CoreError::io("the temporary file is already closed");
    // At most IOV_MAX pieces per call; a short write resumes inside the piece it stopped in.
    constexpr size_t kMaxPieces = 64;
    size_t first = 0, offset = 0, total = 0;
    for (const auto& p : pieces) total += p.size();
    while (first < pieces.size()) {
        if (offset == pieces[first].size()) {
            ++first, offset = 0;
            continue;
        }
        iovec io[kMaxPieces];
        int count = 0;
        for (size_t i = first; i < pieces.size() && count < int(kMaxPieces); ++i, ++count) {
            const size_t skip = i == first ? offset : 0;
            io[count].iov_base = const_cast<uint8_t*>(pieces[i].data() + skip);
            io[count].iov_len = pieces[i].size() - skip;
        }
        const ssize_t n = ::writev(fd_, io, count);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            discard();
            return io_error_from_errno(err);
        }
        size_t left = size_t(n);
        while (left > 0) {
            const size_t room = pieces[first].size() - offset;
            if (left < room) {
                offset += left;
                break;
            }
            left -= room;
            ++first, offset = 0;
        }
    }
    written_ += total;
    if (written_ - writeback_from_ >= kWritebackStepBytes) {
        // Only a hint: the flush of commit still waits for every byte and reports errors.
        (void)::sync_file_range(fd_, off64_t(writeback_from_), off64_t(written_ - writeback_from_),
                                SYNC_FILE_RANGE_WRITE);
        writeback_from_ = written_;
    }
    if (written_ - flushed_to_ >= kDurableStepBytes && flush_part_) {
        if (!part_flushes_) part_flushes_ = std::make_unique<DurableFlush>(fd_, flush_part_);
        part_flushes_->request();
        flushed_to_ = written_;
    }
    return {};
}

Status AtomicFileWriter::commit() {
    if (!active_ || fd_ < 0) return CoreError::io("the temporary file is already closed");
    // A part's failed flush may be the only report of that failure the system gives.
    if (const int err = finish_part_flushes(); err != 0) {
        discard();
        return io_error_from_errno(err);
    }
    if (::fsync(fd_) != 0) {
        const int err = errno;
        discard();
        return io_error_from_errno(err);
    }
    int err = 0;
    for (int attempt = 0; attempt < kAtomicRenameAttempts; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(kAtomicRenamePauseMs));
        if (::rename(temp_.c_str(), target_.c_str()) == 0) {
            active_ = false;
            sync_folder(folder_of(target_));
            // The replaced file is gone from the folder; its blocks are freed when its
            // last descriptor closes, which takes long for a large file: that close is
            // left to a thread of its own. A save that waited on it then finds the new
            // file in its place and retries there.
            close_replaced_file_later(target_lock_);
            target_lock_ = -1;
            // The new file stays locked until here, so a save that waited for the old
            // one finds the finished new one.
            discard();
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
