#include "settings/library_stores.h"

#include <string>

#include "io/gradient_library_file.h"
#include "platform/run_log.h"
#include "settings/settings.h"

namespace orvane {

std::optional<std::filesystem::path> library_stores_dir() {
    auto dir = settings_dir();
    if (!dir) return std::nullopt;
    return *dir / "patterns";
}

void load_library_stores() {
    auto dir = library_stores_dir();
    if (!dir) return;
    auto loaded = load_gradient_library(*dir);
    if (!loaded) append_run_log_line("settings: patterns/gradients.json could not be read: " + loaded.error().text());
}

}  // namespace orvane
