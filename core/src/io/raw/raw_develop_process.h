#pragma once
// Developing a camera raw file in a process of its own (raw_develop_child.h), so that a
// fault inside LibRaw, a loop that never ends or a runaway allocation ends that process
// and not the program: the file is then refused with an error that names it. The calling
// thread waits (the editor's file worker), never longer than the time limit.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "base/result.h"
#include "io/raw/camera_raw.h"

namespace orvane {

inline constexpr std::chrono::milliseconds kRawDevelopTimeLimit = std::chrono::seconds(120);

// Starts `developer` (a program and its leading arguments) with the LibRaw location and
// the path appended, and takes back its picture or LibRaw's error. The picture is the one
// decode_raw_file_with gives in this process, sample for sample.
Result<CameraRawImage> develop_raw_in_child(const std::vector<std::string>& developer, const std::string& library,
                                            const std::filesystem::path& path,
                                            std::chrono::milliseconds time_limit = kRawDevelopTimeLimit);

}  // namespace orvane
