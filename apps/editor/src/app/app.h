#pragma once
// The application state: everything the program knows between two frames. One per
// run, touched only on the GUI thread.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/action_state.h"
#include "app/brush_picker_state.h"
#include "app/brush_settings_state.h"
#include "app/canvas_state.h"
#include "app/clipboard.h"
#include "app/thumbnail_textures.h"
#include "app/command_table.h"
#include "app/crop_state.h"
#include "app/perspective_crop_state.h"
#include "app/dialog_state.h"
#include "app/document_list.h"
#include "app/file_work.h"
#include "app/home_screen_state.h"
#include "app/input_queue.h"
#include "app/layer_comp_choice.h"
#include "app/layers_panel_state.h"
#include "app/menu_state.h"
#include "app/messages.h"
#include "app/op_commit_work.h"
#include "app/pen_state.h"
#include "app/run_state.h"
#include "app/selection_work.h"
#include "app/task_bar_state.h"
#include "app/tool_input_state.h"
#include "app/tool_options.h"
#include "app/tool_state.h"
#include "app/transform_sessions.h"
#include "app/type_edit.h"
#include "app/update_state.h"
#include "app/variables_state.h"
#include "app/workspace_layout.h"
#include "base/ending_threads.h"
#include "model/param_spec.h"

namespace orvane {

namespace platform {
class ShellHost;
}

struct StartupConfig;

inline constexpr const char* kNotAvailableText = "Not available in Orvane for Windows yet.";

// The parts hold the state, one job each; the methods below are the operations that
// cross parts. Each is defined in the room of its job (app/ the documents and file
// requests, shell/ the frame phases, the dispatcher and the keyboard, files behind
// poll_file_jobs): see app/README.md.
class App {
public:
    DocumentList docs;
    ToolState tools;
    ToolOptions tool_options;  // every tool's settings; "tool.reset" puts back the defaults
    MenuState menu;
    WorkspaceLayout layout;
    // Dropped work's threads (the process's keeper, shared with the canvas and the
    // previews), joined once ended by the frames and at the window's end.
    EndingThreads& ending_threads = process_ending_threads();
    DialogStack dialogs;
    // The open dialog's title band was hovered or dragged in the latest frame (the
    // pointer's move shape), copied from the dialog frame once per frame.
    bool dialog_moving = false;
    Messages messages;
    // The home screen's sort, view and filter, and its recent files' pictures.
    HomeScreenState home_screen;
    // The update check, offer, download and install (updater/).
    UpdateState update;
    InputQueue input;
    ActionState actions;
    FileWork files;
    RunState run;
    ClipboardState clipboard;
    FrameTiming timing;
    CanvasState canvas;
    // Style and pattern thumbnails made once per run over the canvas's texture host.
    ThumbnailTextures thumbnail_textures;
    ToolInputState tool_input;
    // A Magic Wand region worked out beside the frames (tools/selection_work_frame.h).
    SelectionWork selection_work;
    // An operation dialog's OK on a large picture worked out beside the frames
    // (dialogs/op_commit_frame.h).
    OpCommitWork op_commit_work;
    BrushPickerState brush_picker;  // app/brush_picker_state.h
    BrushSettingsState brush_settings;  // app/brush_settings_state.h
    PenState pen;                   // app/pen_state.h
    // The type edit on the canvas and the type tool's drag (app/type_edit.h).
    TypeEditing type;
    // The Layers tab's rename, drags and command values (app/layers_panel_state.h).
    LayersPanelState layers_panel;
    // The Layer Comps flyout's applied and picked comps and its name field
    // (app/layer_comp_choice.h).
    LayerCompChoice layer_comps;
    // The Variables and Apply Data Set windows (app/variables_state.h).
    VariablesState variables;
    // The file last handed to the printer (shell/print_commands.cpp) and the Plug-ins
    // popup: 2 closed, 0 open and not yet placed, 1 open at `plugins_menu_at`
    // (shell/plugin_commands.cpp).
    std::optional<std::string> printed;
    uint8_t plugins_menu = 2;
    std::array<float, 2> plugins_menu_at{0.f, 0.f};
    // Text for the system clipboard (Copy CSS, Copy SVG), handed over at the end of the
    // frame; a newer text replaces one not yet handed over.
    std::optional<std::string> clipboard_text;
    // The free transform, the warp and Liquify running on the active document, and the
    // Liquify mode a new session starts in (tools/free_transform_session.cpp,
    // tools/warp_session.cpp, tools/liquify_session.cpp).
    std::optional<FreeTransformSession> free_transform;
    std::optional<WarpSession> warp_session;
    std::optional<LiquifyToolState> liquify;
    uint32_t last_liquify_mode = 0;
    // The crop tool's box, drag and options (tools/crop_tool.cpp) and the perspective
    // crop's quadrilateral (tools/perspective_crop_tool.cpp).
    CropState crop;
    PerspectiveCropState perspective_crop;
    // The contextual task bar over the canvas (panels/contextual_task_bar.cpp).
    TaskBarState task_bar;

