#pragma once
// "run.log": one line per event of a run, begun afresh at every windowed start.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// ORVANE_SETTINGS_DIR, else XDG_STATE_HOME/orvane, else HOME/.local/state/orvane;
// created with its parents on every call (unless the run leaves folders alone); none
// when no variable is set or the folder cannot be made.
std::optional<std::filesystem::path> log_folder();
// Windowless runs leave the person's folders as they are: from now on the log is
// written only into a folder that already exists.
void leave_log_folder_uncreated();

// "Orvane 0.1.0 build 890 x86_64 (Windows on ARM64: false)\r\n"
std::string run_log_header_text();
// Replaces "run.log" with the header line.
void write_run_log_header();
// Appends the text and CR LF to "run.log"; opens and closes the file every time.
void append_run_log_line(std::string_view text);

// Shows the error message box that ends a run (the fatal renderer message).
void show_fatal_message(const std::string& caption, const std::string& text);

// Installs the crash handler for this process (see platform/crash_handler.h).
void install_crash_handler(bool show_box);

}  // namespace orvane
