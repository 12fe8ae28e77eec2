#include <string_view>
#include <variant>
#include <system_error>

#include "base/text/text_lookup.h"

#include "base/file_bytes.h"
#include "platform/system.h"
#include "platform/run_log.h"
#include "settings/settings.h"
#include "settings/settings_records.h"
#include "settings/settings_writer.h"

namespace orvane {

namespace {

// Far more than any real settings file holds (a few hundred kilobytes with many actions,
// styles and presets); a larger file is not one, and is never read into memory.
constexpr uint64_t kMaxSettingsFileBytes = uint64_t(64) << 20;
constexpr const char* kRejectedName = "settings.json.rejected";

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The file that could not be read holds the user's values: it is kept once, beside.
void keep_rejected_aside(Settings& settings, const std::filesystem::path& dir) {
    if (!settings.rejected_on_load) return;
    std::error_code ec;
    std::filesystem::rename(dir / "settings.json", dir / kRejectedName, ec);
    if (!ec) append_run_log_line("settings: settings.json could not be read; kept as settings.json.rejected");
    settings.rejected_on_load = false;
}

std::optional<std::string> not_saved(std::string reason) {
    append_run_log_line("settings: not saved: " + reason);
    return reason;
}

Settings rejected_defaults() {
    Settings s = default_settings();
    s.rejected_on_load = true;
    return s;
}

}  // namespace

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
    // Looked at before it is opened: a pipe would hold the start-up forever and a device
    // such as /dev/zero never ends. Such a file, or one too large, is set aside on the
    // first save like a file that does not parse; a folder is left where it is.
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(*path, ec);
    if (ec || !std::filesystem::exists(status)) return default_settings();
    if (std::filesystem::is_directory(status)) {
        Settings s = default_settings();
        s.folder_in_place = true;
        append_run_log_line("settings: settings.json is a folder; the defaults are used");
        return s;
    }
    if (!std::filesystem::is_regular_file(status)) return rejected_defaults();
    const uintmax_t size = std::filesystem::file_size(*path, ec);
    if (!ec && size > kMaxSettingsFileBytes) return rejected_defaults();
    auto bytes = read_whole_file(*path, kMaxSettingsFileBytes);
    if (!bytes) return default_settings();
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    if (auto s = parse_settings_text(text)) return std::move(*s);
    return rejected_defaults();
}

namespace {

// The settings file's path and text, once the folder is there and a rejected file is set
// aside; none for a test run or where there is no settings folder; the reason when the
// text is too long to be read back.
struct SettingsToWrite {
    std::filesystem::path target;
    std::string text;
};
std::variant<std::monostate, SettingsToWrite, std::string> settings_to_write(Settings& settings) {
    if (settings.test_run) return std::monostate{};
    auto dir = settings_dir();
    if (!dir) return std::monostate{};
    std::error_code ec;
    if (!dir->empty()) std::filesystem::create_directories(*dir, ec);
    json_mend_non_finite(settings);
    // Serialised first: the file is touched only with a complete text in hand.
    std::string text = settings_file_text(settings);
    if (text.size() > kMaxSettingsFileBytes) {
        // Start-up would refuse such a file and begin from the defaults: keep the last
        // file that reads instead, and say why the change was not saved.
        return *not_saved("the settings would take more than 64 MiB; the last saved file is kept");
    }
    keep_rejected_aside(settings, *dir);
    return SettingsToWrite{*dir / "settings.json", std::move(text)};
}

}  // namespace

std::optional<std::string> save_settings(Settings& settings) {
    // A text still being written beside the frames is older: it must not land after this one.
    settings_writer().flush();
    auto to_write = settings_to_write(settings);
    if (auto* failure = std::get_if<std::string>(&to_write)) return *failure;
    auto* file = std::get_if<SettingsToWrite>(&to_write);
    if (!file) return std::nullopt;
    if (auto failure = platform::write_file_atomically(file->target, file->text))
        return not_saved(file->target.string() + ": " + *failure);
    return std::nullopt;
}

std::optional<std::string> save_settings_beside_frames(Settings& settings) {
    auto to_write = settings_to_write(settings);
    if (auto* failure = std::get_if<std::string>(&to_write)) return *failure;
    if (auto* file = std::get_if<SettingsToWrite>(&to_write))
        settings_writer().write(std::move(file->target), std::move(file->text));
    return std::nullopt;
}

std::optional<std::string> settings_reset_notice(Settings& settings) {
    auto dir = settings_dir();
    if (!dir) return std::nullopt;
    const std::string file = (*dir / "settings.json").string();
    if (settings.folder_in_place)
        return replace_placeholder(translate("The settings start from the defaults: {} is a folder, not a file"), "{}",
                                   file);
    if (!settings.rejected_on_load) return std::nullopt;
    if (settings.test_run)
        return replace_placeholder(translate("The settings in {} could not be read; this run uses the defaults"), "{}",
                                   file);
    keep_rejected_aside(settings, *dir);
    return replace_placeholder(translate("The settings could not be read and start from the defaults; the file is kept as {}"),
                               "{}", (*dir / kRejectedName).string());
}

}  // namespace orvane
