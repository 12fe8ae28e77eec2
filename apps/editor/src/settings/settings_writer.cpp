/*
 * Passes texts from the caller to one thread through a single waiting slot. The mutex guards that
 * slot, both flags and the kept failure, and is released during disk work. The one condition
 * variable serves both directions: it wakes the thread for work and wakes flush when the work is
 * done.
 */
#include "settings/settings_writer.h"

#include <system_error>
#include <utility>

#include "platform/run_log.h"
#include "platform/system.h"

namespace orvane {

SettingsWriter::~SettingsWriter() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void SettingsWriter::write(std::filesystem::path target, std::string text) {
    std::unique_lock lock(mutex_);
    waiting_.emplace(std::move(target), std::move(text));
    // The thread starts with the first write. It blocks on the mutex until this call unlocks.
    if (!thread_.joinable()) {
        try {
            thread_ = std::thread([this] {
                platform::set_current_thread_name("orvane-settings");
                run();
            });
        } catch (const std::system_error&) {
            // No thread to be had: the frame writes it itself rather than lose the change.
            auto [path, bytes] = std::move(*waiting_);
            waiting_.reset();
            // note_failure locks the same non-recursive mutex, so it must be released first.
            lock.unlock();
            note_failure(path, platform::write_file_atomically(path, bytes));
            return;
        }
    }
    lock.unlock();
    changed_.notify_all();
}

void SettingsWriter::flush() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !waiting_ && !writing_; });
}

std::optional<std::string> SettingsWriter::take_failure() {
    std::lock_guard lock(mutex_);
    return std::exchange(failure_, std::nullopt);
}

void SettingsWriter::note_failure(const std::filesystem::path& target, const std::optional<std::string>& failure) {
    if (!failure) return;
    const std::string reason = target.string() + ": " + *failure;
    append_run_log_line("settings: not saved: " + reason);
    std::lock_guard lock(mutex_);
    failure_ = reason;
}

void SettingsWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return waiting_ || ending_; });
        // The slot is checked before ending_, so a text handed over just before destruction is
        // still written.
        if (!waiting_) return;  // ending, with everything written
        auto [target, text] = std::move(*waiting_);
        waiting_.reset();
        // Set under the same lock that empties the slot; otherwise flush could see neither and
        // return too early.
        writing_ = true;
        lock.unlock();
        const std::optional<std::string> failure = platform::write_file_atomically(target, text);
        note_failure(target, failure);
        lock.lock();
        writing_ = false;
        changed_.notify_all();
    }
}

SettingsWriter& settings_writer() {
    static SettingsWriter writer;
    return writer;
}

}  // namespace orvane
