/*
 * Finds the log folder from the environment and writes "run.log" there. The folder is looked up
 * afresh for each write, so a change of environment or of g_create_folder takes effect at the next
 * line. Logging is best effort: without a folder or an open file the text is dropped and the
 * caller is not told.
 */
#include "platform/run_log.h"

#include <atomic>
#include <fstream>

#include "platform/crash_handler.h"
#include "platform/message_box.h"
#include "platform/system.h"
#include "platform/build_info.h"

namespace orvane {

namespace {
std::atomic<bool> g_create_folder{true};
}  // namespace

void leave_log_folder_uncreated() { g_create_folder = false; }

std::optional<std::filesystem::path> log_folder() {
    std::filesystem::path folder;
    if (auto dir = platform::env_var("ORVANE_SETTINGS_DIR")) {
        folder = *dir;
    } else if (auto state = platform::env_var("XDG_STATE_HOME"); state && !state->empty()) {
        // An empty XDG_STATE_HOME counts as unset and falls through to HOME.
        folder = std::filesystem::path(*state) / "orvane";
    } else if (auto home = platform::env_var("HOME")) {
        folder = std::filesystem::path(*home) / ".local" / "state" / "orvane";
    } else {
        return std::nullopt;
    }
    // Reached with an empty ORVANE_SETTINGS_DIR; create_directories would fail on an empty path,
    // while joining it with "run.log" gives a plain relative name.
    if (folder.empty()) return folder;  // the current folder
    std::error_code ec;
    if (g_create_folder) std::filesystem::create_directories(folder, ec);
    // An error from creating the folder ends the search here; no other variable is tried.
    if (ec || !std::filesystem::is_directory(folder, ec)) return std::nullopt;
    return folder;
}

std::string run_log_header_text() {
    // This build never runs on Windows on ARM64; the flag keeps the header's form.
    return std::string("Orvane ") + kVersionText + " build " + kBuildNumber + " " + kArchitecture +
           " (Windows on ARM64: false)\r\n";
}

void write_run_log_header() {
    auto folder = log_folder();
    if (!folder) return;
    std::ofstream out(*folder / "run.log", std::ios::binary | std::ios::trunc);
    out << run_log_header_text();
}

void append_run_log_line(std::string_view text) {
    auto folder = log_folder();
    if (!folder) return;
    std::ofstream out(*folder / "run.log", std::ios::binary | std::ios::app);
    if (!out) return;
    out << text << "\r\n";
}

void show_fatal_message(const std::string& caption, const std::string& text) {
    platform::show_error_box(caption, text);
}

void install_crash_handler(bool show_box) {
    platform::CrashReportSetup setup;
    setup.build = kBuildNumber;
    setup.arch = kArchitecture;
    // Looked up once, at installation, so the handler need not search for the folder during a
    // crash.
    setup.log_folder = log_folder();
    setup.show_box = show_box;
    platform::install_crash_handler(setup);
}

}  // namespace orvane
