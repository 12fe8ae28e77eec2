// Edit › Color Settings: a message naming the working RGB space and the active
// document's profile ("Untagged RGB" when it names none).
#include <string>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "handlers/command_registry.h"

namespace orvane {

namespace {

void open_color_settings_dialog(App& app, platform::ShellHost*, const std::string&) {
    std::string profile = translate("Untagged RGB");
    const DocView* view = app.active_view();
    const auto* core = view && view->session ? dynamic_cast<const CoreDocumentSession*>(view->session.get()) : nullptr;
    if (core) {
        const auto& info = core->session().document.info;
        if (auto it = info.find("profile"); it != info.end()) profile = it->second;
    }
    app.queue_message(translate("Color Settings") + "\n" + translate("Working RGB") + ": sRGB IEC61966-2.1\n" +
                      translate("Document profile") + ": " + profile);
}

}  // namespace

void add_color_settings_command(CommandTable& table) {
    CommandEntry e;
    e.run = open_color_settings_dialog;
    table.add("edit.color_settings", std::move(e));
}

}  // namespace orvane
