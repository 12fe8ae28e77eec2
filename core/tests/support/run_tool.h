#pragma once
// Runs an independent program for a test: an argument vector (never a shell line), the
// program looked up on PATH unless its name holds a slash, standard input fed from a
// string, standard output and error captured in full (both pipes drained together, so a
// chatty program cannot block), and the environment and working folder this process has
// unless the test passes its own.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "peer_dispatch.h"

extern char** environ;

namespace orvane::test {

struct ToolRun {
    // False when the program could not be started (not found, not executable).
    bool started = false;
    // The exit status; -1 when it did not exit by itself (a signal) or never started.
    int exit_code = -1;
    std::string out;
    std::string err;
};

struct ToolOptions {
    std::string input;  // standard input; empty reads as end of file at once
    // "NAME=value" entries; this process's environment when not given.
    std::optional<std::vector<std::string>> environment;
    bool merge_err = false;  // standard error into `out`, in the order written
    // The folder the program starts in; this process's when empty. A program named by a
    // relative path is looked for from there.
    std::filesystem::path working_folder;
};

// Options that only feed standard input.
inline ToolOptions with_input(std::string input) {
    ToolOptions options;
    options.input = std::move(input);
    return options;
}

namespace run_tool_detail {

inline void close_fd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Standard input as a sealed in-memory file: the whole input is there before the program
// starts, so feeding it can neither block nor raise SIGPIPE when the program ignores it.
inline int input_fd(const std::string& input) {
    const int fd = memfd_create("orvane-tool-input", MFD_CLOEXEC);
    if (fd < 0) return -1;
    size_t done = 0;
    while (done < input.size()) {
        const ssize_t n = ::write(fd, input.data() + done, input.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            return -1;
        }
        done += size_t(n);
    }
    if (lseek(fd, 0, SEEK_SET) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads both pipes until each has reached its end.
inline void drain(int& out_fd, int& err_fd, std::string& out, std::string& err) {
    char buf[65536];
    while (out_fd >= 0 || err_fd >= 0) {
        pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            int& fd = i == 0 ? out_fd : err_fd;
            if (fd < 0 || fds[i].revents == 0) continue;
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n > 0)
                (i == 0 ? out : err).append(buf, size_t(n));
            else if (n == 0 || errno != EINTR)
                close_fd(fd);
        }
    }
    close_fd(out_fd);
    close_fd(err_fd);
}

// This process's environment as entries.
inline std::vector<std::string> own_environment() {
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) env.emplace_back(*e);
    return env;
}

// Runs `argv` with the environment `envp` (null-terminated).
inline ToolRun spawn_and_collect(const std::vector<std::string>& argv, const ToolOptions& options, char** envp) {
    ToolRun r;
    int in_fd = input_fd(options.input);
    int out_pipe[2] = {-1, -1}, err_pipe[2] = {-1, -1};
    if (in_fd < 0 || pipe2(out_pipe, O_CLOEXEC) != 0 || (!options.merge_err && pipe2(err_pipe, O_CLOEXEC) != 0)) {
        close_fd(in_fd);
        for (int* fd : {&out_pipe[0], &out_pipe[1], &err_pipe[0], &err_pipe[1]}) close_fd(*fd);
        r.err = "cannot make the pipes for " + argv[0];
        return r;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in_fd, 0);
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, options.merge_err ? out_pipe[1] : err_pipe[1], 2);
    if (!options.working_folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, options.working_folder.c_str());

    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp);
    posix_spawn_file_actions_destroy(&actions);
    close_fd(in_fd);
    close_fd(out_pipe[1]);
    close_fd(err_pipe[1]);
    if (spawned != 0) {
        close_fd(out_pipe[0]);
        close_fd(err_pipe[0]);
        r.err = "cannot start " + argv[0] + ": " + std::strerror(spawned);
        return r;
    }
    drain(out_pipe[0], err_pipe[0], r.out, r.err);
    int status = 0;
    pid_t waited = 0;
    do {
        waited = waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited != pid) return r;
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // A program that cannot be executed ends with 127 after the fork.
    r.started = r.exit_code != 127;
    return r;
}