    static App from_settings(const StartupConfig& config, bool windowless);
    static App make(Settings settings, bool windowless);

    void set_active_tool(const std::string& id);
    // Rebuilds `menus` and `shortcut_lookup` from the catalogue and the user's shortcuts.
    void rebuild_app_menu();
    // The keyboard phase of the frame.
    void handle_keys();
    void handle_single_key(const std::string& name, bool shift);
    // Arrow-key nudge of the active tool's object (1 px, 10 with Shift); true when the
    // key was used.
    bool nudge(int dx, int dy, bool shift, bool duplicate);
    void queue_message(std::string text) { messages.alerts.push_back(std::move(text)); }
    // Asks for a frame once `seconds` have passed, whether input comes or not.
    void want_frame_after(double seconds) {
        if (!run.frame_after || seconds < *run.frame_after) run.frame_after = seconds;
    }
    bool modal_open() const;

    // Frame body and its phases.
    void run_frame(platform::ShellHost* gui);
    void poll_file_jobs(platform::ShellHost* gui);
    // Hands the first waiting file request to the file worker unless a job is under way.
    void start_next_file_job();
    void drain_pending_commands(platform::ShellHost* gui);
    void play_actions(platform::ShellHost* gui);
    // A played step whose dialog box is on: its dialog opens preset with the step's values
    // (false when the operation has no dialog; the caller then applies it).
    bool open_step_dialog(const std::string& id, const ParamMap& params);
    // Keeps the session-end guard in step with unsaved work and takes a pending
    // session-end question.
    void update_quit_guard(platform::ShellHost* gui);

    // Commands.
    void run_command(platform::ShellHost* gui, const std::string& id);
    void dispatch_command(platform::ShellHost* gui, const std::string& id);
    void run_core_command(const std::string& id);
    void run_operation(const std::string& op_id, const ParamMap& params);
    // Opens the operation dialog of `spec` on the active document, starting from `params`,
    // else the values last confirmed for the id, else the defaults; an operation with
    // nothing to set runs at once instead (dialogs/operation_dialog.cpp).
    void prepare_filter_dialog(const OpSpec& spec, const std::optional<ParamMap>& params);
    void record_action_step(const std::string& id, const std::optional<ParamMap>& params);
    void save_settings_unless_frozen();
    // The brush dynamics, spacing and smoothing into the settings, then saved.
    void store_brush_settings();

    // Files and documents.
    void queue_open_requests(const std::vector<std::string>& paths);
    void open_file();
    void save_document(size_t index, bool save_as);
    // Save of a view opened by Edit Contents: the contents go back into their smart
    // object as one step "Edit Contents" and no file is written; with the smart object's
    // document closed, an alert says so (handlers/smart_object_commands.cpp).
    void write_back_smart_object_contents(DocView& view);
    // Save a Copy ("file.save_copy") and Export As ("file.export.as"): a flat copy of the
    // active document in one of `formats` (extensions, the first proposed).
    void save_copy(const std::vector<std::string>& formats);
    // Quick Export as PNG and Export As of the Layer menu ("layer.quick_export_png",
    // "layer.export_as"): the active layer alone, proposed as its name and the first format.
    void export_layers(const std::vector<std::string>& formats);
    // The last step of every save: a JPEG or TIFF path opens its options dialog first,
    // any other path queues the save with the writer's default options.
    void begin_save_with_options(size_t index, SaveKind kind, uint64_t layer, std::string path);
    // Queues the save of the view's document (nothing when the view is closed).
    void queue_save_job(uint64_t view, SaveKind kind, uint64_t layer, std::string path, ExportOptions options);
    // A save of the view at the head of the close queue has ended: the view closes (or
    // the quit goes on) when the save left it unchanged; else it stays open and a quit
    // ends (shell/file_results.cpp).
    void close_after_save(platform::ShellHost* gui, uint64_t view_id);
    void revert_document();
    // The file dialog's answer: an open request, or a save of the view it was opened
    // for when that view still exists.
    void confirm_file_dialog(const FileDialogState& dialog, const std::string& path);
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
    // Runs the looked-up entry, or the document's own command when none serves the id.
    void dispatch_entry(platform::ShellHost* gui, const std::string& id, const CommandEntry* entry);
    void handle_file_result(FileJobInFlight job, std::optional<FileJobResult> result, platform::ShellHost* gui);
};

// Whether a command id can run now (menus, shortcuts, buttons, the dispatcher).
bool is_command_enabled(const App& app, const std::string& id, bool listed_available);

// Ids that recording never records; playback refuses them as well.
bool is_unrecorded_command(const std::string& id);

}  // namespace orvane
