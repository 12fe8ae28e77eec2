#pragma once
// The clean-up at a later start: the ".old" files an update set aside are deleted (only
// while they are still the files it noted) and its download folder removed; the state
// file goes once nothing is left to remove.
#include <chrono>
#include <filesystem>
#include <functional>

namespace orvane {

// One pass; file-system errors are ignored. Entries whose file could not be deleted stay
// noted ({"old": [...]}, no "unpacked"); a state file that is not JSON is deleted.
void clean_up_after_update(const std::filesystem::path& program_folder);

// Passes at growing intervals (100 ms doubling to 2 s) until the state file is gone or the
// next wait would pass the limit. Whether the state file is gone.
// The clock the retries read and sleep on; empty members take the steady clock.
struct RetryClock {
    std::function<std::chrono::milliseconds()> elapsed;
    std::function<void(std::chrono::milliseconds)> sleep;
};
bool retry_update_clean_up(const std::filesystem::path& program_folder, std::chrono::milliseconds limit,
                           const RetryClock& clock = {});

}  // namespace orvane
