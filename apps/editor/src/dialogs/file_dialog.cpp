#include "dialogs/file_dialog.h"

#include <imgui.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_window.h"
#include "dialogs/file_type_choice.h"
#include "dialogs/replace_file_question.h"
#include "base/text/text_lookup.h"
#include "platform/system.h"
#include "app/app.h"
#include "ui/control_rects.h"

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

// The listed files' paths in listing order: what a Shift-click ranges over.
std::vector<std::string> listed_file_paths(const std::string& folder, const std::vector<Entry>& entries) {
    std::vector<std::string> out;
    for (const Entry& e : entries)
        if (!e.folder) out.push_back((std::filesystem::path(folder) / e.name).string());
    return out;
}

bool is_picked(const FileDialogState& d, const std::string& path) {
    return std::find(d.picked.begin(), d.picked.end(), path) != d.picked.end();
}

// A click on a listed file while several may be picked: alone it is the one pick; Ctrl
// adds it after the others (or drops it); Shift picks the listed files from the anchor to it.
void pick_listed_file(FileDialogState& d, std::optional<std::string>& anchor, const std::vector<std::string>& listed,
                      const std::string& path, bool ctrl, bool shift) {
    if (ctrl) {
        if (const auto at = std::find(d.picked.begin(), d.picked.end(), path); at != d.picked.end()) d.picked.erase(at);
        else d.picked.push_back(path);
        anchor = path;
        return;
    }
    const auto from = anchor ? std::find(listed.begin(), listed.end(), *anchor) : listed.end();
    const auto to = std::find(listed.begin(), listed.end(), path);
    if (shift && from != listed.end() && to != listed.end()) {
        d.picked.assign(std::min(from, to), std::max(from, to) + 1);
        return;
    }
    d.picked.assign(1, path);
    anchor = path;
}

// The picks' names in the order picked, where a single choice has its name field.
void draw_picked_names(const FileDialogState& d) {
    std::string names;
    for (const std::string& path : d.picked) {
        if (!names.empty()) names += "  ";
        names += "\"" + platform::lossy_utf8(std::filesystem::path(path).filename().string()) + "\"";
    }
    ImGui::TextUnformatted((translate("Name:") + " " + names).c_str());
}

}  // namespace

std::unique_ptr<Dialog> make_file_dialog(FileDialogState state) { return std::make_unique<FileDialog>(std::move(state)); }

std::string FileDialog::title() const { return !state_.title.empty() ? translate(state_.title) : translate(state_.save ? "Save As" : "Open"); }

JsonValue FileDialog::snapshot_values() const {
    JsonValue::Object o;
    o.emplace_back("folder", JsonValue::string(platform::lossy_utf8(state_.folder)));
    o.emplace_back("name", JsonValue::string(platform::lossy_utf8(state_.name)));
    JsonValue::Array picked;
    for (const std::string& path : state_.picked) picked.push_back(JsonValue::string(platform::lossy_utf8(path)));
    o.emplace_back("picked", JsonValue::array(std::move(picked)));
    o.emplace_back("replace", replace_file_question_snapshot(replace_asked_));
    return JsonValue::object(std::move(o));
}

