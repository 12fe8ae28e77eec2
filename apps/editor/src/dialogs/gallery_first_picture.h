#pragma once
// The Filter Gallery's first picture of a stack: the stack run on the document reduced to
// the canvas's level (canvas/reduced_preview.h), made on the update's own thread before the
// full-resolution pixels, shown on the canvas and in the preview pane until the exact
// preview replaces it. A document whose layers do not blend pixel by pixel (a layer style,
// an adjustment layer, clipping: a painter's stack) is composited there from the canvas's
// reduced layers instead, the styles scaled to the level (canvas/reduced_layers_preview.h).
// A photo's exact stack takes seconds; on the reduced pixels it takes a sixteenth of that
// and more. The gallery's filters are no pointwise operations and their lengths stay as
// set: the picture shows the stack's look at the shown scale, a stand-in that nothing is
// committed or exported from.
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "base/rect.h"
#include "base/result.h"
#include "canvas/preview_texels.h"
#include "canvas/reduced_layers_preview.h"
#include "canvas/reduced_preview.h"
#include "model/edit_session.h"
#include "model/param_map.h"

namespace orvane {

// The pane's part of a first picture: opaque RGBA8 rows over the checkerboard, at most the
// size the pane shows `rect` (a document rectangle) at.
struct GalleryFirstPane {
    Rect rect;
    int32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

class GalleryFirstPicture {
public:
    GalleryFirstPicture();

    // The work making the first picture of `params` on the running preview's layer at
    // `level`, for the update's thread, its pane part (of `pane_rect`, shown at
    // `pane_zoom`) kept for pane(); empty where none can be made (level 0, no preview under
    // way, a document neither reduced_preview.h nor reduced_layers_preview.h stands for: a
    // smart object, a vector mask, a selection). The document reduced to the level is made
    // by the first such work and kept for the next ones while this object lives. Ends as
    // CoreError::stopped() once the stop flag is raised meanwhile.
    // `canvas`: the view's reduced layers, whose kept reductions a styled document's first
    // work starts from when there are any.
    std::function<Result<std::shared_ptr<PreviewTexels>>()> work(const EditSession& session, const ParamMap& params,
                                                                 uint8_t level, const Rect& pane_rect,
                                                                 float pane_zoom, ReducedLayers* canvas = nullptr);
    // The pane's part of the latest work's picture once that is made; null before.
    std::shared_ptr<const GalleryFirstPane> pane() const;

private:
    struct Kept {
        std::mutex mutex;
        std::optional<ReducedPreviewDocument> reduced;
        std::optional<uint8_t> unreduced_level;  // the level it could not be made at
    };
    struct PaneSlot {
        std::mutex mutex;
        std::shared_ptr<const GalleryFirstPane> pane;
    };
    using Work = std::function<Result<std::shared_ptr<PreviewTexels>>()>;
    // `made` with its picture's pane part put in `slot`.
    static Work filling_pane(Work made, std::shared_ptr<PaneSlot> slot, const Rect& pane_rect, float pane_zoom);

    std::shared_ptr<Kept> kept_;
    // The styled document's layers, reduced once while open. A stack's first picture takes
    // far longer than a frame and its look is what the person judges: it stays at the
    // canvas's level, never made coarser.
    ReducedLayersPreview layers_{std::numeric_limits<double>::infinity()};
    std::shared_ptr<PaneSlot> pane_;  // the latest work's
};

}  // namespace orvane
