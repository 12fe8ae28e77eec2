/*
 * Straightens a four-cornered region with two projective maps between it and a rectangle of
 * averaged side lengths: the backward map pulls pixels into the rectangle, the forward map carries
 * smart-object corners there. New tiles for the raster layers and layer masks are all computed
 * first and only then committed as one compound step, followed by the canvas crop. The two are
 * merged into one history entry, or the first is taken back when the crop fails.
 */
#include "image/perspective_crop.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "base/numeric.h"
#include "image/canvas_move.h"
#include "image/crop.h"
#include "model/step_take_back.h"
#include "model/edit_session.h"
#include "model/smart_object.h"
#include "model/undo_steps.h"
#include "model/undo_steps_pixels.h"

namespace orvane {
namespace {

constexpr const char* kLabel = "Perspective Crop";
constexpr float kFloatMax = 3.4028235e38f;

float side(const MeshPoint& a, const MeshPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

uint32_t side_to_pixels(float mean) {
    // The floor of 1 keeps a collapsed pair of sides from giving an empty output. Sides of 300 and
    // 301 average 300.5 and give 301.
    const float v = std::max(round_half_away(mean), 1.f);
    return saturate_cast<uint32_t>(double(v));
}

// A placement corner carried through the forward map; a vanishing denominator sends it
// to the largest finite float.
Point2f map_corner(const Homography& h, const Point2f& p) {
    // The ninth coefficient is fixed at 1, so only h[0] to h[7] are read and w is the projective
    // divisor. Doubles keep the quotient accurate where w is small.
    const double x = p.x, y = p.y;
    const double w = h[6] * x + h[7] * y + 1.0;
    if (std::fabs(w) < 1e-9) return Point2f{kFloatMax, kFloatMax};
    return Point2f{float((h[0] * x + h[1] * y + h[2]) / w), float((h[3] * x + h[4] * y + h[5]) / w)};
}

// Three corners on one line (or two in one place) make a triangle, whose map from a
// rectangle is singular even where the solver's pivots stay above its threshold.
bool has_straight_corner(const QuadPoints& q) {
    for (size_t i = 0; i < 4; ++i) {
        const MeshPoint& a = q[i];
        const MeshPoint& b = q[(i + 1) % 4];
        const MeshPoint& c = q[(i + 2) % 4];
        const double ux = double(b.x) - a.x, uy = double(b.y) - a.y, vx = double(c.x) - b.x, vy = double(c.y) - b.y;
        const double cross = ux * vy - uy * vx;
        // The cross product over the two lengths is the sine of the turn, so the tolerance does
        // not depend on the size of the quad. Equality counts as straight so that a zero-length
        // side, where both sides of the comparison are 0, is caught.
        if (std::fabs(cross) <= 1e-6 * std::hypot(ux, uy) * std::hypot(vx, vy)) return true;
    }
    return false;
}

}  // namespace

PerspectiveCropSize perspective_crop_size(const QuadPoints& q) {
    return PerspectiveCropSize{side_to_pixels((side(q[0], q[1]) + side(q[3], q[2])) / 2.f),
                               side_to_pixels((side(q[0], q[3]) + side(q[1], q[2])) / 2.f)};
}

Status perspective_crop(EditSession& session, const QuadPoints& quad) {
    const PerspectiveCropSize size = perspective_crop_size(quad);
    const float W = float(size.width), H = float(size.height);
    const QuadPoints rect{MeshPoint{0.f, 0.f}, MeshPoint{W, 0.f}, MeshPoint{W, H}, MeshPoint{0.f, H}};
    const auto backward = solve_perspective_transform(rect, quad);
    const auto forward = solve_perspective_transform(quad, rect);
    if (!backward || !forward || has_straight_corner(quad))
        return CoreError::message("the corners must form a quadrilateral");

    const Document& doc = session.document;
    std::vector<LayerId> ids = collect_raster_layer_ids(doc.layers);
    for (const auto& pair : doc.mask_id_pairs()) ids.push_back(pair.second);

    const Rect dest{0, 0, saturate_cast<int32_t>(double(size.width)), saturate_cast<int32_t>(double(size.height))};
    std::vector<UndoCommandPtr> steps;
    // The loop only gathers steps and does not touch the document, so an error at any layer can
    // return at once and the gathered steps are dropped.
    for (const LayerId id : ids) {
        const Layer* layer = doc.find_layer(id);
        if (!layer) return CoreError::layer_not_found(id);
        if (!layer->tiles()) return CoreError::is_group(id);
        Result<TileMap> resampled = resample_tiles_for_perspective_crop(*layer->tiles(), dest, 1.f, 1.f, *backward);
        if (!resampled) return std::move(resampled).error();
        TileMap tiles = std::move(*resampled);
        if (!layer->smart) {
            steps.push_back(std::make_unique<ReplaceLayerTiles>(id, std::move(tiles), kLabel));
            continue;
        }
        // Corners and pixels have to move together, so one PixelStep carries both; replacing the
        // tiles alone would leave the placement at its old canvas position.
        auto smart = std::make_unique<SmartObject>(layer->smart->clone());
        for (Point2f& corner : smart->quad) corner = map_corner(*forward, corner);
        steps.push_back(std::make_unique<PixelStep>(id, std::move(smart), std::move(tiles), kLabel));
    }

    EditSession::StepGroup group(session);
    ORVANE_TRY(session.execute(std::make_unique<CompoundStep>(kLabel, std::move(steps))));
    const CropRect crop{0, 0, std::min(size.width, doc.width), std::min(size.height, doc.height)};
    Status cropped = crop_document(session, crop, true, CropFill{});
    if (!cropped.ok()) {
        // The resampling alone would leave a half-done crop in the history.
        ORVANE_TRY(take_back_steps(session, group));
        return cropped;
    }
    group.merge(kLabel);
    return {};
}

}  // namespace orvane
