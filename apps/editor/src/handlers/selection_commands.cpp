// Selection commands that need the application's state first: Feather asks for its
// radius (a prompt on "5") only when there is a selection to feather; Load and Save Selection open their
// dialog only when they can run (a channel to load, a selection to save).
#include <string>

#include "app/app.h"
#include "base/core_error.h"
#include "dialogs/prompt_number_value.h"
#include "dialogs/selection_channel_dialog.h"
#include "dialogs/text_prompt_dialog.h"
#include "handlers/command_registry.h"

namespace orvane {

void add_selection_commands(CommandTable& table) {
    CommandEntry feather;
    feather.needs_document = true;
    feather.run = [](App& app, platform::ShellHost*, const std::string& id) {
        const DocView* view = app.active_view();
        if (!view || !view->session || !view->session->has_selection())
            return app.queue_message(CoreError::message("nothing selected").user_message());
        open_text_prompt(app, TextPromptKind::FeatherSelection, "5", [id](App& app, const TextPrompt& prompt) {
            // The prompt closes only on a number.
            const ParamMap params{{"radius", prompt_number_value(prompt.entry).value_or(5.f)}};
            app.record_action_step(id, params);
            app.run_operation(id, params);
        });
    };
    table.add("select.modify.feather", std::move(feather));

    for (const char* id : {"select.load", "select.save"}) {
        CommandEntry channel;
        channel.needs_document = true;
        channel.run = [](App& app, platform::ShellHost*, const std::string& id) {
            if (is_command_enabled(app, id, true)) open_selection_channel_dialog(app, id == "select.load");
        };
        table.add(id, std::move(channel));
    }
}

}  // namespace orvane
