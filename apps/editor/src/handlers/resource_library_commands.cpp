// The Styles, Patterns and Gradients panels' library commands: layer style files (.asl)
// imported into the user's styles and every style saved as one, pattern files (.pat)
// into and out of the pattern library, gradient files (.grd) through the gradient
// library's routines; and the panel menus' Close entries.
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "base/write_failure_message.h"
#include "app/file_type_filters.h"
#include "base/file_bytes.h"
#include "base/text/text_lookup.h"
#include "dialogs/file_choice.h"
#include "dialogs/gradient_library_action.h"
#include "handlers/command_registry.h"
#include "io/asl/asl_file.h"
#include "io/pat/pat_reader.h"
#include "io/pat/pat_writer.h"
#include "io/pattern_library_file.h"
#include "model/gradient_library.h"
#include "model/pattern_registration.h"
#include "model/records/style_text.h"
#include "presets/builtin_style_presets.h"
#include "settings/library_stores.h"

namespace orvane {
namespace {

constexpr const char* kNoStylesRead = "No layer style could be read from this file";
constexpr const char* kDamagedStylesLeftOut = "%d damaged styles were left out";

void drop_textures(App& app, const std::string& prefix) {
    std::erase_if(app.thumbnail_textures.by_key, [&](const auto& e) { return e.first.starts_with(prefix); });
}

// The Patterns panel draws its tiles anew; the store is written unless the run keeps
// its settings folder untouched.
void save_pattern_library_file(App& app) {
    drop_textures(app, "pattern:");
    if (app.run.settings_frozen || app.run.settings.test_run) return;
    const std::optional<std::filesystem::path> dir = library_stores_dir();
    if (!dir) return;
    if (const Status saved = save_pattern_library(*dir); !saved.ok()) app.queue_message(write_failure_message(saved.error()));
}

// Reads the chosen file whole, then hands its path and bytes on; a read failure is its
// message, naming the file.
template <class Then>
void with_file_bytes(App& app, const char* title, const char* extension, Then then) {
    choose_typed_path(app, platform::FileDialogKind::Open, title, "", one_file_type(title, {extension}),
                      [then](App& a, const std::string& path) {
        Result<std::vector<uint8_t>> bytes = read_whole_file(path);
        if (!bytes.ok()) return queue_file_message(a, path, bytes.error().user_message());
        then(a, path, bytes.value());
    });
}

void import_styles(App& app, const std::string& path, const std::vector<uint8_t>& bytes) {
    Result<AslContents> read = read_asl_file(bytes);
    if (!read.ok()) return queue_file_message(app, path, read.error().user_message());
    AslContents& file = read.value();
    register_global_patterns(std::move(file.patterns));
    save_pattern_library_file(app);
    auto& imported = app.run.settings.imported_styles;
    for (size_t i = 0; i < file.styles.size(); ++i) {
        const std::string& name = file.styles[i].name;
        std::erase_if(imported, [&](const auto& entry) { return entry.first == name; });
        drop_textures(app, "style:" + name);
        const std::optional<ParamMap> blending = i < file.blending.size() ? file.blending[i] : std::nullopt;
        imported.emplace_back(name, encode_style_text(file.styles[i].style, blending));
    }
    app.save_settings_unless_frozen();
    app.messages.status = counted_text("Imported %d styles", file.styles.size());
    // Damaged style blocks cost only their styles, and the person is told how many; a
    // file that holds no style reads without an error, and the count alone in the status
    // line is easily missed.
    if (file.damaged_styles > 0) queue_file_message(app, path, counted_text(kDamagedStylesLeftOut, file.damaged_styles));
    else if (file.styles.empty()) app.queue_message(translate(kNoStylesRead));
}

// The built-in styles in their order, then the imported ones; a text that is no style
// ("None"'s null, or one that does not read) is left out.
void save_styles_to(App& app, const std::string& path) {
    std::vector<NamedStyle> styles;
    std::vector<std::optional<ParamMap>> blending;
    const auto add = [&](std::string_view name, std::string_view text) {
        Result<std::optional<LayerStyle>> style = decode_style_text(text);
        if (!style.ok() || !style.value()) return;
        styles.push_back(NamedStyle{std::string(name), std::move(*style.value())});
        blending.push_back(style_text_blending(text));
    };
    for (const StylePreset& preset : builtin_style_presets()) add(preset.name, preset.style_text);
    for (const auto& [name, text] : app.run.settings.imported_styles) add(name, text);
    Result<std::vector<uint8_t>> bytes = write_asl_file(styles, blending);
    if (!bytes.ok()) return app.queue_message(bytes.error().user_message());
    write_file_or_report(app, path, bytes.value());
}

void import_patterns(App& app, const std::string& path, const std::vector<uint8_t>& bytes) {
    Result<std::vector<Pattern>> read = read_pat_file(bytes);
    if (!read.ok()) return queue_file_message(app, path, read.error().user_message());
    const size_t count = read.value().size();
    register_global_patterns(std::move(read.value()));
    save_pattern_library_file(app);
    app.messages.status = counted_text("Imported %d patterns", count);
}

void export_patterns_to(App& app, const std::string& path) {
    std::vector<Pattern> library;
    modify_pattern_library([&](std::vector<Pattern>& patterns) { library = patterns; });
    write_file_or_report(app, path, encode_pat_file(library, false));
    app.messages.status = counted_text("Exported %d patterns", library.size());
}

void close_group(App& app, size_t group) { app.layout.groups_shown[group] = false; }

}  // namespace

void add_resource_library_commands(CommandTable& table) {
    table.add("panel.styles.import", served_entry([](App& app, platform::ShellHost*, const std::string&) {
        with_file_bytes(app, "Styles", "asl", import_styles);
    }));
    table.add("panel.styles.save", served_entry([](App& app, platform::ShellHost*, const std::string&) {
        choose_typed_path(app, platform::FileDialogKind::Save, "Styles", translate("Untitled") + ".asl",
                          one_file_type("Styles", {"asl"}), save_styles_to);
    }));
    table.add("panel.patterns.import", served_entry([](App& app, platform::ShellHost*, const std::string&) {
        with_file_bytes(app, "Patterns", "pat", import_patterns);
    }));
    table.add("panel.patterns.export", served_entry([](App& app, platform::ShellHost*, const std::string&) {
        choose_typed_path(app, platform::FileDialogKind::Save, "Patterns", translate("Untitled") + ".pat",
                          one_file_type("Patterns", {"pat"}), export_patterns_to);
    }));
    table.add("panel.gradients.import", served_entry([](App& app, platform::ShellHost*, const std::string&) {
        run_gradient_library_action(app, GradientLibraryAction::Import);
    }));
    table.add("panel.gradients.export", served_entry([](App& app, platform::ShellHost*, const std::string&) {
        run_gradient_library_action(app, GradientLibraryAction::Export);
    }));
    table.add("panel.gradients.reset", served_entry([](App& app, platform::ShellHost*, const std::string&) {
        reset_gradient_library();
        save_gradient_library_file(app);
    }));
    table.add("panel.close.color", served_entry([](App& app, platform::ShellHost*, const std::string&) {
        close_group(app, kColorGroup);
    }));
    table.add("panel.close.layers", served_entry([](App& app, platform::ShellHost*, const std::string&) {
        close_group(app, kLayersGroup);
    }));
    table.add("panel.close.properties", served_entry([](App& app, platform::ShellHost*, const std::string&) {
        close_group(app, kPropertiesGroup);
    }));
}

}  // namespace orvane
