// The smart-object commands that ask for a file: Export Contents and Convert to Linked
// ask where to write, Relink to File and Replace Contents which file to read. Windowless
// runs take the scripted answer; without one the command is cancelled.
#include <optional>
#include <string>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "commands/smart_object_contents.h"
#include "platform/file_dialogs.h"
#include "shell/command_registry.h"

namespace orvane {
namespace {

using FileCommand = Status (*)(EditSession& session, const std::string& path);

CommandEntry asking_for(platform::FileDialogKind kind, FileCommand command) {
    CommandEntry entry;
    entry.needs_document = true;
    entry.run = [kind, command](App& app, platform::ShellHost*, const std::string&) {
        DocView* view = app.active_view();
        auto* core = view && view->session ? dynamic_cast<CoreDocumentSession*>(view->session.get()) : nullptr;
        if (!core) return;
        const std::optional<std::string> path = platform::scripted_dialog_answer(kind);
        if (!path) {
            app.messages.status = translate("Cancelled: no file chosen");
            return;
        }
        if (Status done = command(core->session(), *path); !done.ok()) {
            app.queue_message(done.error().user_message());
            return;
        }
        view->mark_changed();
    };
    return entry;
}

}  // namespace

void add_smart_object_commands(CommandTable& table) {
    using platform::FileDialogKind;
    table.add("layer.smart.export", asking_for(FileDialogKind::Save, [](EditSession& s, const std::string& path) {
                  return save_smart_object_contents(s, path);
              }));
    table.add("layer.smart.convert_to_linked",
              asking_for(FileDialogKind::Save,
                         [](EditSession& s, const std::string& path) { return convert_to_linked(s, path); }));
    table.add("layer.smart.relink", asking_for(FileDialogKind::Open, [](EditSession& s, const std::string& path) {
                  return relink_or_replace_contents(s, path, true);
              }));
    table.add("layer.smart.replace", asking_for(FileDialogKind::Open, [](EditSession& s, const std::string& path) {
                  return relink_or_replace_contents(s, path, false);
              }));
}

}  // namespace orvane
