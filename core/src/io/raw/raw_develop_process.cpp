/*
 * Starts the developer program with a pipe as its result descriptor, reads one header and then
 * samples or error text from it, and collects the process's exit status. The answer is believed
 * when it came whole and the process did not end badly, so read_answer and reap both have a say.
 * One deadline, taken after the start, covers the reading and the waiting together. Each end of
 * the pipe is closed at a set point, because end-of-file on it is part of the protocol.
 */
#include "io/raw/raw_develop_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>

#include "base/utf8.h"
#include "io/flat/image_decode.h"
#include "io/raw/raw_develop_child.h"
#include "io/raw/raw_develop_wire.h"

extern char** environ;

namespace orvane {

namespace {

using Clock = std::chrono::steady_clock;

// Owns one descriptor. close() may come early; the -1 it leaves keeps the destructor from closing
// a number the system may have given out again.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    void close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

enum class ReadEnd { Done, Closed, Late, Failed };

// Reads exactly `size` bytes unless the writer closes, the deadline passes or reading fails.
ReadEnd read_exact(int fd, void* into, size_t size, Clock::time_point deadline) {
    auto* p = static_cast<uint8_t*>(into);
    while (size > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // The remainder is in whole milliseconds, so less than 1 ms left already counts as late.
        if (left <= 0) return ReadEnd::Late;
        pollfd watch{fd, POLLIN, 0};
        const int ready = ::poll(&watch, 1, int(std::min<long long>(left, 1000)));
        if (ready < 0 && errno != EINTR) return ReadEnd::Failed;
        // A wait that ran out or was interrupted goes round again, and the deadline is looked at
        // anew. A writer that closed also makes poll report ready; the read then gives 0.
        if (ready <= 0) continue;
        const ssize_t n = ::read(fd, p, std::min<size_t>(size, size_t(1) << 20));
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) return ReadEnd::Failed;
        if (n == 0) return ReadEnd::Closed;
        p += n;
        size -= size_t(n);
    }
    return ReadEnd::Done;
}

// The child's wait status; past the deadline it is killed first (`late` tells). None when
// the status cannot be had (the child was collected elsewhere).
std::optional<int> reap(pid_t pid, Clock::time_point deadline, bool& late) {
    int status = 0;
    for (;;) {
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) return status;
        if (r < 0 && errno != EINTR) return std::nullopt;
        // Looked at after waitpid, so a child that has already ended is still collected with its
        // own status when the deadline is now or past.
        if (Clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    late = true;
    ::kill(pid, SIGKILL);
    pid_t r = -1;
    // Blocks, but SIGKILL cannot be caught or ignored; without this wait the child would stay
    // behind as a zombie.
    while ((r = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {}
    if (r != pid) return std::nullopt;
    return status;
}

// The kind is a byte from the pipe and may match no CoreError kind; none then leaves the answer
// without a result.
std::optional<CoreError> error_of_kind(uint8_t kind, std::string text) {
    switch (CoreError::Kind(kind)) {
        case CoreError::Kind::Io: return CoreError::io(std::move(text));
        case CoreError::Kind::Image: return CoreError::image(std::move(text));
        case CoreError::Kind::Format: return CoreError::format(std::move(text));
        case CoreError::Kind::Message: return CoreError::message(std::move(text));
        default: return std::nullopt;
    }
}

// What came back on the pipe before it closed: a picture, LibRaw's error, or nothing
// believable (none).
struct Answer {
    std::optional<Result<CameraRawImage>> result;
    bool late = false;
};

Answer read_answer(int fd, Clock::time_point deadline) {
    Answer a;
    RawDevelopHeader header{};
    const auto finish = [&](ReadEnd end) {
        a.late = end == ReadEnd::Late;
        return end == ReadEnd::Done;
    };
    if (!finish(read_exact(fd, &header, sizeof header, deadline))) return a;
    if (std::memcmp(header.magic, kRawDevelopMagic, sizeof header.magic) != 0) return a;
    if (header.answer == RawDevelopAnswer::Error) {
        // Checked before the string is allocated, since the length is the child's word.
        if (header.first > kRawDevelopMaxErrorText) return a;
        std::string text(header.first, '\0');
        if (!finish(read_exact(fd, text.data(), text.size(), deadline))) return a;
        if (std::optional<CoreError> e = error_of_kind(header.error_kind, lossy_utf8(text))) a.result = std::move(*e);
        return a;
    }
    if (header.answer != RawDevelopAnswer::Picture) return a;
    // The same bounds as a picture developed here; nothing is allocated before they hold.
    if (!check_decoded_size(header.first, header.second, 6, kUnboundedData, 1)) return a;
    CameraRawImage image;
    image.width = header.first;
    image.height = header.second;
    // Widened to 64 bits before multiplying: 64 × 32 pixels give 6144 samples, read as 12288
    // bytes.
    image.samples.resize(size_t(uint64_t(image.width) * image.height * 3));
    if (!finish(read_exact(fd, image.samples.data(), image.samples.size() * sizeof(uint16_t), deadline))) return a;
    // Nothing may follow the samples.
    uint8_t extra = 0;
    // This read also waits for the child to let go of the pipe. A further byte, a failed read or a
    // passed deadline each leave the result unset, though the samples are all here.
    if (read_exact(fd, &extra, 1, deadline) != ReadEnd::Closed) {
        a.late = Clock::now() >= deadline;
        return a;
    }
    a.result = std::move(image);
    return a;
}

std::string seconds_text(std::chrono::milliseconds d) {
    const auto ms = d.count();
    if (ms % 1000 == 0) return std::to_string(ms / 1000) + " s";
    return std::to_string(ms) + " ms";
}

// Why the process gave no result, for the file's error.
std::string failure_text(std::optional<int> wait_status, bool late, std::chrono::milliseconds time_limit) {
    // A missing status becomes 0, which reads as a normal exit with code 0 and so ends at the last
    // text. Lateness is asked first, as a child killed by reap would otherwise be reported by its
    // SIGKILL.
    const int status = wait_status.value_or(0);
    if (late) return "it took longer than " + seconds_text(time_limit) + " and was stopped";
    if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        // The soft processor limit set in limit_raw_develop_process sends this signal.
        if (sig == SIGXCPU) return "it used more than " + std::to_string(kRawDevelopCpuSeconds) + " s of processor time";
        const char* what = sigdescr_np(sig);
        return "its process ended on signal " + std::to_string(sig) + " (" + (what ? what : "unknown") + ")";
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        return "its process failed (exit code " + std::to_string(WEXITSTATUS(status)) + ")";
    return "its process gave back no complete picture";
}

}  // namespace

Result<CameraRawImage> develop_raw_in_child(const std::vector<std::string>& developer, const std::string& library,
                                            const std::filesystem::path& path, std::chrono::milliseconds time_limit) {
    const std::string& native = path.native();
    // Arguments end at their first zero byte, so such a path would reach the child cut short.
    if (native.find('\0') != std::string::npos) return CoreError::format("bad path");
    const std::string refused = "camera RAW: LibRaw could not develop " + lossy_utf8(path.filename().native()) + ": ";
    if (developer.empty()) return CoreError::format(refused + "no program to develop it in was named");

    // argv points into these strings, so args must neither grow nor change once the pointers are
    // taken.
    std::vector<std::string> args = developer;
    args.push_back(library);
    args.push_back(native);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int ends[2];
    // Close-on-exec from the start: a process started meanwhile by another thread would otherwise
    // inherit the write end and hold back the end-of-file that read_answer waits for.
    if (::pipe2(ends, O_CLOEXEC) != 0) return CoreError::format(refused + "no pipe: " + std::strerror(errno));
    Fd read_end{ends[0]}, write_end{ends[1]};
    // A duplicate onto the same number would keep its close-on-exec mark: move it first.
    if (write_end.fd == kRawDevelopResultFd) {
        const int moved = ::fcntl(write_end.fd, F_DUPFD_CLOEXEC, kRawDevelopResultFd + 1);
        if (moved < 0) return CoreError::format(refused + "no pipe: " + std::strerror(errno));
        write_end.close();
        write_end.fd = moved;
    }

    // The child sees its own descriptors only: nothing to read, nowhere to print, the
    // result pipe; its signals start from their defaults, none blocked.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the order they are added. The duplicate comes first because the write end
    // may itself be numbered 0 to 2, where the opens below would replace it; closing from 4
    // upwards comes last, once the original is no longer needed.
    posix_spawn_file_actions_adddup2(&actions, write_end.fd, kRawDevelopResultFd);
    for (int fd : {0, 1, 2}) posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd ? O_WRONLY : O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, kRawDevelopResultFd + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    sigfillset(&signals);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    // argv[0] is taken as a path, with no search through PATH. Failure comes back as the return
    // value and not in errno, hence strerror(spawned) below.
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // While this copy is open the pipe never reports end-of-file, and even a complete picture
    // would wait until the deadline.
    write_end.close();
    if (spawned != 0) return CoreError::format(refused + "its process did not start (" + std::strerror(spawned) + ")");

    const Clock::time_point deadline = Clock::now() + time_limit;
    Answer answer = read_answer(read_end.fd, deadline);
    // Closed before the wait, so that a child still writing an answer already refused fails on the
    // broken pipe instead of blocking on a full one.
    read_end.close();
    bool late = answer.late;
    // After a late answer the child gets one look and is then killed; otherwise it has what
    // remains of the same deadline to exit. One that overstays sets late here, and its answer is
    // dropped even if whole.
    const std::optional<int> status = reap(pid, late ? Clock::now() : deadline, late);
    // Without a status the whole answer, closed after its last byte, stands for itself.
    const bool clean_exit = !late && (!status || (WIFEXITED(*status) && WEXITSTATUS(*status) == 0));
    // LibRaw's own errors leave here too: the child exits with 0 once its result is written, be it
    // a picture or an error.
    if (clean_exit && answer.result) return std::move(*answer.result);
    return CoreError::format(refused + failure_text(status, late, time_limit));
}

}  // namespace orvane
