/*
 * The placed contents are rendered first, then passed through the enabled filters one after
 * another, and finally mixed with the unfiltered rendering through the filter mask. When no filter
 * is live, the first rendering is returned as it stands. Two further helpers serve edits: one
 * builds a starting filter mask, the other carries an object's quad through a transform of its
 * frame.
 */
#include "layers/smart_filter_render.h"

#include <algorithm>
#include <optional>

#include "layers/smart_object_render.h"
#include "ops/apply_op.h"
#include "pixels/tile_blend.h"
#include "pixels/tile_map_bounds.h"
#include "pixels/tile_transform.h"
#include "selection/mask_shapes.h"

namespace orvane {

bool smart_filters_live(const SmartObject& smart) {
    return smart.filters_enabled &&
           std::any_of(smart.filters.begin(), smart.filters.end(), [](const SmartFilter& f) { return f.enabled; });
}

TileMap run_smart_filters(const SmartObject& smart, const TileMap& content, const Rect& rect) {
    TileMap current = content;
    if (!smart_filters_live(smart)) return current;
    for (const SmartFilter& filter : smart.filters) {
        if (!filter.enabled) continue;
        // The colours come from the filter and not from the session, so colours picked later do
        // not alter the render.
        const OpContext context{rect, filter.foreground, filter.background};
        ApplyOpResult result = apply_op(filter.op, current, nullptr, filter.params, context);
        if (!result) continue;  // a failing filter is skipped, the stack goes on
        // At full opacity in Normal mode the result simply replaces the input and the blend is
        // skipped.
        if (filter.opacity < 1.f || filter.mode != BlendMode::Normal)
            current = current.blend_onto(*result, filter.opacity, filter.mode);
        else
            current = std::move(result).value();
    }
    return current;
}

TileMap render_smart_object_filtered(const SmartObject& smart, const Rect& rect) {
    TileMap content = render_smart_object(smart, rect);
    if (!smart_filters_live(smart)) return content;
    TileMap current = run_smart_filters(smart, content, rect);
    if (smart.filter_mask && smart.filter_mask_enabled)
        current = blend_tiles_through_mask(content, std::move(current), &*smart.filter_mask);
    current.prune_empty_tiles();
    return current;
}

MaskTiles smart_content_bounds_mask(const Rect& rect, const SmartObject& smart) {
    const std::optional<Rect> content = tile_map_bounds(render_smart_object(smart, rect));
    // Without content the bounds stay `rect`; with an empty `rect` they are the content's alone.
    Rect bounds = rect;
    if (content && !rect.empty()) bounds = Rect::bounding(rect, *content);
    else if (content) bounds = *content;
    return mask_from_rect(Rect{bounds.x - kTileSize, bounds.y - kTileSize, bounds.width + 2 * kTileSize,
                               bounds.height + 2 * kTileSize});
}

SmartObject smart_with_transformed_quad(const SmartObject& smart, const Rect& rect, const Quad& quad) {
    SmartObject out = smart.clone();
    const float x = float(rect.x), y = float(rect.y), r = float(rect.right()), b = float(rect.bottom());
    const QuadPoints from{MeshPoint{x, y}, MeshPoint{r, y}, MeshPoint{r, b}, MeshPoint{x, b}};
    const QuadPoints to{MeshPoint{quad[0].x, quad[0].y}, MeshPoint{quad[1].x, quad[1].y},
                        MeshPoint{quad[2].x, quad[2].y}, MeshPoint{quad[3].x, quad[3].y}};
    const std::optional<Homography> h = solve_perspective_transform(from, to);
    if (!h) return out;
    const Homography& m = *h;
    // The object's own corners are mapped, not those of `rect`, so an object rotated inside the
    // frame follows it correctly. Dividing by w gives the perspective; for a quad that is `rect`
    // moved 10 to the right, each corner gains 10 in x.
    for (Point2f& p : out.quad) {
        const double px = p.x, py = p.y;
        const double w = m[6] * px + m[7] * py + m[8];
        p = Point2f{float((m[0] * px + m[1] * py + m[2]) / w), float((m[3] * px + m[4] * py + m[5]) / w)};
    }
    return out;
}

}  // namespace orvane
