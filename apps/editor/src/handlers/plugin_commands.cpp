// Plugins › Plugins Panel (a popup listing the action files of the Plug-ins folder; a
// picked one is played like any action) and Plugins › Browse Plugins (the folder opened
// in the file manager, its path in the status line); File › Scripts › Browse and a
// dropped .json file play an action file.
#include <imgui.h>

#include <cfloat>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/app.h"
#include "app/file_type_filters.h"
#include "base/text/text_lookup.h"
#include "dialogs/file_choice.h"
#include "platform/system.h"
#include "settings/action_file.h"
#include "settings/plugins_folder.h"
#include "ui/menu_look.h"
#include "handlers/command_registry.h"
#include "handlers/plugin_commands.h"

namespace orvane {

namespace {

constexpr float kPluginsMenuMinWidth = 200.f;

void open_plugins_folder(App& app) {
    const std::optional<std::filesystem::path> dir = plugins_dir();
    if (!dir) return;
    // A windowless run leaves the folders as they are; the status line still names it.
    if (!app.run.settings_frozen) {
        std::error_code ignored;
        std::filesystem::create_directories(*dir, ignored);
        (void)platform::spawn_detached({"xdg-open", dir->string()});
    }
    app.messages.status = platform::lossy_utf8(dir->string());
}

}  // namespace

// The file's actions take the place of whatever was still to play: their steps in file
// order, each one the person switched off or kept only as raw foreign bytes left out
// (playback runs every step it is given).
void run_action_file(App& app, const std::filesystem::path& file) {
    const std::optional<std::string> text = platform::read_whole_file(file, kMaxActionFileBytes);
    Result<std::vector<Action>> actions = parse_action_file_text(text ? *text : std::string());
    // An empty list of actions reads: it plays nothing and ran.
    if (!text || !actions) {
        app.messages.status = translate("Not an Orvane action file");
        return;
    }
    app.actions.stop_playback();
    for (Action& action : *actions)
        for (ActionStep& step : action.steps)
            if (step.enabled && !step.foreign) app.actions.playback_steps.push_back(std::move(step));
    app.messages.status = translate("Ran") + " " + platform::lossy_utf8(file.stem().string());
    if (!app.actions.playback_steps.empty()) app.actions.playback_ending_status = app.messages.status;
}

namespace {

}  // namespace

void add_plugin_commands(CommandTable& table) {
    table.add("file.scripts.browse", served_entry([](App& app, platform::ShellHost*, const std::string&) {
        choose_typed_path(app, platform::FileDialogKind::Open, "Choose an action file to run", "",
                          one_file_type("JSON", {"json"}), [](App& a, const std::string& path) { run_action_file(a, path); });
    }));
    table.add("plugins.panel", served_entry([](App& app, platform::ShellHost*, const std::string&) { app.plugins_menu = 0; }));
    table.add("plugins.browse",
              served_entry([](App& app, platform::ShellHost*, const std::string&) { open_plugins_folder(app); }));
}

void draw_plugins_popup(App& app) {
    if (app.plugins_menu == 2) return;
    if (app.plugins_menu == 0) {
        const ImVec2 mouse = ImGui::GetIO().MousePos;
        const ImVec2 at = ImGui::IsMousePosValid(&mouse) ? mouse : ImGui::GetMainViewport()->GetCenter();
        app.plugins_menu_at = {at.x, at.y};
        app.plugins_menu = 1;
    }
    ImGui::SetNextWindowPos(ImVec2(app.plugins_menu_at[0], app.plugins_menu_at[1]));
    ImGui::SetNextWindowSizeConstraints(ImVec2(kPluginsMenuMinWidth, 0.f), ImVec2(FLT_MAX, FLT_MAX));
    std::optional<std::filesystem::path> picked;
    bool open_folder = false;
    bool clicked_outside = false;
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_AlwaysAutoResize |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove;
    ui::push_menu_look();
    if (ImGui::Begin("##plugins_menu", nullptr, flags)) {
        const std::vector<std::filesystem::path> files = list_plugin_files();
        if (files.empty())
            ImGui::MenuItem(translate("No plug-ins: put action files (.json) in the Plug-ins folder").c_str(), nullptr,
                            false, false);
        for (size_t i = 0; i < files.size(); ++i) {
            ImGui::PushID(int(i));
            if (ImGui::MenuItem(platform::lossy_utf8(plugin_display_name(files[i])).c_str())) picked = files[i];
            ImGui::PopID();
        }
        ui::menu_separator();
        if (ImGui::MenuItem(translate("Open Plug-ins Folder").c_str())) open_folder = true;
        clicked_outside = ImGui::IsMouseClicked(ImGuiMouseButton_Left) &&
                          !ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
    }
    ImGui::End();
    ui::pop_menu_look();
    if (picked) run_action_file(app, *picked);
    if (open_folder) open_plugins_folder(app);
    if (picked || open_folder || clicked_outside || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape)))
        app.plugins_menu = 2;
}

}  // namespace orvane
