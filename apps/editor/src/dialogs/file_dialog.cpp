#include "dialogs/file_dialog.h"

#include <imgui.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "dialogs/dialog_controls.h"
#include "dialogs/file_type_choice.h"
#include "base/text/text_lookup.h"
#include "platform/system.h"
#include "app/app.h"

namespace orvane {

namespace {
// The listing's size: the window takes its size from its contents.
constexpr float kListWidth = 532.f;
constexpr float kListHeight = 300.f;
}  // namespace

namespace {

struct Entry {
    std::string name;
    bool folder;
};

std::vector<Entry> list_folder(const std::string& folder) {
    std::vector<Entry> out;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        std::error_code type_ec;
        out.push_back({name, it->is_directory(type_ec)});
    }
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
        return a.folder != b.folder ? a.folder : a.name < b.name;
    });
    return out;
}

}  // namespace

std::unique_ptr<Dialog> make_file_dialog(FileDialogState state) { return std::make_unique<FileDialog>(std::move(state)); }

std::string FileDialog::title() const { return !state_.title.empty() ? translate(state_.title) : translate(state_.save ? "Save As" : "Open"); }

DialogAnswer FileDialog::draw(App&) {
    FileDialogState& d = state_;
    ImGui::TextUnformatted(platform::lossy_utf8(d.folder).c_str());
    if (ImGui::Button("..")) {
        auto parent = std::filesystem::path(d.folder).parent_path();
        if (!parent.empty()) d.folder = parent.string();
    }
    std::optional<std::string> chosen;
    ImGui::BeginChild("##entries", ImVec2(kListWidth, kListHeight), true);
    for (const Entry& e : list_folder(d.folder)) {
        if (!listed_in_file_dialog(d, e.name, e.folder)) continue;
        std::string label = (e.folder ? "[" + platform::lossy_utf8(e.name) + "]" : platform::lossy_utf8(e.name));
        if (ImGui::Selectable(label.c_str(), !e.folder && e.name == d.name,
                              ImGuiSelectableFlags_AllowDoubleClick)) {
            if (e.folder) {
                d.folder = (std::filesystem::path(d.folder) / e.name).string();
            } else {
                d.name = e.name;
                if (ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left))
                    chosen = (std::filesystem::path(d.folder) / d.name).string();
            }
        }
    }
    ImGui::EndChild();
    if (!d.choose_folder) {
        char name[512];
        std::snprintf(name, sizeof name, "%s", d.name.c_str());
        if (ImGui::InputText(translate("Name:").c_str(), name, sizeof name)) d.name = name;
    }
    draw_file_type_choice(d);
    bool cancel = false;
    if (dialog_button(true, translate("OK")).clicked) {
        if (d.choose_folder) chosen = d.folder;
        else if (!d.name.empty()) chosen = (std::filesystem::path(d.folder) / d.name).string();
    }
    ImGui::SameLine();
    if (dialog_button(true, translate("Cancel")).clicked) cancel = true;
    if (chosen) {
        choose(std::move(*chosen));
        return DialogAnswer::Commit;
    }
    return cancel ? DialogAnswer::Cancel : DialogAnswer::Open;
}

void FileDialog::commit(App& app) {
    std::string path = chosen_                 ? *chosen_
                       : state_.choose_folder ? state_.folder
                                              : (std::filesystem::path(state_.folder) / state_.name).string();
    if (state_.chosen) state_.chosen(app, path);
    else app.confirm_file_dialog(state_, path);
}

}  // namespace orvane
