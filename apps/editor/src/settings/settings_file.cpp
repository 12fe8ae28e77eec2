#include <system_error>

#include "platform/system.h"
#include "settings/settings.h"
#include "platform/run_log.h"

namespace orvane {

std::optional<std::filesystem::path> settings_dir() {
    if (auto dir = platform::env_var("ORVANE_SETTINGS_DIR")) return std::filesystem::path(*dir);
    if (auto appdata = platform::env_var("APPDATA")) return std::filesystem::path(*appdata) / "Orvane";
    if (auto home = platform::env_var("HOME")) return std::filesystem::path(*home) / ".config" / "orvane";
    return std::nullopt;
}

std::optional<std::filesystem::path> settings_file_path() {
    auto dir = settings_dir();
    if (!dir) return std::nullopt;
    return *dir / "settings.json";
}

Settings load_settings() {
    auto path = settings_file_path();
    if (!path) return default_settings();
    auto bytes = platform::read_whole_file(*path);
    if (!bytes) return default_settings();
    if (auto s = parse_settings_text(*bytes)) return std::move(*s);
    Settings s = default_settings();
    s.rejected_on_load = true;
    return s;
}

void save_settings(Settings& settings) {
    if (settings.test_run) return;
    auto dir = settings_dir();
    if (!dir) return;
    std::error_code ec;
    if (!dir->empty()) std::filesystem::create_directories(*dir, ec);
    // Serialised first: the file is touched only with a complete text in hand.
    std::string text = settings_file_text(settings);
    std::filesystem::path target = *dir / "settings.json";
    if (settings.rejected_on_load) {
        // The file that could not be read holds the user's values: keep it once.
        std::filesystem::path aside = *dir / "settings.json.rejected";
        std::filesystem::rename(target, aside, ec);
        if (!ec) append_run_log_line("settings: settings.json could not be read; kept as settings.json.rejected");
        settings.rejected_on_load = false;
    }
    (void)platform::write_file_atomically(target, text);
}

}  // namespace orvane
