/*
 * Turns a filter stack's settings into a callable that renders it at a reduced level, with a
 * separate part for the preview pane. work() reads the session when called and captures what the
 * callable needs, choosing the reduced document where it applies and the reduced layers otherwise.
 * filling_pane() wraps either callable: it takes the pane composite off the result, flattens and
 * shrinks it, and stores it in the slot captured for that work. pane() reads the newest work's
 * slot, so the slot's mutex is what the two threads share.
 */
#include "dialogs/gallery_first_picture.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/cancel_flag.h"
#include "commands/dialog_preview.h"
#include "dialogs/gallery_pane_render.h"
#include "dialogs/preview_pane.h"
#include "layers/apply_op_to_layer_copy.h"

namespace orvane {

namespace {

constexpr const char* kGalleryOp = "filter.gallery";

// The pane's part of the picture: its composite over the checkerboard, averaged down to
// the size the pane shows the rectangle at when made larger.
GalleryFirstPane first_pane(const DenseBuffer& composite, const Rect& rect, float zoom) {
    GalleryFirstPane pane;
    pane.rect = rect;
    pane.width = composite.rect.width;
    pane.height = composite.rect.height;
    pane.rgba = pane_pixels_over_checker(composite);
    // A zoom of zero or less counts as 1. The shown size is capped at the composite's own, so
    // pixels are averaged down but not enlarged: a rectangle 4000 wide at zoom 0.25 needs 1000
    // pixels, and a composite 2000 wide is halved.
    const float z = zoom > 0.f ? zoom : 1.f;
    const int32_t shown_w = std::clamp(int32_t(std::ceil(z * float(rect.width))), 1, std::max(pane.width, 1));
    const int32_t shown_h = std::clamp(int32_t(std::ceil(z * float(rect.height))), 1, std::max(pane.height, 1));
    if (shown_w < pane.width || shown_h < pane.height) {
        pane.rgba = pane_box_reduce(pane.rgba, pane.width, pane.height, shown_w, shown_h);
        pane.width = shown_w;
        pane.height = shown_h;
    }
    return pane;
}

}  // namespace

GalleryFirstPicture::GalleryFirstPicture() : kept_(std::make_shared<Kept>()), pane_(std::make_shared<PaneSlot>()) {}

std::function<Result<std::shared_ptr<PreviewTexels>>()> GalleryFirstPicture::work(const EditSession& session,
                                                                                  const ParamMap& params,
                                                                                  uint8_t level,
                                                                                  const Rect& pane_rect,
                                                                                  float pane_zoom,
                                                                                  ReducedLayers* canvas) {
    const DialogPreview* preview = session.find_tool_state<DialogPreview>();
    // The result here is an empty function, not one that fails; calling an empty std::function
    // throws, so the caller has to test it first.
    if (level == 0 || !preview || preview->showing_saved || preview->op != kGalleryOp) return {};
    LayerOpInputs inputs = layer_op_inputs(session, kGalleryOp, params);
    if (!ReducedPreviewDocument::applies(session.document, inputs)) {
        // A style, an adjustment layer or clipping: the stack's layer composited with the
        // others at the level, each drawn as the document draws it there.
        if (!ReducedLayersPreview::stands_for(session.document, inputs, level)) return {};
        std::optional<Document> copy =
            ReducedLayersPreview::copy_from_original(session.document, preview->layer, preview->saved_tiles);
        if (!copy) return {};
        if (canvas) layers_.keep_canvas_reductions(*canvas, *copy, level);
        // Each work fills a pane slot of its own: an older one ending late never stands for it.
        pane_ = std::make_shared<PaneSlot>();
        return filling_pane(layers_.work(std::move(*copy), preview->layer, std::move(inputs), kGalleryOp, params,
                                         level, std::nullopt, pane_rect),
                            pane_, pane_rect, pane_zoom);
    }
    // From here pane() gives null until this work has filled the new slot. An earlier work still
    // running holds its own slot through its capture.
    pane_ = std::make_shared<PaneSlot>();
    // The copy shares the tiles; the layer's pixels of before are those the stack starts from.
    Work made = [kept = kept_, doc = session.document.clone(), layer = preview->layer, original = preview->saved_tiles,
                 inputs = std::move(inputs), params, level, pane_rect]() -> Result<std::shared_ptr<PreviewTexels>> {
        // The lock covers both making the reduction and rendering from it, so works sharing kept
        // run one after another. Capturing kept by shared pointer lets a work outlive this object.
        const std::lock_guard lock(kept->mutex);
        if (!kept->reduced || kept->reduced->level() != level || kept->reduced->layer() != layer) {
            // A level that failed is remembered, so later works at that level fail at once instead
            // of trying the reduction again.
            if (kept->unreduced_level == level) return CoreError::message("the document does not reduce to the level");
            kept->reduced = ReducedPreviewDocument::make(doc, layer, original, inputs, level);
            kept->unreduced_level = kept->reduced ? std::nullopt : std::optional<uint8_t>(level);
            if (!kept->reduced) return CoreError::message("the document does not reduce to the level");
        }
        // A stop raised during the reduction ends the work before the costly stack is run; the
        // reduction stays in kept for the next work.
        if (stop_raised()) return CoreError::stopped();
        return kept->reduced->picture(kGalleryOp, params, std::nullopt, pane_rect);
    };
    return filling_pane(std::move(made), pane_, pane_rect, pane_zoom);
}

GalleryFirstPicture::Work GalleryFirstPicture::filling_pane(Work made, std::shared_ptr<PaneSlot> slot,
                                                            const Rect& pane_rect, float pane_zoom) {
    return [made = std::move(made), slot = std::move(slot), pane_rect,
            pane_zoom]() -> Result<std::shared_ptr<PreviewTexels>> {
        Result<std::shared_ptr<PreviewTexels>> picture = made();
        if (!picture.ok()) return picture.error();
        std::shared_ptr<PreviewTexels> texels = std::move(picture).value();
        if (texels->pane) {
            auto pane = std::make_shared<const GalleryFirstPane>(first_pane(*texels->pane, pane_rect, pane_zoom));
            // The pane composite has served its purpose once converted; dropping it leaves the
            // returned texels with the canvas picture alone.
            texels->pane.reset();
            // The conversion is done before locking, so pane() waits for no more than a pointer
            // assignment.
            const std::lock_guard lock(slot->mutex);
            slot->pane = std::move(pane);
        }
        if (stop_raised()) return CoreError::stopped();
        return texels;
    };
}

std::shared_ptr<const GalleryFirstPane> GalleryFirstPicture::pane() const {
    const std::lock_guard lock(pane_->mutex);
    return pane_->pane;
}

}  // namespace orvane
