#include "tools/warp_preview.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "base/pool_isolation.h"
#include "canvas/move_preview.h"
#include "canvas/reduced_layers.h"
#include "composite/thumbnails.h"
#include "canvas/view_geometry.h"
#include "image/live_transform.h"
#include "model/edit_session.h"
#include "tools/canvas_overlays.h"
#include "tools/tool_session.h"
#include "tools/warp_session.h"

namespace orvane {

namespace {

constexpr int kSide = kWarpPreviewSteps + 1;

ImVec2 on_screen(const DocView& v, const CanvasRect& canvas, ViewPoint p) {
    const ViewPoint s = overlay_point_on_screen(v, canvas, p);
    return ImVec2(s.x, s.y);
}

}  // namespace

bool warp_wants_preview(const Rect& box) {
    return int64_t(std::max(box.width, 0)) * int64_t(std::max(box.height, 0)) > kWarpPreviewMaxRenderedPixels;
}

void start_warp_preview(App& app, DocView& view, WarpSession& s) {
    if (s.preview_tried) return;
    s.preview_tried = true;
    EditSession* session = edit_session_of(view);
    if (!session || !app.canvas.textures || s.rect.empty()) return;
    const std::optional<TransformInProgress>& running = session->tool_state<TransformInProgress>();
    if (!running) return;
    const Document& doc = session->document;
    // Reading a 24-megapixel layer's floats whole takes longer than a frame: when the
    // canvas samples a reduced level and keeps the layers reduced to it (for an edit's
    // first picture), the pictures are its pixels, with all the detail the canvas shows.
    std::optional<Document> reduced;
    if (view.texture_level > 0 && view.reduced_layers)
        reduced = run_isolated([&] { return view.reduced_layers->document_at(doc, view.texture_level); });
    if (reduced && std::max(reduced->width, reduced->height) > kWarpPreviewMaxSide) reduced.reset();
    std::vector<WarpPreviewTexture> made;
    for (const auto& [id, tiles] : running->snapshots.snapshots) {
        if (doc.find_mask_owner(id)) continue;
        // Each picture shows the layer over the whole document; the mesh picks the source
        // box out of it.
        const Layer* at_level = reduced ? reduced->find_layer(id) : nullptr;
        const std::optional<ThumbnailImage> image =
            at_level && at_level->tiles() ? tiles_to_rgba8(*at_level->tiles(), reduced->width, reduced->height)
                                          : render_layer_content_preview(doc, id, kWarpPreviewMaxSide);
        if (!image) continue;
        const Layer* layer = doc.find_layer(id);
        platform::TextureSampling sampling;  // linear both ways, clamped, no mip levels
        const platform::TextureHandle handle =
            app.canvas.textures->create(image->width, image->height, image->rgba.data(), sampling);
        if (!handle) continue;
        made.push_back({platform::OwnedTexture(app.canvas.textures, handle), layer ? layer->props.opacity : 1.f});
    }
    if (made.empty()) return;
    // A mesh of one point covers no pixel: the layers show nothing until the warp ends,
    // while the session keeps their saved pixels for the commit or the cancel.
    if (!update_live_warp(*session, WarpMesh{}).ok()) return;
    s.preview = std::move(made);
    view.mark_changed();
}

std::vector<WarpPreviewVertex> warp_preview_vertices(const WarpGrid& mesh, const Rect& source, uint32_t doc_width,
                                                     uint32_t doc_height) {
    std::vector<WarpPreviewVertex> out;
    out.reserve(size_t(kSide) * kSide);
    const float n = float(kWarpPreviewSteps);
    const float w = float(std::max(doc_width, 1u)), h = float(std::max(doc_height, 1u));
    for (int i = 0; i < kSide; ++i)
        for (int j = 0; j < kSide; ++j) {
            const float u = float(j) / n, v = float(i) / n;
            out.push_back({eval_warp_patch(mesh, u, v), (float(source.x) + float(source.width) * float(j) / n) / w,
                           (float(source.y) + float(source.height) * float(i) / n) / h});
        }
    return out;
}

std::vector<uint16_t> warp_preview_indices() {
    std::vector<uint16_t> out;
    out.reserve(size_t(kWarpPreviewSteps) * kWarpPreviewSteps * 6);
    for (int r = 0; r < kWarpPreviewSteps; ++r)
        for (int c = 0; c < kWarpPreviewSteps; ++c) {
            const int k = kSide * r + c;
            for (int d : {0, 1, kSide + 1, 0, kSide + 1, kSide}) out.push_back(uint16_t(k + d));
        }
    return out;
}

void draw_warp_preview(const WarpSession& s, const DocView& view, ImDrawList& painter, const CanvasRect& canvas) {
    // Between drags the layers themselves may show the mesh, once made beside the frames.
    if (s.preview.empty() || s.layers_show_mesh) return;
    const std::vector<WarpPreviewVertex> vertices = warp_preview_vertices(s.mesh, s.rect, view.doc_width(), view.doc_height());
    const std::vector<uint16_t> indices = warp_preview_indices();
    std::vector<ImVec2> screen;
    screen.reserve(vertices.size());
    for (const WarpPreviewVertex& p : vertices) screen.push_back(on_screen(view, canvas, p.at));
    // The re-rendered layers show only inside the document; so does their picture.
    const bool cut = view.view_angle == 0.f && !view.flip;
    if (cut) {
        const ImVec2 a = on_screen(view, canvas, {0.f, 0.f});
        const ImVec2 b = on_screen(view, canvas, {float(view.doc_width()), float(view.doc_height())});
        painter.PushClipRect(ImVec2(std::min(a.x, b.x), std::min(a.y, b.y)), ImVec2(std::max(a.x, b.x), std::max(a.y, b.y)),
                             true);
    }
    for (const WarpPreviewTexture& t : s.preview) {
        if (!t.texture) continue;
        const ImU32 tint = move_preview_tint(t.opacity);
        painter.PushTextureID(t.texture.handle());
        painter.PrimReserve(int(indices.size()), int(vertices.size()));
        const auto base = static_cast<ImDrawIdx>(painter._VtxCurrentIdx);
        for (size_t k = 0; k < vertices.size(); ++k)
            painter.PrimWriteVtx(screen[k], ImVec2(vertices[k].u, vertices[k].v), tint);
        for (uint16_t k : indices) painter.PrimWriteIdx(static_cast<ImDrawIdx>(base + k));
        painter.PopTextureID();
    }
    if (cut) painter.PopClipRect();
}

}  // namespace orvane