inline std::vector<char*> entry_pointers(const std::vector<std::string>& env) {
    std::vector<char*> pointers;
    for (const std::string& e : env) pointers.push_back(const_cast<char*>(e.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// The environment a program is started with: the caller's (or this process's), with the
// python peers' vector dispatch held (peer_dispatch.h).
inline std::vector<std::string> start_environment(const std::vector<std::string>& words,
                                                  std::vector<std::string> env) {
    return with_peer_dispatch(words, std::move(env), [&](const std::string& probe, const std::vector<std::string>& e) {
        ToolOptions options;
        std::vector<char*> pointers = entry_pointers(e);
        return spawn_and_collect({words.at(0), "-c", probe}, options, pointers.data()).out;
    });
}

}  // namespace run_tool_detail

inline ToolRun run_tool(const std::vector<std::string>& argv, const ToolOptions& options = {}) {
    using namespace run_tool_detail;
    if (argv.empty()) {
        ToolRun r;
        r.err = "no program given";
        return r;
    }
    const std::vector<std::string> env =
        start_environment(argv, options.environment ? *options.environment : own_environment());
    std::vector<char*> pointers = entry_pointers(env);
    return spawn_and_collect(argv, options, pointers.data());
}

// Starts a program without waiting for it: standard input and output on /dev/null,
// standard error into `err_file` (or /dev/null when empty). Its process id, or -1 when it
// could not be started; the caller waits for it (or ends it) by that id.
inline pid_t start_tool(const std::vector<std::string>& args, const std::string& err_file = "") {
    std::vector<std::string> words = args;
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_file.empty() ? "/dev/null" : err_file.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::vector<std::string> env = run_tool_detail::start_environment(words, run_tool_detail::own_environment());
    std::vector<char*> pointers = run_tool_detail::entry_pointers(env);
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), pointers.data());
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

// This process's environment without the variables named, and with `set` ("NAME=value")
// added: for a child that must not see what this run was given.
inline std::vector<std::string> environment_with(const std::vector<std::string>& unset,
                                                 const std::vector<std::string>& set = {}) {
    using peer_dispatch_detail::names_variable;
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) {
        const std::string_view entry(*e);
        bool dropped = false;
        for (const std::string& name : unset) dropped = dropped || names_variable(entry, name);
        for (const std::string& s : set) dropped = dropped || names_variable(entry, s.substr(0, s.find('=')));
        if (!dropped) env.emplace_back(entry);
    }
    env.insert(env.end(), set.begin(), set.end());
    return env;
}

// Whether the program can be found: an executable at the given path when the name holds a
// slash, else in a folder of PATH.
inline bool on_path(const std::string& tool) {
    if (tool.find('/') != std::string::npos) return access(tool.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::stringstream ss(path ? path : "");
    std::string dir;
    while (std::getline(ss, dir, ':'))
        if (!dir.empty() && access((std::filesystem::path(dir) / tool).c_str(), X_OK) == 0) return true;
    return false;
}

inline ::testing::AssertionResult tool_missing(const std::string& tool, std::string_view package) {
    return ::testing::AssertionFailure() << tool << " is not installed (Debian package " << package
                                         << "); these tests need it as an independent peer";
}

// Fails the test with the package to install when the program is not on PATH.
inline ::testing::AssertionResult tool_present(const std::string& tool, std::string_view package) {
    if (on_path(tool)) return ::testing::AssertionSuccess();
    return tool_missing(tool, package);
}

// The same, found by running a harmless call (`probe`, the program first) of it.
inline ::testing::AssertionResult tool_answers(const std::vector<std::string>& probe, std::string_view package) {
    if (run_tool(probe).started) return ::testing::AssertionSuccess();
    return tool_missing(probe.at(0), package);
}

// The run exited with 0; else what failed, with its exit status and error output.
inline ::testing::AssertionResult succeeded(const ToolRun& r, const std::string& what) {
    if (r.started && r.exit_code == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << " failed (exit " << r.exit_code << "): " << r.err;
}

}  // namespace orvane::test
