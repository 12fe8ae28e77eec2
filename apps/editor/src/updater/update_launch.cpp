/*
 * Starts the clean-up on its own thread, so its retries do not delay the launch, then the check if
 * the setting is on.
 */
#include "updater/update_launch.h"

#include <chrono>
#include <system_error>
#include <thread>

#include "app/app.h"
#include "base/ending_threads.h"
#include "platform/child_process.h"
#include "platform/system.h"
#include "update/update_clean_up.h"
#include "updater/update_check.h"

namespace orvane {

void start_update_work_at_launch(App& app, bool after_update) {
    if (is_update_test_run(app)) return;
    // Just after an update the old build may still be waiting for the marker, and it needs the
    // files it set aside if it has to roll back.
    if (!after_update) {
        if (const std::optional<std::filesystem::path> folder = platform::exe_directory()) {
            // Without a thread the next start cleans up.
            (void)process_ending_threads().try_start([folder = *folder] {
                platform::set_current_thread_name("orvane-cleanup");
                (void)retry_update_clean_up(folder, std::chrono::seconds(10));
            });
        }
    }
    if (app.run.settings.check_updates) start_update_check(app, false);
}

}  // namespace orvane
