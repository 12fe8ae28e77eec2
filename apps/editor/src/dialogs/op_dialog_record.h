#pragma once
// The state of one operation dialog: the operation's parameters, the values being
// edited, what the special pages (curves, Select and Mask, Lens Correction, Color Range)
// keep between frames and the few flags the driver reads; and the rule that tells
// whether an operation needs its dialog at all.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/file_type_filters.h"
#include "base/json/json_value.h"
#include "dialogs/preview_pane.h"
#include "model/param_map.h"
#include "model/param_spec.h"
#include "model/vec_path.h"
#include "selection/select_and_mask.h"

namespace orvane {

// Select and Mask's brush strokes and output choices.
struct RefineState {
    std::vector<RefineStrokePoint> strokes;  // document pixels
    uint64_t output = 0;  // 0 Selection, 1 Layer Mask, 2 New Layer, 3 New Layer with Layer Mask
    std::optional<Point2f> last_point;  // the stroke in progress
    float brush_size = 30.f;
    float decontaminate_amount = 100.f;  // percent
    bool brush_active = false;
    bool decontaminate = false;
};

// Lens Correction's profile page.
struct LensPage {
    std::string maker;   // the Camera Make filter; empty: all makers
    std::string search;  // the words typed in "Lens Model"
    bool scrolled = false;  // the profile list was scrolled to the chosen lens once
    uint8_t tab = 0;        // 0 Auto Correction, 1 Custom
};

// A file the page's buttons asked for, answered by the driver: from the scripted
// answer, else through the file dialog over the operation dialog.
struct OpFileRequest {
    enum class Purpose : uint8_t { LoadPreset, SavePreset, LoadChoice };
    Purpose purpose = Purpose::LoadPreset;
    std::string key;            // the choice a loaded file is offered by ("look", "map")
    std::string proposed_name;  // a save's name
    std::vector<FileTypeFilter> filters;  // the file types the dialog offers
    bool save() const { return purpose == Purpose::SavePreset; }
};

struct OpDialog {
    std::string op_id;
    std::string title;             // the operation's title in the interface language
    std::vector<ParamSpec> specs;  // in the operation's order
    ParamMap values;               // one entry per parameter key
    std::vector<std::string> hidden_keys;  // keys that get no control
    std::vector<std::string> shown_keys;   // when not empty, only these keys get controls
    uint32_t curve_channel = 0;            // Curves: 0 RGB, 1 Red, 2 Green, 3 Blue
    std::array<float, 3> foreground{0.f, 0.f, 0.f};  // the document's, when the dialog opened
    bool preview_available = false;  // the operation works on pixels: it can be shown live
    bool preview = true;             // the "Preview" check box
    bool changed = true;             // values changed since the last preview: the first frame previews
    uint32_t sample_tool = 0;        // Color Range: 0 Eyedropper, 1 Add to Sample, 2 Subtract from Sample
    // The built-in preset last picked and the values it gave (the row shows its name
    // while the values are unchanged).
    std::optional<std::pair<size_t, ParamMap>> preset;
    std::optional<RefineState> refine;   // Select and Mask only
    std::optional<LensPage> lens_page;   // Lens Correction only
    // A filter's preview pane; shared, so that a page record copies (the pages of the
    // Layer Style dialog and the gallery have none).
    std::shared_ptr<PreviewPane> preview_pane;
    // An error of this frame's controls (a preset file that could not be written), for
    // the driver to queue as a message box.
    std::optional<std::string> message;
    // A file a button of this frame asked for.
    std::optional<OpFileRequest> file_request;
    // The document the dialog previews and commits into (its view id; 0 none).
    uint64_t view_id = 0;

    // The dialog edits this smart filter of the target smart object (opened from the
    // Layers panel) instead of adding one.
    std::optional<uint64_t> smart_filter_index;
};

inline constexpr float kPreviewPaneSide = 206.f;

// The dialog of `spec` starting from `initial`: with an empty map every parameter takes
// its default, else each takes `initial`'s value when it has one, else its default;
// keys of `initial` that are not parameters are dropped. Select and Mask gets its
// refine record, Lens Correction its page.
OpDialog collect_dialog_param_values(const OpSpec& spec, const ParamMap& initial);

// Shear and the two Curves ids always open; any other operation only when at least one
// parameter has a label (an unlabelled parameter has no control).
bool op_dialog_needed(const OpDialog& dialog);

// Whether the dialog's values are shown live on the canvas: pixel operations, and Fade,
// whose blend over the pixels of before is shown although it draws no "Preview" box.
bool dialog_previews_live(const OpDialog& dialog);

// A value for the snapshot: the float's shortest text, null when not finite.
JsonValue dialog_float_json(float v);

// Every spec's key with its default.
ParamMap op_dialog_defaults(const OpDialog& dialog);
// Reset: every spec's key back to its default (other keys, such as a lens profile's,
// stay) and the values marked changed.
void reset_op_dialog(OpDialog& dialog);

// Color Range: a colour picked at document pixel (x, y). Shift adds it, Alt (without
// Shift) subtracts it, otherwise the sample tool decides; replacing makes it sample 0 and
// the dialog's sample colour. Writes "s<n>_r" … "s<n>_add" and "samples" = n + 1.
void add_color_range_sample(OpDialog& dialog, std::array<float, 3> rgb, float x, float y, bool shift, bool alt);

}  // namespace orvane