DialogAnswer FileDialog::draw(App&) {
    FileDialogState& d = state_;
    ImGui::TextUnformatted(platform::lossy_utf8(d.folder).c_str());
    if (ImGui::Button("..")) {
        auto parent = std::filesystem::path(d.folder).parent_path();
        if (!parent.empty()) d.folder = parent.string();
    }
    std::optional<std::string> chosen;
    bool picks_chosen = false;
    // Only what the dialog offers is listed, so a Shift range never takes a hidden file.
    std::vector<Entry> entries = list_folder(d.folder);
    std::erase_if(entries, [&](const Entry& e) { return !listed_in_file_dialog(d, e.name, e.folder); });
    size_t row = 0;
    ImGui::BeginChild("##entries", ImVec2(kListWidth, kListHeight), true);
    for (const Entry& e : entries) {
        const std::string path = (std::filesystem::path(d.folder) / e.name).string();
        std::string label = (e.folder ? "[" + platform::lossy_utf8(e.name) + "]" : platform::lossy_utf8(e.name));
        const bool lit = !e.folder && (d.pick_several ? is_picked(d, path) : e.name == d.name);
        // The row's id is its place in the listing and its name is drawn as plain text: a
        // file name may hold "##", which the toolkit would read as an id.
        ImGui::PushID(int(row));
        const bool clicked = ImGui::Selectable("##entry", lit, ImGuiSelectableFlags_AllowDoubleClick);
        ImGui::GetWindowDrawList()->AddText(ImGui::GetItemRectMin(), ImGui::GetColorU32(ImGuiCol_Text), label.c_str());
        ImGui::PopID();
        note_control_rect("file.entry." + std::to_string(row++));
        if (clicked) {
            if (e.folder) {
                d.folder = path;
            } else if (d.pick_several) {
                const ImGuiIO& io = ImGui::GetIO();
                pick_listed_file(d, pick_anchor_, listed_file_paths(d.folder, entries), path,
                                 io.KeyCtrl || io.KeySuper, io.KeyShift);
                picks_chosen = ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left);
            } else {
                d.name = e.name;
                if (ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) chosen = path;
            }
        }
    }
    ImGui::EndChild();
    if (d.pick_several) {
        draw_picked_names(d);
    } else if (!d.choose_folder) {
        char name[512];
        std::snprintf(name, sizeof name, "%s", d.name.c_str());
        if (ImGui::InputText(translate("Name:").c_str(), name, sizeof name)) d.name = name;
    }
    draw_file_type_choice(d);
    bool cancel = false;
    bool ok = dialog_button(true, translate("OK")).clicked;
    note_control_rect("file.ok");
    ImGui::SameLine();
    if (dialog_button(true, translate("Cancel")).clicked) cancel = true;
    if (replace_asked_) {
        // The question is modal over this dialog, whose buttons and keys wait meanwhile.
        switch (show_replace_file_question(std::filesystem::path(*replace_asked_).filename().string())) {
            case ReplaceFileAnswer::Open: break;
            case ReplaceFileAnswer::Replace:
                choose(std::move(*replace_asked_));
                replace_asked_.reset();
                return DialogAnswer::Commit;
            case ReplaceFileAnswer::Cancel: replace_asked_.reset(); break;
        }
        return DialogAnswer::Open;
    }
    // The keys answer only when the body did not: Enter as OK, Escape as Cancel.
    if (!ok && !cancel && !chosen && !picks_chosen) {
        const DialogAnswer key = dialog_key_answer();
        ok = key == DialogAnswer::Commit;
        cancel = key == DialogAnswer::Cancel;
    }
    if (ok) {
        if (d.pick_several) picks_chosen = true;
        else if (d.choose_folder) chosen = d.folder;
        else if (!d.name.empty()) chosen = (std::filesystem::path(d.folder) / d.name).string();
    }
    if (picks_chosen && !d.picked.empty()) return DialogAnswer::Commit;
    if (chosen) {
        // A save never replaces a file unasked, as the system's save dialogs do not.
        if (d.save && !d.choose_folder && save_would_replace_file(*chosen)) {
            replace_asked_ = std::move(*chosen);
            return DialogAnswer::Open;
        }
        choose(std::move(*chosen));
        return DialogAnswer::Commit;
    }
    return cancel ? DialogAnswer::Cancel : DialogAnswer::Open;
}

void FileDialog::commit(App& app) {
    if (state_.pick_several) {
        app.files.last_dialog_folder = state_.folder;
        if (state_.chosen_files && !state_.picked.empty()) state_.chosen_files(app, state_.picked);
        return;
    }
    std::string path = chosen_                 ? *chosen_
                       : state_.choose_folder ? state_.folder
                                              : (std::filesystem::path(state_.folder) / state_.name).string();
    // A typed name may lead into another folder: the folder used is the answer's own.
    app.files.last_dialog_folder =
        state_.choose_folder ? path : std::filesystem::path(path).parent_path().string();
    if (state_.chosen) state_.chosen(app, path);
    else app.confirm_file_dialog(state_, path);
}

}  // namespace orvane
