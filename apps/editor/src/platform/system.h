#pragma once
// Small services of the operating system: environment, clock, paths of the program,
// thread names, atomic file writes and starting other programs.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::platform {

// The value of an environment variable, also when it is empty; none when unset.
std::optional<std::string> env_var(const char* name);

// Whole seconds since 1970-01-01 UTC; 0 when the clock is earlier.
uint64_t unix_time_now();
// A monotonic clock in seconds, for frame timing.
double monotonic_seconds();

// The running program's own file; empty when the system does not say.
std::filesystem::path executable_path();

// Names the calling thread (the system keeps at most 15 bytes of it).
void set_current_thread_name(std::string_view name);
// The calling thread's own name, empty when it has none.
std::string current_thread_name();
// The system's number for the calling thread.
uint64_t current_thread_id();
// True on the thread that started the process.
bool is_main_thread();

// Writes `bytes` to `target` through a temporary file in the same folder, opened
// exclusively without following links, flushed and renamed over the target. On any
// failure the old target is untouched, no temporary file is left, and the system's
// error text is returned.
std::optional<std::string> write_file_atomically(const std::filesystem::path& target, std::string_view bytes);

// Reads a whole regular file; none when it cannot be opened or read, is a pipe, device or
// folder, or holds more than `max_bytes` (the core's largest whole file without it).
std::optional<std::string> read_whole_file(const std::filesystem::path& path);
std::optional<std::string> read_whole_file(const std::filesystem::path& path, uint64_t max_bytes);

// Starts a program found on the search path with this argument vector (no shell)
// and does not wait for it. Returns the system's error text on failure.
std::optional<std::string> spawn_detached(const std::vector<std::string>& argv);

// Whether a byte string is valid UTF-8.
bool is_valid_utf8(std::string_view text);
// The text with each maximal invalid UTF-8 subpart replaced by U+FFFD (the core's one
// lossy decoder).
std::string lossy_utf8(std::string_view bytes);

}  // namespace orvane::platform
