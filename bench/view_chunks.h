// What the canvas benchmarks ask of a view fitted into the canvas of a 1440 × 900 window:
// its document, the part of it on screen, and whether every chunk there is drawn.
#pragma once

#include "canvas/core_session.h"
#include "canvas/doc_view.h"
#include "canvas/texture_chunk.h"
#include "tools/canvas_overlays.h"

namespace orvane::bench {

inline constexpr float kViewCanvasWidth = 1090.f, kViewCanvasHeight = 795.f;

inline Document& document_of(DocView& v) {
    return static_cast<CoreDocumentSession&>(*v.session).session().document;
}

inline Rect visible_rect(const DocView& v) {
    const CanvasRect canvas{{0.f, 0.f}, {kViewCanvasWidth, kViewCanvasHeight}};
    return visible_document_rect(v, canvas).value_or(Rect{});
}

// True when no chunk meeting `visible` waits to be drawn.
inline bool visible_area_current(const DocView& v, const Rect& visible) {
    for (const TextureChunk& c : v.textures) {
        const Rect& r = c.cell;
        const bool meets = r.x < visible.x + visible.width && visible.x < r.x + r.width &&
                           r.y < visible.y + visible.height && visible.y < r.y + r.height;
        if (meets && (c.stale || c.in_flight || c.building || !c.texture)) return false;
    }
    return !v.textures.empty();
}

}  // namespace orvane::bench
