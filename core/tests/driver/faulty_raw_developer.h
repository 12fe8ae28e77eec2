#pragma once
// Stand-ins for a developing process that goes wrong, so the tests of the program that
// starts one see each failure for real: `orvane-core --faulty-raw-developer MODE` with the
// LibRaw location and the file's path after it, as the real switch takes them. Modes:
// "crash" (a fault), "hang" (never answers), "hog" (takes the production limits, then
// more address space than they allow, and answers only if it got it), "oversize" (claims a
// picture beyond the size bounds), "short" (fewer samples than it claims), "trailing"
// (bytes after the picture), "exit" (a whole picture, then a failed exit), "silent"
// (exits cleanly without a word), "error" (an error of an unknown kind).
namespace orvane::driver {

inline constexpr const char* kFaultyRawDeveloperSwitch = "--faulty-raw-developer";

// Runs the mode named after the switch and ends the process; returns when the switch is absent.
void fault_as_raw_developer_when_asked(int argc, char** argv);

}  // namespace orvane::driver
