/*
 * Tests whether a save path already holds a file and, if so, supplies the question to put before
 * it is replaced. One text builder serves both the window and the state snapshot, so the two show
 * the same wording. The window is redrawn each frame and hands back its answer by value, keeping
 * nothing between frames.
 */
#include "dialogs/replace_file_question.h"

#include <imgui.h>

#include <filesystem>
#include <system_error>

#include "base/text/text_lookup.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_window.h"
#include "dialogs/message_box.h"
#include "platform/system.h"
#include "ui/control_rects.h"

namespace orvane {

namespace {

constexpr const char* kQuestion = "%s already exists. Do you want to replace it?";
constexpr const char* kReplace = "Replace";
constexpr const char* kCancel = "Cancel";

std::string file_name_of(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

bool save_would_replace_file(const std::string& path) {
    std::error_code ec;
    // The error_code overload reports failure without throwing; a path whose status cannot be read
    // counts as nothing to replace.
    const std::filesystem::file_status st = std::filesystem::status(path, ec);
    return !ec && std::filesystem::exists(st) && !std::filesystem::is_directory(st);
}

std::string replace_file_question_text(std::string_view file_name) {
    std::string text = translate(kQuestion);
    // The first placeholder is swapped by hand, so percent signs in a file name stay plain text; a
    // translation without one is shown unchanged.
    if (auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, platform::lossy_utf8(file_name));
    return text;
}

ReplaceFileAnswer show_replace_file_question(std::string_view file_name) {
    ReplaceFileAnswer answer = ReplaceFileAnswer::Open;
    dialog_window(kProductTitle, [&] {
        dialog_question_text(replace_file_question_text(file_name));
        if (dialog_button(true, translate(kReplace)).clicked) answer = ReplaceFileAnswer::Replace;
        note_control_rect("file.replace");
        ImGui::SameLine();
        if (dialog_button(true, translate(kCancel)).clicked) answer = ReplaceFileAnswer::Cancel;
        note_control_rect("file.replace_cancel");
    });
    // Read after the buttons, so Escape wins over a click in the same frame.
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), true)) answer = ReplaceFileAnswer::Cancel;
    return answer;
}

JsonValue replace_file_question_snapshot(const std::optional<std::string>& path) {
    if (!path) return JsonValue();
    JsonValue::Object o;
    o.emplace_back("question", JsonValue::string(replace_file_question_text(file_name_of(*path))));
    o.emplace_back("answers", JsonValue::array({JsonValue::string(translate(kReplace)), JsonValue::string(translate(kCancel))}));
    return JsonValue::object(std::move(o));
}

}  // namespace orvane
