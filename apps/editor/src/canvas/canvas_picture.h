#pragma once
// The "picture" phase of the canvas: the transparency checkerboard under the document,
// the view's display textures placed through its pan, zoom, rotation and flip, and the
// repeated copies of the pattern preview.
#include <memory>

#include <imgui.h>

#include "canvas/doc_view.h"
#include "canvas/move_preview.h"
#include "platform/texture_host.h"

namespace orvane {

// The 16 × 16 checker texels: 8 × 8 squares of white and (204, 204, 204), white first.
std::vector<uint8_t> checker_texels();

// Makes the checker texture on first use (nearest both ways, repeated).
void ensure_checker_texture(platform::OwnedTexture& checker, const std::shared_ptr<platform::TextureHost>& host);

struct CanvasPictureInput {
    ImVec2 canvas_min;
    ImVec2 canvas_max;
    platform::TextureHandle checker = nullptr;
    bool pattern_preview = false;
    // False where the renderer cannot repeat a texture: the checker is laid one 16-point
    // copy at a time.
    bool checker_repeats = true;
    // The running move preview, drawn over the chunks; none when no move is previewed.
    const MovePreview* move_preview = nullptr;
};

// Draws the checkerboard, the chunks, the move preview and (when asked) the pattern
// copies of the view.
void draw_canvas_picture(const DocView& view, ImDrawList& painter, const CanvasPictureInput& input);

// The move preview's texture over its moved bounds, cut to the document's area (its
// texture coordinates cut to match) and mapped through the view; nothing when the
// bounds lie wholly outside the document.
void draw_move_preview(const DocView& view, ImDrawList& painter, ImVec2 canvas_min, const MovePreview& preview);

// Whether the view's old picture kept over a change of the canvas's geometry is drawn in
// place of its chunks (until every chunk on screen of the new picture is drawn).
bool shows_outgoing_picture(const DocView& view);

// The view's chunks (or the old picture kept over a change of the canvas's geometry) with the document's top-left corner (before rotation and flip) at
// `origin`: plain images culled against the clip when unrotated and unflipped, else one
// mesh per chunk whose border sides fade over one pixel when the angle is off the
// quarter turns.
void draw_document_chunks(const DocView& view, ImDrawList& painter, ImVec2 origin);

}  // namespace orvane
