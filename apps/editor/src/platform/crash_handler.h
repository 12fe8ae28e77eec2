#pragma once
// The crash handler: on a fatal signal or std::terminate it appends one entry to
// "crash.log" in the log folder, optionally shows the crash message, and hands the
// fault on to the handler it replaced.
#include <filesystem>
#include <optional>
#include <string>

namespace orvane::platform {

struct CrashReportSetup {
    std::string build;  // "890"
    std::string arch;   // "x86_64"
    std::optional<std::filesystem::path> log_folder;
    bool show_box = false;
};

// Installs the handler. Installing again only updates the setup: the handler that was
// in place before our first install stays the one we hand faults on to, so a fault
// never runs our handler twice.
void install_crash_handler(const CrashReportSetup& setup);

// The index of the calling thread among the parallel pool's workers (-1: not one).
void set_pool_worker_index(int index);

// The hidden switch under which the handler starts the program again to show the
// crash message from a clean process (a message box is not safe inside a signal).
inline constexpr const char* kShowCrashMessageSwitch = "--show-crash-message";

// Hidden test switch: faults on purpose after the crash handler is installed
// ("--crash-test" on the main thread, "--crash-test=thread" on a named thread).
inline constexpr const char* kCrashTestSwitch = "--crash-test";

}  // namespace orvane::platform
