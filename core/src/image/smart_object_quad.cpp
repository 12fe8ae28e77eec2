/*
 * Carries a smart object's quad through a layer transform and supplies the default warp services.
 * The transform works on a clone, so the object passed in stays as it was, and only the four
 * corners of the clone are rewritten. The installer fills just the slots of LayerServices that are
 * still empty, so a service set earlier is kept.
 */
#include "image/smart_object_quad.h"

#include <algorithm>
#include <cmath>

#include "pixels/tile_transform.h"
#include "layers/smart_filter_render.h"

namespace orvane {
namespace {

constexpr float kUnitTolerance = 1e-4f;
constexpr float kMinScale = 0.001f;

QuadPoints quad_points(const Quad& quad) {
    QuadPoints out;
    for (size_t i = 0; i < 4; ++i) out[i] = MeshPoint{quad[i].x, quad[i].y};
    return out;
}

}  // namespace

SmartObject transform_smart_object_quad(const SmartObject& smart, float cx, float cy, const LayerTransform& t) {
    SmartObject out = smart.clone();
    // The angle is in degrees: a full turn of 360 does not count as pure and takes the rotating
    // path with its unrounded offsets.
    const bool pure = std::fabs(t.scale_x - 1.f) < kUnitTolerance && std::fabs(t.scale_y - 1.f) < kUnitTolerance &&
                      std::fabs(t.angle) < kUnitTolerance;
    if (pure) {
        const float dx = float(round_offset(t.offset_x)), dy = float(round_offset(t.offset_y));
        for (Point2f& p : out.quad) {
            p.x += dx;
            p.y += dy;
        }
        return out;
    }
    // std::max with the bound first turns a NaN scale into the bound.
    const float sx = std::max(kMinScale, t.scale_x), sy = std::max(kMinScale, t.scale_y);
    const float rad = t.angle * 0.017453292f;
    const float c = std::cos(rad), s = std::sin(rad);
    for (Point2f& p : out.quad) {
        // Scaling comes before rotation, both about (cx, cy). With scale 2, angle 90 and no
        // offset, a corner at (cx + 10, cy) gives a = 20, b = 0 and lands on (cx, cy + 20).
        const float a = (p.x - cx) * sx, b = (p.y - cy) * sy;
        p = Point2f{cx + a * c - b * s + t.offset_x, cy + a * s + b * c + t.offset_y};
    }
    return out;
}

void install_warp_layer_services(LayerServices& services) {
    if (!services.warp_tiles_by_quad)
        services.warp_tiles_by_quad = [](const TileMap& map, const Rect& rect, const Quad& quad) {
            Result<TileMap> warped = map.warped_by_quad(rect, quad_points(quad));
            return warped.ok() ? std::move(*warped) : map;
        };
    if (!services.smart_with_transformed_quad) services.smart_with_transformed_quad = smart_with_transformed_quad;
}

}  // namespace orvane
