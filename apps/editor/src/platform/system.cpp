/*
 * Thin wrappers over Linux and POSIX calls and over functions of the surrounding orvane namespace.
 * Queries that can fail answer with nullopt, an empty value or 0. write_file_atomically and
 * spawn_detached turn this round: a string is the error and nullopt means success. The functions
 * keep no state of their own between calls.
 */
#include "platform/system.h"

#include "base/file_bytes.h"
#include "io/atomic_file.h"
#include "base/utf8.h"

#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace orvane::platform {

std::optional<std::string> env_var(const char* name) {
    const char* v = std::getenv(name);
    if (!v) return std::nullopt;
    return std::string(v);
}

uint64_t unix_time_now() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    auto secs = std::chrono::duration_cast<std::chrono::seconds>(since).count();
    return secs < 0 ? 0 : static_cast<uint64_t>(secs);
}

double monotonic_seconds() {
    timespec ts{};
    if (clock_gettime(CLOCK_MONOTONIC, &ts) != 0) return 0.0;
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

std::filesystem::path executable_path() {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path{} : p;
}

void set_current_thread_name(std::string_view name) {
    // Linux allows 16 bytes with the terminator and refuses a longer name outright, so it is cut
    // here instead of being lost.
    std::string n(name.substr(0, 15));
    pthread_setname_np(pthread_self(), n.c_str());
}

std::string current_thread_name() {
    char buf[64] = {};
    if (pthread_getname_np(pthread_self(), buf, sizeof buf) != 0) return {};
    return buf;
}

uint64_t current_thread_id() { return static_cast<uint64_t>(syscall(SYS_gettid)); }

// On Linux the first thread's id equals the process id, and later threads get ids of their own.
bool is_main_thread() { return static_cast<pid_t>(syscall(SYS_gettid)) == getpid(); }

namespace {

std::string errno_text(int err) { return std::strerror(err); }


}  // namespace

std::optional<std::string> write_file_atomically(const std::filesystem::path& target, std::string_view bytes) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    // The orvane:: qualifier picks the outer function, which takes bytes and returns a Status.
    Status written = orvane::write_file_atomically(target, std::span<const uint8_t>(data, bytes.size()));
    if (!written.ok()) return written.error().text();
    return std::nullopt;
}

std::optional<std::string> read_whole_file(const std::filesystem::path& path) {
    return read_whole_file(path, orvane::kMaxWholeFileBytes);
}

std::optional<std::string> read_whole_file(const std::filesystem::path& path, uint64_t max_bytes) {
    auto bytes = orvane::read_whole_file(path, max_bytes);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::optional<std::string> spawn_detached(const std::vector<std::string>& argv) {
    if (argv.empty()) return std::string("nothing to start");
    std::vector<char*> args;
    // The pointers borrow from argv, which outlives the call; the exec convention wants them ended
    // by a null.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    // posix_spawnp returns the error number itself instead of setting errno, so rc is what gets
    // translated.
    if (rc != 0) return errno_text(rc);
    return std::nullopt;
}

bool is_valid_utf8(std::string_view s) { return orvane::is_valid_utf8(s); }

std::string lossy_utf8(std::string_view s) { return orvane::lossy_utf8(s); }

}  // namespace orvane::platform
