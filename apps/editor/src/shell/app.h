#pragma once
// The application state: everything the program knows between two frames. One per
// run, touched only on the GUI thread.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "canvas/doc_view.h"
#include "settings/settings.h"
#include "shell/file_jobs.h"
#include "shell/startup.h"

namespace orvane {

namespace platform {
class ShellHost;
}

// The New Document dialog's state.
struct NewDocumentState {
    std::string name;
    int32_t width = 1920;
    int32_t height = 1080;
    float resolution = 72.f;
    uint8_t background = 0;  // 0 white, 1 black, 2 transparent
};

// The in-app file dialog of an interactive run (scripted runs answer from the
// environment). A save dialog names its document by view id, resolved on confirm.
struct FileDialogState {
    bool save = false;
    uint64_t view = 0;
    std::string folder;
    std::string name;
};

struct PhaseTime {
    const char* name;
    float ms;
};

struct FileJobInFlight {
    std::shared_ptr<FileResultSlot> slot;
    FileRequest request;
    uint64_t edit_count_at_copy = 0;  // Save: the document's edit count when copied
};

inline constexpr const char* kNotAvailableText = "Not available in Orvane for Windows yet.";
// Playback runs at most this many steps in one frame, so a long or looping action
// never freezes the window.
inline constexpr size_t kPlaybackStepsPerFrame = 64;

class App {
public:
    // Documents and views.
    std::vector<DocView> documents;
    size_t active_document = 0;
    bool home = false;
    size_t home_documents = 0;
    size_t home_active = 0;
    std::vector<uint64_t> close_queue;  // view ids waiting for the save-changes question
    std::string window_title;

    // Tools.
    std::string tool = "move";
    std::map<std::string, std::string> group_tools;
    std::array<float, 3> foreground{0.f, 0.f, 0.f};
    std::array<float, 3> background{1.f, 1.f, 1.f};

    // Canvas.
    std::array<float, 2> canvas_size{0.f, 0.f};

    // Dialogs.
    std::optional<NewDocumentState> new_document;
    bool about = false;
    bool preferences = false;
    std::optional<std::string> name_prompt;  // the prompt's text (action names)
    std::optional<FileDialogState> file_dialog;

    // Messages and status.
    std::deque<std::string> alerts;
    std::string status;

    // Commands and input.
    std::vector<std::string> pending_commands;
    std::vector<std::string> startup_actions;
    uint8_t startup_frames = 0;
    std::vector<std::string> dropped_files;  // this frame's drops, from the window

    // Actions.
    std::optional<size_t> selected_action;
    bool actions_recording = false;
    std::deque<ActionStep> playback_steps;

    // Files and background jobs.
    std::deque<FileRequest> file_requests;
    std::optional<FileJobInFlight> file_job;
    uint64_t background_io = 0;
    FileJobHandlers file_handlers = default_file_job_handlers();
    std::optional<std::string> after_update;

    // Settings and run.
    Settings settings;
    bool settings_frozen = false;  // windowless: settings are never written
    bool quit_pending = false;
    bool quit_confirmed = false;

    // Frame timing.
    std::vector<PhaseTime> phase_times;
    std::vector<float> frame_ms;

    static App from_settings(const StartupConfig& config, bool windowless);
    static App make(Settings settings, bool windowless);

    void set_active_tool(const std::string& id);
    void queue_message(std::string text) { alerts.push_back(std::move(text)); }
    bool modal_open() const;

    // Frame body and its phases.
    void run_frame(platform::ShellHost* gui);
    void poll_file_jobs(platform::ShellHost* gui);
    void drain_pending_commands(platform::ShellHost* gui);
    void play_actions(platform::ShellHost* gui);

    // Commands.
    void run_command(platform::ShellHost* gui, const std::string& id);
    void dispatch_command(platform::ShellHost* gui, const std::string& id);
    void run_core_command(const std::string& id);
    void run_operation(const std::string& op_id, const StepParams& params);
    void record_action_step(const std::string& id, const std::optional<StepParams>& params);
    void save_settings_unless_frozen();

    // Files and documents.
    void queue_open_requests(const std::vector<std::string>& paths);
    void open_file();
    void save_document(size_t index, bool save_as);
    void revert_document();
    // The file dialog's answer: an open request, or a save of the view it was opened
    // for when that view still exists.
    void confirm_file_dialog(const std::string& path);
    void quit(platform::ShellHost* gui);
    std::vector<size_t> unsaved_document_indices(size_t from, size_t to) const;
    void close_document(size_t index);
    void close_documents(std::vector<size_t> indices);
    // Appends a view as the last tab and makes it active.
    void add_document(DocView view);

    DocView* active_view();
    const DocView* active_view() const;
    std::optional<size_t> index_of_view(uint64_t view_id) const;

private:
    void handle_file_result(FileJobInFlight job, std::optional<FileJobResult> result, platform::ShellHost* gui);
};

// Whether a command id can run now (menus, shortcuts, buttons, the dispatcher).
bool is_command_enabled(const App& app, const std::string& id, bool listed_available);

// Ids that recording never records; playback refuses them as well.
bool is_unrecorded_command(const std::string& id);

}  // namespace orvane
