#pragma once
// The developing process: the program started again with kRawDevelopSwitch, the LibRaw
// location and the raw file's path. It limits itself, develops the file through that
// LibRaw and writes the result on kRawDevelopResultFd, so a fault inside LibRaw ends this
// process alone and the program that asked refuses the file.
#include <cstdint>
#include <string>
#include <vector>

#include "base/result.h"
#include "io/raw/camera_raw.h"

namespace orvane {

inline constexpr const char* kRawDevelopSwitch = "--develop-camera-raw";
// Processor time a development may take.
inline constexpr unsigned kRawDevelopCpuSeconds = 120;

// In a program run with kRawDevelopSwitch as its first argument, develops and ends the
// process (it never returns); otherwise returns at once. Programs that name themselves as
// CoreServices::raw_developer call it first thing in main.
void develop_raw_when_asked(int argc, char** argv);

// This program as the developer (its own path and the switch); empty when the program
// cannot find its own file.
std::vector<std::string> raw_developer_of_this_program();

// Address space a development may add to what the process holds when it starts: the
// machine's memory, at least 1 GiB and at most 8 GiB.
uint64_t raw_develop_memory_budget();
// The limits a developing process puts on itself before LibRaw runs: no core file, the
// processor time and the memory budget above.
void limit_raw_develop_process();

// Writes the result for the program that started this process; false when the pipe fails.
bool write_raw_develop_result(int fd, const Result<CameraRawImage>& result);

}  // namespace orvane
