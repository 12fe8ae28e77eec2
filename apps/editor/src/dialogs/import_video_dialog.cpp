/*
 * Turns frames of a video into the layers of a new document. Choosing a file opens the dialog over
 * its path, the dialog edits how many frames to take, and its commit hands that choice to the
 * import. The import reads all the frames first, then makes a document of the video's size, adds
 * one layer for each frame and only then gives the finished view to the app, so a video that can't
 * be read leaves no empty document behind.
 */
#include "dialogs/import_video_dialog.h"
#include "app/file_type_filters.h"

#include <imgui.h>

#include <filesystem>
#include <memory>
#include <variant>

#include "app/app.h"
#include "base/memory_limits.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "canvas/doc_view.h"
#include "commands/clipboard_commands.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_grid.h"
#include "platform/file_dialogs.h"
#include "platform/video_frames.h"

namespace orvane {

namespace {

// The frames kept may use half of what the process may use, the document the rest.
uint64_t frame_memory_limit() { return usable_memory_bytes() / 2; }

// The step and its detail are appended as they come, untranslated; without a step the text is the
// bare sentence.
std::string read_error_text(const platform::VideoReadError& e) {
    std::string text = translate("The video could not be read");
    if (!e.step.empty()) text += ": " + e.step + " (" + e.detail + ")";
    return text;
}

constexpr float kGridGap = 8.f;
constexpr float kFieldWidth = 120.f;

// One row of the grid: the label, then the field.
void drag_row(const char* label, const char* id, uint32_t& value, uint32_t most) {
    dialog_grid_row(translate(label) + ":");
    ImGui::SetNextItemWidth(kFieldWidth);
    const uint32_t least = 1;
    // The clamp holds for typed numbers as well as for drags, so an edited value stays between 1
    // and `most` and can't become 0.
    ImGui::DragScalar(id, ImGuiDataType_U32, &value, 1.f, &least, &most, "%u", ImGuiSliderFlags_AlwaysClamp);
}

}  // namespace

std::string ImportVideoDialog::title() const { return translate("Import Video To Layers"); }

JsonValue ImportVideoDialog::snapshot_values() const {
    return JsonValue::object({{"every", JsonValue::number(JsonNumber::from_u64(choice_.every))},
                              {"max_frames", JsonValue::number(JsonNumber::from_u64(choice_.max_frames))}});
}

DialogAnswer ImportVideoDialog::draw(App&) {
    return fields_and_ok_column([&] {
        // The grid is ended only if it was begun, hence the early return.
        if (!begin_dialog_grid("##import_video_rows", kGridGap, kGridGap)) return;
        drag_row("Limit To Every", "##every", choice_.every, 1000);
        drag_row("Maximum Frames", "##max_frames", choice_.max_frames, 500);
        end_dialog_grid();
    });
}

void ImportVideoDialog::commit(App& app) { import_video_frames(app, choice_); }

void choose_video_file(App& app) {
    const auto open = [](App& a, const std::string& path) {
        // Only the path is given; the other two fields keep their defaults, every 5 and at most 30
        // frames.
        a.dialogs.open(std::make_unique<ImportVideoDialog>(VideoImportChoice{path}));
    };
    // Asked before the frozen check, so that a frozen run with a scripted answer still gets the
    // dialog; without one it ends quietly below.
    if (const std::optional<std::string> path = platform::scripted_dialog_answer(platform::FileDialogKind::Open)) {
        open(app, *path);
        return;
    }
    if (app.run.settings_frozen) return;
    FileDialogState d;
    d.title = translate("Import Video To Layers");
    d.filters = one_file_type("Video", {"mp4", "m4v", "mov", "avi", "wmv", "mkv", "mpg", "mpeg", "3gp", "webm"});
    // Runs with the path once the user has chosen; cancelling is not handled here.
    d.chosen = open;
    app.dialogs.open(make_file_dialog(std::move(d)));
}

void import_video_frames(App& app, const VideoImportChoice& choice) {
    // The read finishes within this call, so a long video holds up the frame that pressed OK.
    auto read = platform::read_video_frames(choice.path, choice.every, choice.max_frames, frame_memory_limit());
    if (const auto* failed = std::get_if<platform::VideoReadError>(&read)) {
        app.queue_message(read_error_text(*failed));
        return;
    }
    // Refers into `read`, which therefore has to stay alive and unmoved until the last layer is
    // added.
    const platform::VideoFrames& video = std::get<platform::VideoFrames>(read);
    // The name is the file's without folder and extension: "clip.mp4" gives "clip".
    auto made = new_document_view(std::filesystem::path(choice.path).stem().string(), int32_t(video.width),
                                  int32_t(video.height), {1.f, 1.f, 1.f, 0.f}, 72.f);
    if (const auto* failed = std::get_if<std::string>(&made)) {
        app.queue_message(*failed);
        return;
    }
    DocView view = std::move(std::get<DocView>(made));
    if (auto* core = dynamic_cast<CoreDocumentSession*>(view.session.get())) {
        for (size_t k = 0; k < video.frames.size(); ++k) {
            // Each frame lies at the top left corner at full video size. Names count from 1, so k
            // = 0 gives "Frame 1".
            Result<LayerId> added = add_layer_from_rgba8(core->session(), translate("Frame") + " " + std::to_string(k + 1),
                                                         0, 0, video.width, video.height, video.frames[k]);
            if (!added) {
                app.queue_message(added.error().user_message());
                // Stops at the first layer that fails but keeps those before it: if the fourth
                // fails, the document still opens with three frames.
                break;
            }
        }
    }
    // Clears the changed mark after the layers are in, so the import doesn't open as a modified
    // document. It must come before the view is moved away.
    view.session->set_changed(false);
    app.add_document(std::move(view));
}

}  // namespace orvane
