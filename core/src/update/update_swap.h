#pragma once
// Putting new program files in place while the old program still runs from them: each
// file about to be replaced is moved aside under a free ".old" name first, then the new
// one is copied in; a roll-back puts every old file back.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "update/update_state_file.h"

namespace orvane {

// "<target>.old", else "<target>.1.old" … "<target>.999.old": the first name nothing
// stands at. Nothing when all are taken.
std::optional<std::filesystem::path> free_set_aside_name(const std::filesystem::path& target);

// Moves aside and copies in each named file from `download_folder` into `program_folder`,
// in order. On failure what was done is rolled back and the error is the target's path,
// ": " and the system text (or "no free .old name").
Result<SwapRecord> set_aside_running_files(const std::filesystem::path& download_folder,
                                           const std::vector<std::string>& names,
                                           const std::filesystem::path& program_folder);

// Deletes the files the update added and moves every set-aside file back. Never fails:
// each step's error is ignored.
void roll_back_update_swap(const SwapRecord& swap);

}  // namespace orvane
