#pragma once
// The settings record kept in "settings.json": its 37 keys in file order, its
// defaults, the folder it lives in, reading, writing and the recent-files list.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json/json_value.h"
#include "model/action.h"
#include "model/vec_path.h"
#include "settings/saved_records.h"

namespace orvane {

struct ViewPrefs {
    bool show_guides = true;
    bool lock_guides = false;
    bool lock_slices = false;
    bool snap = true;
    bool snap_guides = true;
    bool snap_bounds = true;
    bool snap_grid = false;
    bool snap_layers = true;
    bool new_guide_vertical = false;
    bool smart_guides = true;
    bool artboard_names = true;
    friend bool operator==(const ViewPrefs&, const ViewPrefs&) = default;
};

struct QuickExport {
    uint64_t format = 0;  // 0 PNG, 1 JPG, 2 (and above) GIF
    bool transparency = true;
    uint8_t quality = 90;
    uint64_t location = 0;  // 1: an assets folder beside the document; else ask
    friend bool operator==(const QuickExport&, const QuickExport&) = default;
};

struct Settings {
    std::string lang = "vi";
    std::vector<std::string> recent;
    std::map<std::string, uint64_t> recent_times;
    uint8_t jpeg_quality = 10;
    int32_t jpeg_format = 1;
    uint8_t tiff_compression = 0;
    std::vector<std::string> recent_swatches;
    std::vector<std::string> custom_swatches;
    std::vector<std::pair<std::string, std::vector<std::string>>> swatch_libraries;
    std::vector<std::string> swatch_collapsed{"RGB", "CMYK", "Grayscale", "Pastel", "Light", "Pure", "Dark"};
    std::vector<std::pair<std::string, std::string>> imported_styles;
    bool tools_two_columns = false;
    std::map<std::string, std::string> shortcuts;
    std::vector<std::string> hidden_tool_groups;
    std::vector<TextStyle> character_styles;
    std::vector<TextStyle> paragraph_styles;
    bool layer_style_show_all = true;
    std::optional<std::map<std::string, float>> gallery_last;
    std::map<std::string, std::vector<Note>> notes;  // document path → its notes, never empty
    std::vector<ToolPreset> tool_presets;
    std::vector<BrushPreset> brush_presets;
    std::vector<BrushPreset> recent_brushes;  // newest first, at most 8, no two equal
    bool brush_picker_hide_recent = false;
    std::map<std::string, std::string> doc_notes;
    std::optional<float> properties_height;
    // Any JSON value, read as BrushDynamics when the App is built, so that a stored record
    // that does not read costs only the dynamics.
    std::optional<JsonValue> brush_dynamics;
    std::optional<float> brush_spacing;
    std::optional<float> brush_smoothing;
    std::vector<std::pair<std::string, WorkspaceSnap>> custom_workspaces;  // in the order first saved
    std::optional<bool> task_bar;
    std::optional<std::array<float, 2>> task_bar_pin;
    std::vector<Action> actions;
    QuickExport quick_export;
    bool check_updates = true;
    std::vector<VecPath> custom_shapes;  // outlines in the unit square
    ViewPrefs view;
    uint8_t font_preview = 2;

    // Not saved. While set, save_settings writes nothing (automated runs that were
    // not given a settings folder of their own).
    bool test_run = false;
    // Not saved. The file that was read could not be used; the first save keeps it
    // aside as "settings.json.rejected" before replacing it.
    bool rejected_on_load = false;
    // Not saved. "settings.json" is a folder: the defaults are used and no save can
    // replace it.
    bool folder_in_place = false;

    // The saved keys compare equal.
    bool same_saved_values(const Settings& other) const;
};

// The 37 keys in file order.
const std::array<const char*, 37>& settings_keys();

Settings default_settings();

// Parses and reads the whole file text (an object, or an array of values in key order;
// settings_records.h declares the fields); none when any value breaks the reading rules.
std::optional<Settings> parse_settings_text(std::string_view text);
// The file text (pretty JSON, no line break at the end).
std::string settings_file_text(const Settings& settings);

// ORVANE_SETTINGS_DIR (even empty: the current folder), else APPDATA/Orvane, else
// HOME/.config/orvane; none when none of them is set.
std::optional<std::filesystem::path> settings_dir();
std::optional<std::filesystem::path> settings_file_path();

// Never fails: a missing folder or file, or a rejected file, gives the defaults (a
// rejected file also sets rejected_on_load, a folder in its place folder_in_place). A
// leading UTF-8 byte-order mark (as some editors write) is skipped.
Settings load_settings();
// Writes the whole record through a temporary file and a rename; nothing while
// test_run is set. Numbers that are not finite take their field's default first (an
// action parameter that is not finite is dropped), so that the file always reads back.
// Not const: the first save after a rejected load moves the old file aside and clears
// the flag. A failure is noted in the run log and returned as the reason (in English).
std::optional<std::string> save_settings(Settings& settings);
// The same text, written beside the frames (settings_writer.h): the frame only makes it.
// Returns at once; a failure to write comes later, from settings_writer().take_failure().
std::optional<std::string> save_settings_beside_frames(Settings& settings);
// The sentence the status line shows once at start when the file could not be used;
// none when it was read or there was none. Outside automated runs a rejected file is
// kept aside here, so the sentence can name it.
std::optional<std::string> settings_reset_notice(Settings& settings);

// The key of a path in recent_times: lossy UTF-8, then full Unicode lower case.
std::string recent_time_key(const std::string& path);
// Puts the path at the head of the list (an entry with the same key removed first, at
// most 20 kept), prunes recent_times, dates it now and saves. A path that is not valid
// UTF-8 is not listed (it could not be saved or shown faithfully).
void push_recent_file(Settings& settings, const std::string& path);
// The --recent switches of one run: the k-th of n paths at the head, n − k days old.
void seed_recent_files(Settings& settings, const std::vector<std::string>& paths, uint64_t now);

}  // namespace orvane
