#pragma once
// The operation dialog of a filter, adjustment or dialog command: a plain titled window
// with one control per labelled parameter, "Preview", OK and Cancel. While it is open
// the active layer shows the operation live, worked out on the pool beside the frames
// where it can be (windowless runs wait for it, so their pictures show the values); Cancel (or Escape) puts the layer back as
// it was, OK commits the values as one undo step and remembers them for the next
// opening of the same dialog.
#include "app/dialog.h"
#include "dialogs/background_preview.h"
#include "dialogs/op_dialog_record.h"

namespace orvane {

// One control per labelled parameter of `dialog`, editing its values; true when one
// changed in this frame. With `focus_first_number` (the frame the dialog opens) the first
// number field takes the keys, its text selected, so typing replaces the value and Tab
// walks on. The Filter Gallery's parameter page draws the same way.
bool draw_operation_params(OpDialog& dialog, bool focus_first_number = false);
// One control for the parameter (a combo for a choice, else a slider with its unit);
// true when the person changed its value. Shared by the dialogs that show parameters.
bool draw_param_control(const ParamSpec& spec, float& value);

class OperationDialog final : public Dialog {
public:
    explicit OperationDialog(OpDialog state) : state_(std::move(state)) {}

    const OpDialog& state() const { return state_; }

    // The snapshot names the dialog by its operation id.
    std::string_view id() const override { return state_.op_id; }
    // The values being edited, one float per parameter (null when not finite).
    JsonValue snapshot_values() const override;
    std::string title() const override;
    // OK or Enter commits.
    DialogAnswer draw(App& app) override;
    // Shows the values on the active layer when they changed since the last frame.
    void preview(App& app) override;
    // A preview update is being worked out on the pool or waits to be.
    bool preview_in_progress() const { return background_.busy(); }
    void commit(App& app) override;
    // Puts the layer back and stops a running action playback.
    void cancel(App& app) override;
    // Puts the layer back without an answer: the dialog is being replaced by another.
    void drop(App& app) { end_preview(app); }
    // From now on the dialog previews and commits as an edit of that smart filter.
    void edit_smart_filter(uint64_t index) { state_.smart_filter_index = index; }

private:
    void end_preview(App& app);
    // Shows a finished background update; asks for frames while one is being made.
    void take_background_preview(App& app);
    // OK of a smart filter's dialog: the filter replaced (or its blending set) as one step.
    void commit_smart_filter_edit(App& app);

    OpDialog state_;
    bool preview_running_ = false;
    BackgroundPreview background_;
};

}  // namespace orvane
