/*
 * Swaps a moved layer for a texture during a drag and puts the layer back afterwards. Starting
 * runs through a chain of checks that leave the document as it is when one fails, then renders the
 * layer, uploads it, hides the layer and stores the preview in the app's single slot. Ending
 * empties that slot and shows the layer again, so a start must be paired with an end before code
 * relies on the layer's visibility.
 */
#include "tools/move_preview_life.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "canvas/move_preview.h"
#include "canvas/preview_side.h"
#include "image/layer_transform.h"
#include "layers/move_targets.h"
#include "platform/system.h"
#include "tools/tool_session.h"

namespace orvane {

namespace {

// Whether the one moved layer can stand in as a texture: shown as it is in the composite
// (top-most shown root layer, plain Normal pixels without mask, style or clipping; a
// smart object's rendered pixels count as pixels).
bool layer_can_be_previewed(const Document& doc, LayerId id) {
    const std::optional<LayerPlace> place = doc.locate_layer(id);
    if (!place || place->parent) return false;
    // Later entries lie above earlier ones, so one visible root entry after this layer rules the
    // preview out; the texture could not appear beneath it.
    for (size_t i = place->index + 1; i < doc.layers.size(); ++i)
        if (doc.layers[i].props.visible) return false;
    const Layer* l = doc.find_layer(id);
    return l && l->props.visible && l->props.blend_mode == BlendMode::Normal && !l->props.clipped && !l->mask &&
           !l->style && l->tiles();
}

}  // namespace

void start_move_preview(App& app, size_t view_index) {
    end_move_preview(app);
    if (platform::env_var("ORVANE_NO_MOVE_PREVIEW")) return;
    if (view_index >= app.docs.documents.size() || !app.canvas.textures) return;
    DocView& view = app.docs.documents[view_index];
    EditSession* session = edit_session_of(view);
    if (!session) return;
    auto targets = resolve_move_targets(*session);
    if (!targets || targets->size() != 1) return;
    const LayerId id = targets->front();
    Document& doc = session->document;
    if (doc.selection || view.view_channel != 0 || view.overlay_channel) return;
    if (!layer_can_be_previewed(doc, id)) return;
    const std::optional<Rect> bounds = joint_content_bounds(*session);
    // Widened before multiplying so that huge bounds cannot overflow; 2000 x 1000 just qualifies,
    // 1999 x 1000 does not.
    if (!bounds || int64_t(bounds->width) * int64_t(bounds->height) < kMovePreviewMinPixels) return;
    Layer& layer = *doc.find_layer_mut(id);
    const float opacity = layer.props.opacity * layer.props.fill;
    auto image = render_move_preview_image(doc, id, *bounds, preview_picture_side(*bounds, view.zoom, kMovePreviewMaxSide));
    if (!image) return;
    platform::TextureSampling sampling;  // linear both ways, clamped, no mip levels
    platform::TextureHandle handle = app.canvas.textures->create(image->width, image->height, image->rgba.data(), sampling);
    if (!handle) return;
    // Hidden only once the texture exists, so a failed render or upload leaves the layer showing.
    layer.props.visible = false;
    view.mark_changed();
    MovePreview preview;
    preview.texture = platform::OwnedTexture(app.canvas.textures, handle);
    preview.layer = id;
    preview.x = bounds->x;
    preview.y = bounds->y;
    // Size in document pixels, which can exceed the texture's own when the picture was rendered
    // reduced.
    preview.width = bounds->width;
    preview.height = bounds->height;
    preview.opacity = opacity;
    preview.document_id = view.document_id;
    preview.tool = app.tools.tool;
    app.canvas.move_preview_state = std::move(preview);
}

void end_move_preview(App& app) {
    if (!app.canvas.move_preview_state) return;
    MovePreview preview = std::move(*app.canvas.move_preview_state);
    // The slot is emptied first, so a second call returns early; the local preview owns the
    // texture until this function returns.
    app.canvas.move_preview_state.reset();
    for (DocView& v : app.docs.documents) {
        if (v.document_id != preview.document_id || !v.holds_document) continue;
        EditSession* session = edit_session_of(v);
        if (!session) continue;
        // Setting true restores the earlier state, because only a visible layer can get a preview.
        if (Layer* l = find_layer_in_tree_mut(session->document.layers, preview.layer)) l->props.visible = true;
        v.mark_changed();
        break;
    }
    if (DocView* active = app.active_view()) active->mark_changed();
}

}  // namespace orvane
