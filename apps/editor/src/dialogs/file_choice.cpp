#include "dialogs/file_choice.h"

#include <optional>
#include <utility>

#include "app/app.h"
#include "platform/file_dialogs.h"
#include "platform/system.h"

namespace orvane {

bool choose_file(App& app, FileDialogState request, std::function<void(App&, const std::string&)> chosen) {
    const auto kind = request.save ? platform::FileDialogKind::Save : platform::FileDialogKind::Open;
    if (const std::optional<std::string> path = platform::scripted_dialog_answer(kind)) {
        chosen(app, *path);
        return true;
    }
    if (app.run.settings_frozen) return false;
    if (request.folder.empty()) request.folder = platform::env_var("HOME").value_or(".");
    request.chosen = std::move(chosen);
    app.dialogs.open(make_file_dialog(std::move(request)));
    return true;
}

}  // namespace orvane
