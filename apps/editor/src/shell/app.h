#pragma once
// The application state: everything the program knows between two frames. One per
// run, touched only on the GUI thread.
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "canvas/doc_view.h"
#include "commands/catalogue.h"
#include "settings/settings.h"
#include "shell/scripted_input.h"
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

// The clipboard: simulated in windowless runs (pictures copied from outside arrive
// through scripted steps), else the system's.
struct ClipboardState {
    bool simulated = false;
    std::optional<ClipboardPicture> picture;            // simulated: what another program copied
    std::optional<std::array<uint32_t, 2>> own_copy;    // simulated: size of the program's last copy
    uint64_t outside_count = 0;
};

// The last opacity digit typed and when (monotonic seconds).
struct LastDigit {
    uint8_t digit = 0;
    double time = 0.0;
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
    std::array<float, 3> last_foreground{0.f, 0.f, 0.f};
    std::array<float, 2> brush{30.f, 1.f};  // size in pixels, hardness
    std::array<float, 2> paint{1.f, 1.f};   // opacity, flow
    uint32_t gradient_mode = 0;
    uint32_t quick_select_mode = 0;
    bool aligned = true;
    bool transform_guides = false;
    std::optional<std::string> tool_flyout;
    std::optional<LastDigit> last_digit;

    // Menus, shortcuts and the workspace.
    std::vector<CommandMenu> menus;
    std::map<std::string, std::string> shortcut_lookup;  // lookup-form keys → command id
    std::vector<float> menu_title_x;
    std::string command_search;
    bool search_open = false;
    std::optional<bool> hidden_by_tab;
    uint8_t recentre_frames = 0;
    uint8_t screen_mode = 0;  // 0 standard, 1 full screen with menus, 2 full screen
    bool options_bar_shown = true;
    bool toolbox_shown = true;
    std::array<bool, 3> groups_shown{true, true, true};  // colour, properties, layers
    bool panels_collapsed = false;
    std::optional<uint8_t> flyout;  // panel kind 0 … 18
    std::string workspace = "essentials";
    uint64_t props_tab = 0;
    uint64_t layers_tab = 0;
    uint64_t color_tab = 0;
    bool styles_docked = false;
    uint8_t layer_filter = 0;
    uint64_t panes = 1;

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
    FrameBatch frame_events;                 // this frame's input events (keys read them)
    std::vector<bool> tab_presses;           // Shift flag of each Tab press taken out of the input
    std::vector<bool> document_tab_switches; // Ctrl+Tab presses: true for the previous tab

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
    std::optional<bool> session_end;  // last answer to the session's end: true allowed
    ClipboardState clipboard;

    // Frame timing.
    std::vector<PhaseTime> phase_times;
    std::vector<float> frame_ms;

    static App from_settings(const StartupConfig& config, bool windowless);
    static App make(Settings settings, bool windowless);

    void set_active_tool(const std::string& id);
    // Rebuilds `menus` and `shortcut_lookup` from the catalogue and the user's shortcuts.
    void rebuild_app_menu();
    // The keyboard phase of the frame.
    void handle_keys();
    void handle_single_key(const std::string& name, bool shift);
    void queue_message(std::string text) { alerts.push_back(std::move(text)); }
    bool modal_open() const;

    // Frame body and its phases.
    void run_frame(platform::ShellHost* gui);
    void poll_file_jobs(platform::ShellHost* gui);
    void drain_pending_commands(platform::ShellHost* gui);
    void play_actions(platform::ShellHost* gui);
    // Keeps the session-end guard in step with unsaved work and takes a pending
    // session-end question.
    void update_quit_guard(platform::ShellHost* gui);

    // Commands.
    void run_command(platform::ShellHost* gui, const std::string& id);
    void dispatch_command(platform::ShellHost* gui, const std::string& id);
    void run_core_command(const std::string& id);
    void run_operation(const std::string& op_id, const ParamMap& params);
    void record_action_step(const std::string& id, const std::optional<ParamMap>& params);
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
