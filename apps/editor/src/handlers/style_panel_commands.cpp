/*
 * Turns command ids ending in a number into style changes. Both handlers parse the number with one
 * helper, but count differently: applying counts the built-in presets first and then the imports,
 * deleting counts the imports alone. With 10 presets, the import at index 2 is applied as 12 and
 * deleted as 2. Applying edits the active document's session, while deleting touches only the
 * settings.
 */
#include "handlers/style_panel_commands.h"

#include <algorithm>
#include <charconv>

#include "commands/layer_style_commands.h"
#include "commands/style_previews.h"
#include "handlers/command_registry.h"
#include "model/records/style_text.h"
#include "presets/builtin_style_presets.h"
#include "tools/tool_session.h"

namespace orvane {

namespace {

constexpr std::string_view kApplyPrefix = "panel.styles.apply.";
constexpr std::string_view kDeletePrefix = "panel.styles.delete.";
constexpr std::string_view kNoneName = "None";

// Gives the number after the prefix, or none if the id has another prefix or no digits follow.
std::optional<size_t> position_in(std::string_view id, std::string_view prefix) {
    if (!id.starts_with(prefix)) return std::nullopt;
    const std::string_view rest = id.substr(prefix.size());
    if (rest.empty()) return std::nullopt;
    size_t n = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
    // The whole rest must be digits: "12x" stops at the x and is refused, as is a number too large
    // for size_t.
    if (ec != std::errc() || end != rest.data() + rest.size()) return std::nullopt;
    return n;
}

}  // namespace

std::optional<std::string> style_text_at(const App& app, size_t index) {
    const auto builtins = builtin_style_presets();
    if (index < builtins.size()) return std::string(builtins[index].style_text);
    const auto& imported = app.run.settings.imported_styles;
    // Cannot wrap below zero, since smaller indexes have already returned. With 10 presets, 12
    // becomes import 2.
    index -= builtins.size();
    if (index < imported.size()) return imported[index].second;
    return std::nullopt;
}

void run_apply_style_command(App& app, const std::string& id) {
    const std::optional<size_t> index = position_in(id, kApplyPrefix);
    if (!index) return;
    const std::optional<std::string> text = style_text_at(app, *index);
    if (!text) return;
    Result<std::optional<LayerStyle>> style = decode_style_text(*text);
    if (!style) {
        app.queue_message(style.error().user_message());
        return;
    }
    const std::optional<ParamMap> blending = style_text_blending(*text);
    DocView* view = app.active_view();
    EditSession* session = view ? edit_session_of(*view) : nullptr;
    if (!session) return;
    const Result<LayerId> target = style_target_layer(*session);
    if (!target) {
        app.queue_message(target.error().user_message());
        return;
    }
    const auto builtins = builtin_style_presets();
    // The range check keeps an imported style that happens to be named "None" recorded as "Apply
    // Style".
    const bool none = *index < builtins.size() && builtins[*index].name == kNoneName;
    const Status applied = apply_blending_options(*session, *target, std::move(style).value(), blending,
                                                  none ? "Clear Layer Style" : "Apply Style");
    if (!applied.ok()) {
        app.queue_message(applied.error().user_message());
        return;
    }
    // Reached only after a successful apply, so a refused style leaves the view unmarked.
    view->mark_changed();
}

void run_delete_style_command(App& app, const std::string& id) {
    const std::optional<size_t> index = position_in(id, kDeletePrefix);
    auto& imported = app.run.settings.imported_styles;
    if (!index || *index >= imported.size()) return;
    // A copy, because erase_if moves entries while it compares, and a reference into the list
    // could change its text midway.
    const std::string name = imported[*index].first;
    std::erase_if(imported, [&](const auto& entry) { return entry.first == name; });
    app.save_settings_unless_frozen();
}

void add_style_panel_commands(CommandTable& table) {
    table.add_prefix(std::string(kApplyPrefix),
                     served_entry([](App& app, platform::ShellHost*, const std::string& id) { run_apply_style_command(app, id); }));
    table.add_prefix(std::string(kDeletePrefix),
                     served_entry([](App& app, platform::ShellHost*, const std::string& id) { run_delete_style_command(app, id); }));
}

}  // namespace orvane
