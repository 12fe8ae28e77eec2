#pragma once
// A program started by this one and watched until it ends: the new build after an update,
// the copy that holds a file in the swap self-test.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvane::platform {

class ChildProcess {
public:
    // Starts `program` with `args`, the environment, working folder and standard streams
    // inherited. The error is the system's text.
    static std::optional<ChildProcess> start(const std::filesystem::path& program, const std::vector<std::string>& args,
                                             std::string* error = nullptr);

    ChildProcess(ChildProcess&& other) noexcept : pid_(other.pid_), ended_(other.ended_) { other.pid_ = -1; }
    ChildProcess& operator=(ChildProcess&&) = delete;
    ChildProcess(const ChildProcess&) = delete;
    ~ChildProcess();

    // True once it has ended (its exit status is then collected).
    bool ended();
    void terminate();
    // Waits without a time limit.
    void wait();
    // Lets it run on after this object is gone.
    void release() { pid_ = -1; }

private:
    explicit ChildProcess(pid_t pid) : pid_(pid) {}
    pid_t pid_ = -1;
    bool ended_ = false;
};

// The folder of the running executable; nothing when its path cannot be read.
std::optional<std::filesystem::path> exe_directory();

}  // namespace orvane::platform
