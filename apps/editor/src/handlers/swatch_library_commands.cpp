// The Swatches and Color panels' library commands: swatch files loaded as named sets or
// in place of the user's lists, every swatch written to .aco or Swatch Exchange, the
// foreground colour added as a swatch or copied as its code, the lists cleared.
#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/file_type_filters.h"
#include "base/file_bytes.h"
#include "base/text/text_lookup.h"
#include "dialogs/file_choice.h"
#include "dialogs/gradient_library_action.h"
#include "handlers/command_registry.h"
#include "io/swatches/swatch_files.h"
#include "settings/swatch_sets.h"

namespace orvane {
namespace {

constexpr const char* kDamagedSwatchesLeftOut = "%d damaged swatches were left out";

std::string foreground_code(const App& app) {
    const auto& fg = app.tools.foreground;
    return swatch_hex_name(fg[0], fg[1], fg[2]);
}

// The set's name: the file name without its last extension (".hidden" and ".." whole).
std::string swatch_library_name(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

void load_swatch_library(App& app, const std::string& path, bool replace) {
    Result<std::vector<uint8_t>> bytes = read_whole_file(path);
    if (!bytes.ok()) return queue_file_message(app, path, bytes.error().user_message());
    // The content tells the format ("ASEF" first), whatever the name says; the name
    // only says which format a file that reads as neither is refused as.
    Result<SwatchFile> read = read_swatch_file(bytes.value(), std::filesystem::path(path).filename().string());
    if (!read.ok()) return queue_file_message(app, path, read.error().user_message());
    const std::vector<Swatch>& swatches = read->swatches;
    // Entries left out are said; a file of nothing but damaged entries adds no empty set.
    const size_t damaged = read->damaged_entries;
    if (damaged > 0) queue_file_message(app, path, counted_text(kDamagedSwatchesLeftOut, damaged));
    if (damaged > 0 && swatches.empty()) return;
    Settings& s = app.run.settings;
    if (replace) {  // only once the file has read: a failed Replace keeps the lists
        s.swatch_libraries.clear();
        s.custom_swatches.clear();
    }
    const std::string name = swatch_library_name(path);
    std::erase_if(s.swatch_libraries, [&](const auto& set) { return set.first == name; });
    std::vector<std::string> codes;
    codes.reserve(swatches.size());
    for (const Swatch& w : swatches) codes.push_back(swatch_hex_name(w.r, w.g, w.b));
    s.swatch_libraries.emplace_back(name, std::move(codes));
    app.save_settings_unless_frozen();
}

// Every swatch of the built-in sets, the loaded libraries and the custom list, named by
// its code; the recent colours are not written.
std::vector<Swatch> all_swatches(const Settings& settings) {
    std::vector<Swatch> out;
    const auto add = [&](const std::vector<std::string>& codes) {
        for (const std::string& code : codes) {
            const std::array<float, 3> c = parse_hex_color(code);
            out.push_back(Swatch{code, c[0], c[1], c[2]});
        }
    };
    for (const SwatchSet& set : default_swatch_sets()) add(set.colors);
    for (const auto& [name, codes] : settings.swatch_libraries) add(codes);
    add(settings.custom_swatches);
    return out;
}

void import_swatches(App& app, bool replace) {
    choose_typed_path(app, platform::FileDialogKind::Open, "Swatches", "", one_file_type("Swatches", {"aco", "ase"}),
                [replace](App& a, const std::string& path) { load_swatch_library(a, path, replace); });
}

void export_swatches(App& app, bool exchange) {
    const char* extension = exchange ? "ase" : "aco";
    choose_typed_path(app, platform::FileDialogKind::Save, "Swatches", translate("Untitled") + "." + extension,
                      one_file_type("Swatches", {extension}), [exchange](App& a, const std::string& path) {
                    const std::vector<Swatch> swatches = all_swatches(a.run.settings);
                    write_file_or_report(a, path, exchange ? write_ase_file(swatches) : write_aco_file(swatches));
                });
}

}  // namespace

void add_swatch_library_commands(CommandTable& table) {
    table.add("panel.copy_hex", served_entry([](App& app, platform::ShellHost*, const std::string&) {
        app.clipboard_text = foreground_code(app);
    }));
    table.add("panel.swatches.new", served_entry([](App& app, platform::ShellHost*, const std::string&) {
        std::vector<std::string>& custom = app.run.settings.custom_swatches;
        const std::string code = foreground_code(app);
        if (std::find(custom.begin(), custom.end(), code) == custom.end()) custom.push_back(code);
        app.save_settings_unless_frozen();
    }));
    table.add("panel.swatches.reset", served_entry([](App& app, platform::ShellHost*, const std::string&) {
        Settings& s = app.run.settings;
        s.recent_swatches.clear();
        s.custom_swatches.clear();
        s.swatch_libraries.clear();
        app.save_settings_unless_frozen();
    }));
    table.add("panel.swatches.load", served_entry([](App& app, platform::ShellHost*, const std::string&) {
        import_swatches(app, false);
    }));
    table.add("panel.swatches.replace", served_entry([](App& app, platform::ShellHost*, const std::string&) {
        import_swatches(app, true);
    }));
    table.add("panel.swatches.save", served_entry([](App& app, platform::ShellHost*, const std::string&) {
        export_swatches(app, false);
    }));
    table.add("panel.swatches.exchange", served_entry([](App& app, platform::ShellHost*, const std::string&) {
        export_swatches(app, true);
    }));
}

}  // namespace orvane
