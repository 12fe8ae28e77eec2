// The Filter Gallery's commands: "filter.gallery" and each gallery filter open the
// gallery on the active document (on the gallery's last stack, switched to the chosen
// filter), and "gallery.<action>" edits the open gallery's stack.
#include "app/app.h"
#include "canvas/core_session.h"
#include "dialogs/filter_gallery_dialog.h"
#include "gallery/gallery_stack_reader.h"
#include "platform/gui_shell.h"
#include "settings/settings.h"
#include "handlers/command_registry.h"

namespace orvane {

namespace {

CommandEntry opening_the_gallery(std::optional<std::string> filter) {
    CommandEntry e;
    e.run = [filter = std::move(filter)](App& app, platform::ShellHost*, const std::string&) {
        std::optional<ParamMap> last;
        if (app.run.settings.gallery_last) last = *app.run.settings.gallery_last;
        open_filter_gallery(app, filter, last);
    };
    e.needs_document = true;
    return e;
}

}  // namespace

void add_filter_gallery_commands(CommandTable& table) {
    table.add("filter.gallery", opening_the_gallery(std::nullopt));
    for (std::string_view id : gallery_stack_ids()) table.add(std::string(id), opening_the_gallery(std::string(id)));
    CommandEntry action;
    action.run = [](App& app, platform::ShellHost*, const std::string& id) {
        auto* dialog = dynamic_cast<FilterGalleryDialog*>(app.dialogs.find("filter.gallery"));
        const DocView* view = app.active_view();
        const auto* core = view && view->session ? dynamic_cast<const CoreDocumentSession*>(view->session.get()) : nullptr;
        if (!dialog || !core) return;
        // Time 0: a stack changed by a command is previewed in the next frame.
        apply_gallery_action(dialog->state(), core->session(), std::string_view(id).substr(8), 0.0);
    };
    action.needs_document = true;
    action.recorded = false;
    table.add_prefix("gallery.", std::move(action));
}

}  // namespace orvane
