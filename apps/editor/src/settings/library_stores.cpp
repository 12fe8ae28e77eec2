/*
 * Gives each library store a folder under settings_dir() and hands it to that library's own load
 * or save function. The folder is worked out afresh on every call, so loading and saving meet in
 * the same place only while the environment variables behind settings_dir() stay the same.
 */
#include "settings/library_stores.h"

#include <string>

#include "io/brush_library_file.h"
#include "io/gradient_library_file.h"
#include "io/pattern_library_file.h"
#include "platform/run_log.h"
#include "settings/settings.h"

namespace orvane {

std::optional<std::filesystem::path> library_stores_dir() {
    auto dir = settings_dir();
    if (!dir) return std::nullopt;
    return *dir / "patterns";
}

std::optional<std::filesystem::path> brush_store_dir() {
    auto dir = settings_dir();
    if (!dir) return std::nullopt;
    return *dir / "brushes";
}

// The stores are read independently: a failure in one is logged and the next is still tried.
// Without a settings folder nothing is read and nothing is logged.
void load_library_stores() {
    if (auto dir = library_stores_dir()) {
        auto loaded = load_gradient_library(*dir);
        if (!loaded) append_run_log_line("settings: patterns/gradients.json could not be read: " + loaded.error().text());
        auto patterns = load_pattern_library(*dir);
        if (!patterns) append_run_log_line("settings: patterns/patterns.json could not be read: " + patterns.error().fmt());
    }
    if (auto dir = brush_store_dir()) {
        auto brushes = load_brush_library(*dir);
        if (!brushes) append_run_log_line("settings: brushes/brushes.json could not be read: " + brushes.error().fmt());
    }
}

// Without a folder the caller gets a default Status, and the library's save function is not
// called.
Status save_gradient_store() {
    auto dir = library_stores_dir();
    return dir ? save_gradient_library(*dir) : Status{};
}

Status save_pattern_store() {
    auto dir = library_stores_dir();
    return dir ? save_pattern_library(*dir) : Status{};
}

Status save_brush_store() {
    auto dir = brush_store_dir();
    return dir ? save_brush_library(*dir) : Status{};
}

}  // namespace orvane
