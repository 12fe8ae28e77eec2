// Define Pattern and Define Brush: the active document's picture or layer added to the
// process-wide library under the name typed in the Pattern Name or Brush Name prompt,
// and the library's store written back into the settings folder (windowless runs leave
// the settings folder alone).
#include <memory>
#include <string>

#include "app/app.h"
#include "base/write_failure_message.h"
#include "base/text/text_lookup.h"
#include "dialogs/text_prompt_dialog.h"
#include "layers/brush_library.h"
#include "canvas/core_session.h"
#include "layers/library_definitions.h"
#include "model/pattern_library.h"
#include "platform/run_log.h"
#include "settings/library_stores.h"
#include "handlers/command_registry.h"

namespace orvane {
namespace {

CoreDocumentSession* active_core(App& app) {
    DocView* view = app.active_view();
    return view ? dynamic_cast<CoreDocumentSession*>(view->session.get()) : nullptr;
}

// OK in the Brush Name prompt: the brush under the name as typed becomes the brush in use.
void define_named_brush(App& app, const std::string& text) {
    CoreDocumentSession* core = active_core(app);
    if (core == nullptr) return;
    auto made = define_brush_from_layer(core->session(), text);
    if (!made) {
        app.queue_message(made.error().user_message());
        return;
    }
    app.tool_input.sampled_tip = *made;
    // The Brush Settings tip grid's thumbnails are keyed by library index.
    std::erase_if(app.thumbnail_textures.by_key, [](const auto& e) { return e.first.starts_with("tip:"); });
    if (!app.run.settings_frozen)
        if (const Status saved = save_brush_store(); !saved.ok()) app.queue_message(write_failure_message(saved.error()));
    app.messages.status = translate("Define Brush Preset") + ": " + text;
}

// OK in the Pattern Name prompt: the picture under the name as typed (untrimmed).
void define_named_pattern(App& app, const std::string& text) {
    CoreDocumentSession* core = active_core(app);
    if (core == nullptr) return;
    if (auto made = define_pattern_from_selection(core->session(), text); !made) {
        app.queue_message(made.error().user_message());
        return;
    }
    // The Patterns tab draws its tiles anew.
    std::erase_if(app.thumbnail_textures.by_key, [](const auto& e) { return e.first.starts_with("pattern:"); });
    if (!app.run.settings_frozen && !app.run.settings.test_run)
        if (const Status saved = save_pattern_store(); !saved.ok()) app.queue_message(write_failure_message(saved.error()));
    app.messages.status = translate("Define Pattern");
}

void open_pattern_name_prompt(App& app, platform::ShellHost*, const std::string&) {
    if (active_core(app) == nullptr) return;
    TextPrompt prompt = open_text_prompt_dialog(
        TextPromptKind::PatternName, translate("Pattern") + " " + std::to_string(library_pattern_names().size() + 1));
    app.dialogs.open(std::make_unique<TextPromptDialog>(
        std::move(prompt), [](App& a, const TextPrompt& p) { define_named_pattern(a, p.entry); }));
}

void open_brush_name_prompt(App& app, platform::ShellHost*, const std::string&) {
    if (active_core(app) == nullptr) return;
    TextPrompt prompt = open_text_prompt_dialog(
        TextPromptKind::BrushName, translate("Sampled Brush") + " " + std::to_string(brush_library_names().size() + 1));
    app.dialogs.open(std::make_unique<TextPromptDialog>(
        std::move(prompt), [](App& a, const TextPrompt& p) { define_named_brush(a, p.entry); }));
}

}  // namespace

void add_library_commands(CommandTable& table) {
    table.add("edit.define_pattern", served_entry(open_pattern_name_prompt, true));
    table.add("edit.define_brush", served_entry(open_brush_name_prompt, true));
}

}  // namespace orvane
