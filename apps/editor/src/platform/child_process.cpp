/*
 * Starts a program, follows its pid until waitpid has collected it, and finds the running
 * executable's folder. Once ended() or wait() sets ended_, no method uses the pid again, since the
 * system may hand a collected pid to another process. A pid of -1, left by a move or release(),
 * turns the calls into no-ops and makes ended() true.
 */
#include "platform/child_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <system_error>

extern char** environ;

namespace orvane::platform {

std::optional<ChildProcess> ChildProcess::start(const std::filesystem::path& program,
                                                const std::vector<std::string>& args, std::string* error) {
    std::vector<std::string> owned;
    owned.push_back(program.string());
    owned.insert(owned.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of `owned`, so it must be complete before this loop and
    // outlive the spawn.
    for (std::string& a : owned) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, owned[0].c_str(), nullptr, nullptr, argv.data(), environ);
    // posix_spawn returns the error number itself, so errno is not consulted.
    if (rc != 0) {
        if (error) *error = std::strerror(rc);
        return std::nullopt;
    }
    return ChildProcess(pid);
}

ChildProcess::~ChildProcess() {
    // A child nobody waits for any more is collected so that it leaves no zombie behind.
    if (pid_ > 0 && !ended_) ::waitpid(pid_, nullptr, WNOHANG);
}

bool ChildProcess::ended() {
    if (pid_ <= 0 || ended_) return true;
    int status = 0;
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    // ECHILD means there is no such child left to wait for, which counts as ended too.
    if (r == pid_ || (r < 0 && errno == ECHILD)) ended_ = true;
    return ended_;
}

void ChildProcess::terminate() {
    if (pid_ > 0 && !ended_) ::kill(pid_, SIGKILL);
}

void ChildProcess::wait() {
    if (pid_ <= 0 || ended_) return;
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
    ended_ = true;
}

std::optional<std::filesystem::path> exe_directory() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || !exe.has_parent_path()) return std::nullopt;
    return exe.parent_path();
}

}  // namespace orvane::platform
