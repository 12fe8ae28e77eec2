#pragma once
// The Filter Gallery: a stack of gallery filters (effect layers, the bottom one applied
// first), each with its own parameter page and eye, shown live on the active layer and
// committed as the one operation "filter.gallery". The stack travels as that
// operation's parameter map: "n" layers, "e{i}" the filter's place in the core's list of
// gallery filters, "on{i}" its eye, "{i}.{key}" its values.
#include <cstdint>
#include <functional>
#include <memory>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/dialog.h"
#include "dialogs/background_preview.h"
#include "dialogs/gallery_first_picture.h"
#include "dialogs/gallery_pane_render.h"
#include "canvas/doc_view.h"
#include "dialogs/gallery_thumbnails.h"
#include "dialogs/op_dialog_record.h"
#include "dialogs/preview_pane.h"
#include "model/edit_session.h"
#include "model/param_map.h"

namespace orvane {

class CoreDocumentSession;

struct GalleryEffectLayer {
    OpDialog page;  // its values are the layer's parameters
    std::string filter_id;
    bool enabled = true;
};

// The size of the gallery's preview pane.
inline constexpr float kGalleryPaneWidth = 520.f;
inline constexpr float kGalleryPaneHeight = 500.f;

struct GalleryState {
    uint64_t view = 0;                        // the document, by view id
    PreviewPane preview_pane;                 // the document fitted in, at most 1:1
    std::vector<GalleryEffectLayer> layers;   // index 0 the bottom; never empty while open
    std::vector<std::string> expanded;        // open categories, by English label, in opening order
    ParamMap initial_params;                  // the stack as opened: Reset returns to it
    std::map<std::string, ParamMap> remembered;  // a filter's values from a layer switched away from it
    size_t selected = 0;
    double last_change = 0.0;  // seconds
    uint64_t preview_count = 0;
    bool dirty = true;  // changed since the last preview update
    // Opened from the Layers panel on this smart filter of the target smart object: OK
    // changes it instead of adding a filter.
    std::optional<uint64_t> smart_filter_index;
};

// The gallery's categories: (English label, id prefix), in list order.
const std::vector<std::pair<std::string_view, std::string_view>>& gallery_categories();
// The gallery filters of a category prefix, by their English titles.
std::vector<std::string> gallery_filters_in_category(std::string_view prefix);

// The stack opened on `session`'s active layer: from `initial` when it holds a known
// layer (the top one selected), else one layer of the first artistic filter; then
// switched to `filter` when that is a gallery filter. None when no page can be made.
std::optional<GalleryState> new_gallery_state(const EditSession& session, uint64_t view,
                                              const std::optional<ParamMap>& initial,
                                              const std::optional<std::string>& filter);
ParamMap gallery_dialog_params(const GalleryState& state);
// Replaces the layers with the known effects of `params`; false (nothing changed) when
// it holds none.
bool load_gallery_params(GalleryState& state, const EditSession& session, const ParamMap& params);
// Switches the selected layer to `filter` (a gallery filter other than its own), keeping
// the old filter's values to come back to.
void pick_gallery_filter(GalleryState& state, const EditSession& session, const std::string& filter, double now);
void expand_selected_category(GalleryState& state);
// A copy of the selected layer above it, selected; nothing at kMaxGalleryEffects layers,
// so that the stack shown is the stack applied.
void new_gallery_effect_layer(GalleryState& state, double now);
// The selected layer removed (never the last one).
void delete_gallery_effect_layer(GalleryState& state, double now);
// The "gallery." command actions: "pick.<filter id>", "new", "delete", "eye.<i>",
// "select.<i>"; anything else does nothing.
void apply_gallery_action(GalleryState& state, const EditSession& session, std::string_view action, double now);

class FilterGalleryDialog final : public Dialog {
public:
    explicit FilterGalleryDialog(GalleryState state) : state_(std::move(state)) {}

    const GalleryState& state() const { return state_; }
    GalleryState& state() { return state_; }
    const GalleryThumbnails& thumbnails() const { return thumbnails_; }

    std::string_view id() const override { return "filter.gallery"; }
    // The stack as parameters.
    JsonValue snapshot_values() const override;
    std::string title() const override;
    DialogAnswer draw(App& app) override;
    // Previews the stack once editing paused (at once in windowless runs), on the pool
    // beside the frames; windowless runs wait for it.
    void preview(App& app) override;
    // Commits the stack as one step and remembers it as the gallery's last stack.
    void commit(App& app) override;
    void cancel(App& app) override;
    // The stack's preview is being worked out on the pool.
    bool preview_in_progress() const { return background_.busy() || pane_render_.busy(); }
    // The canvas of `view` shows the first picture of the newest stack, not yet replaced
    // by the full-resolution preview.
    bool shows_first_picture(const DocView& view) const;

private:
    // Shows a finished update of the stack; asks for frames while one is being made.
    void take_background_preview(App& app);
    // The work making the stack's first picture before its full-resolution pixels, on the
    // update's thread (dialogs/gallery_first_picture.h); empty where none can be made and in
    // windowless runs, which wait for the exact picture.
    std::function<Result<std::shared_ptr<PreviewTexels>>()> first_picture_work(App& app, DocView& view,
                                                                              CoreDocumentSession& core,
                                                                              const ParamMap& params);
    // That first picture on the canvas and in the pane once made, each whole.
    void show_first_picture(App& app, std::shared_ptr<PreviewTexels> texels);
    // The canvas draws the document again where it showed the first picture.
    void drop_first_picture(DocView& view);
    void end_preview(App& app);
    // OK on a smart filter opened for editing: that filter takes the stack, one step.
    void commit_smart_filter_edit(App& app, DocView& view, const ParamMap& params);
    void draw_categories(const std::string& current, std::optional<std::string>& picked);
    // The status line this dialog set while its work ran is cleared (unless replaced).
    void clear_busy_status(App& app);

    GalleryState state_;
    GalleryThumbnails thumbnails_;
    // The whole layer's preview takes seconds on a photo: it runs beside the frames.
    BackgroundPreview background_;
    GalleryPaneRender pane_render_;
    GalleryFirstPicture first_work_;  // the document reduced once while open
    std::weak_ptr<const PreviewTexels> first_picture_;  // the last one shown
    std::string busy_status_;  // the status line while the preview is under way
};

// The snapshot's "gallery": null without an open gallery, else {"layers": [[name, on] …],
// "current": the selected index, "thumbs": the filter thumbnails made so far}.
JsonValue gallery_snapshot(const App& app);

// Opens the gallery on the active document (the dispatcher's "filter.gallery" and the
// gallery filters' ids): its preview begins, else the error is queued and nothing opens.
void open_filter_gallery(App& app, const std::optional<std::string>& filter, const std::optional<ParamMap>& initial);

}  // namespace orvane
