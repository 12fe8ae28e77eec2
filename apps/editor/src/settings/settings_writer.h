#pragma once
// Saving the settings without holding up a frame: the text is made where the change is
// (the frame), and written to the file, atomically and synced to the disk, on a thread of
// its own. Only the newest text waiting is written: one made while another is written
// replaces the one still waiting. A failure is kept for the frames to tell.
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace orvane {

class SettingsWriter {
public:
    SettingsWriter() = default;
    SettingsWriter(const SettingsWriter&) = delete;
    SettingsWriter& operator=(const SettingsWriter&) = delete;
    ~SettingsWriter();  // writes what waits, then ends its thread

    // Hands `text` over for `target`; where no thread can be made it is written here.
    void write(std::filesystem::path target, std::string text);
    // Returns once nothing waits and nothing is being written.
    void flush();
    // The reason the last write failed, once (the file's path and the system's words).
    std::optional<std::string> take_failure();

private:
    void run();
    void note_failure(const std::filesystem::path& target, const std::optional<std::string>& failure);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<std::pair<std::filesystem::path, std::string>> waiting_;
    bool writing_ = false;
    bool ending_ = false;
    std::optional<std::string> failure_;
    std::thread thread_;
};

// The process's writer of the settings file.
SettingsWriter& settings_writer();

}  // namespace orvane
