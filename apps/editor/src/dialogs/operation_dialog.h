#pragma once
// The operation dialog of a filter, adjustment or dialog command: the parameter page,
// presets, OK, Cancel, Reset and "Preview", and for a filter a preview pane. While it is
// open its document (held by view id) shows the operation live, worked out on the pool
// beside the frames where it can be (windowless runs wait for it, so their pictures show
// the values); Cancel (or Escape) puts the layer back as it was, OK commits the values as
// one undo step and remembers them for the next opening of the same dialog. When its
// document closes the dialog ends without previewing or committing into another.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "app/dialog.h"
#include "canvas/doc_view.h"
#include "canvas/reduced_layers_preview.h"
#include "canvas/reduced_preview.h"
#include "commands/command_outcome.h"
#include "dialogs/background_preview.h"
#include "dialogs/op_dialog_record.h"
#include "dialogs/operation_page.h"
#include "dialogs/preview_pane.h"

namespace orvane {

class CoreDocumentSession;

// Every display texture of the view is drawn from the document as it is: nothing waits
// to be drawn, at the level its zoom asks for. A job's picture or a first picture's still
// to come counts as waiting: textures held meanwhile would have the frames draw what the
// job was to draw from the original, beside the preview's picture. So does a part still to
// be drawn beside the frames (a finished stroke's).
bool canvas_drawn(const DocView& view);

// One control for the parameter (a combo for a choice, else a slider with its unit);
// true when the person changed its value. Shared by the dialogs that show parameters.
bool draw_param_control(const ParamSpec& spec, float& value);

class OperationDialog final : public Dialog {
public:
    explicit OperationDialog(OpDialog state) : state_(std::move(state)) {}

    const OpDialog& state() const { return state_; }
    OpDialog& state() { return state_; }

    // The snapshot names the dialog by its operation id.
    std::string_view id() const override { return state_.op_id; }
    // The values being edited, one float per parameter (null when not finite); Select and
    // Mask adds "refine_output" and "refine_strokes" (the dabs painted).
    JsonValue snapshot_values() const override;
    std::string title() const override;
    // OK or Enter commits.
    DialogAnswer draw(App& app) override;
    // Shows the values on the active layer when they changed since the last frame.
    void preview(App& app) override;
    // A filter's preview pane: its next picture when one is due (the frame's step before
    // the window is drawn).
    void render_pane(App& app);
    // A preview update is being worked out on the pool or waits to be.
    bool preview_in_progress() const { return background_.busy(); }
    const ReducedLayersPreview& reduced_layers_preview() const { return layers_preview_; }
    // The canvas of `view` still shows the first picture of the newest values, not yet
    // replaced by the full-resolution preview.
    bool shows_first_picture(const DocView& view) const;
    void commit(App& app) override;
    // Puts the layer back and stops a running action playback.
    void cancel(App& app) override;
    // Puts the layer back without an answer: the dialog is being replaced by another.
    void drop(App& app) { end_preview_unwaited(app); }
    // From now on the dialog previews and commits as an edit of that smart filter.
    void edit_smart_filter(uint64_t index) { state_.smart_filter_index = index; }

private:
    // The document the dialog belongs to; null once it is closed.
    DocView* target_view(App& app) const;
    // The preview pane's picture when one is due, flattened on a thread of its own beside
    // the frames (a rectangle of a styled stack under an adjustment layer takes a tenth of a
    // second and more), one at a time: the next one due is started once it is in. Windowless
    // runs flatten it in the frame.
    void render_pane_beside_frames(App& app, EditSession& session, uint64_t change_counter);
    // Select and Mask's brush: dabs while the button is held over the canvas.
    void paint_refine_strokes(App& app, DocView& view);
    void sample_color_range(App& app, DocView& view);
    // The file a button asked for: the scripted answer, else the file dialog over this one.
    void ask_for_file(App& app);
    // The values, with Select and Mask's dabs.
    ParamMap operation_params() const;
    void report_outcome(App& app, DocView& view, const CommandOutcome& out);
    // The refinement, then the destination's steps, merged into one "Select and Mask".
    void commit_select_and_mask(App& app, DocView& view);
    void end_preview(App& app);
    // Cancel's and a replaced dialog's end: the layer gets its pixels of before at once,
    // while the update in flight ends stopped on its own thread and the shown preview's
    // pixels (a whole layer's on a photo) are freed on one; the process's keeper joins
    // both, and the last of them gives the freed memory back when no dialog is left.
    void end_preview_unwaited(App& app);
    // The shown preview's pixels go off the frame.
    void let_preview_go(App& app);
    // An update made band by band into the canvas's texels where the operation, the
    // document and the view allow it (canvas/preview_texels.h); false when they do not.
    bool submit_streamed_preview(App& app, DocView& view, CoreDocumentSession& core, const ParamMap& params);
    void show_streamed_preview(DocView& view, CoreDocumentSession& core, std::shared_ptr<PreviewTexels> texels);
    // The part of the document the canvas shows; none when no canvas was drawn.
    static std::optional<Rect> shown_area(const App& app, const DocView& view);
    // The first picture of the new values where the operation runs on reduced pixels
    // (op_previews_at_level) and every layer blends pixel by pixel: the work making it on
    // the update's own thread from the layers reduced to the canvas's level, over the cells
    // shown (canvas/reduced_preview.h), before the full-resolution pixels; empty when none
    // can be made. Windowless runs wait for the full update and show none.
    std::function<Result<std::shared_ptr<PreviewTexels>>()> reduced_first_picture(App& app, DocView& view,
                                                                                  CoreDocumentSession& core,
                                                                                  const ParamMap& params);
    // Where no such picture can be made (a layer style, an adjustment layer:
    // canvas/reduced_layers_preview.h), the same from the canvas's reduced layers; empty
    // when none can be made (and in windowless runs).
    std::function<Result<std::shared_ptr<PreviewTexels>>()> layers_first_picture(App& app, DocView& view,
                                                                                CoreDocumentSession& core,
                                                                                const ParamMap& params);
    // That first picture on the canvas once made, whole.
    void show_first_picture(App& app, std::shared_ptr<PreviewTexels> texels);
    // Shows a finished background update; asks for frames while one is being made.
    void take_background_preview(App& app);
    // While an update is being made, the finished preview's pixels go once the canvas has
    // drawn them: the canvas keeps showing it, and the layer holds only the original.
    void let_shown_preview_go(App& app);
    // OK of a smart filter's dialog: the filter replaced (or its blending set) as one step.
    void commit_smart_filter_edit(App& app);

    OpDialog state_;
    bool preview_running_ = false;
    BackgroundPreview background_;
    // The document reduced to the canvas's level, made once per level while open, by the
    // updates' threads one at a time.
    struct KeptReduced {
        std::mutex mutex;
        std::optional<ReducedPreviewDocument> document;
    };
    std::shared_ptr<KeptReduced> reduced_ = std::make_shared<KeptReduced>();
    ReducedLayersPreview layers_preview_;  // its layers reduced once while open
    std::weak_ptr<const PreviewTexels> first_picture_;  // the last one shown
    struct PaneWork {
        PaneRender render;
        std::atomic<bool> done{false};
    };
    std::shared_ptr<PaneWork> pane_work_;  // the pane's picture being flattened
};

}  // namespace orvane
