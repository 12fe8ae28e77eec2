/*
 * Bends the active layer's pixels through a 4 × 4 control mesh. text_warp_mesh lays the points
 * evenly over the content bounds and shifts each by the style's offsets plus the two distortions.
 * The offsets are worked out along and across the text direction, so one set of formulas serves
 * horizontal and vertical styles. warp_text feeds the mesh to the raster warp and, on a layer with
 * text, also stores the settings in the same undo step.
 */
#include "image/warp_text.h"

#include <cmath>
#include <memory>
#include <vector>

#include "model/edit_session.h"
#include "model/undo_steps.h"
#include "model/undo_steps_layers.h"
#include "model/undo_steps_pixels.h"

namespace orvane {
namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;

struct Offsets {
    float along = 0.f, across = 0.f;
};

// The style's own offsets of a control point at (s along, t across).
Offsets style_offsets(uint64_t shape, float s, float t, float b, float L, float T) {
    // X and Y run from -1 to 1 over the bounds. B is 1 in the middle and 0 at both ends, so terms
    // with B leave the ends in place. For shape 0 with b = 0.5, T = 90 and s = 1/3, B is 8/9 and
    // the point moves by -0.6 · 0.5 · 90 · 8/9 = -24, which is up.
    const float X = 2.f * s - 1.f, Y = 2.f * t - 1.f, B = 1.f - X * X;
    switch (shape) {
        case 0:
        case 3: return {0.f, -0.6f * b * T * B};
        case 1: return {0.f, -0.6f * b * T * B * t};
        case 2: return {0.f, -0.6f * b * T * B * (1.f - t)};
        case 4: return {0.f, 0.45f * b * T * B * Y};
        case 5: return {0.f, 0.45f * b * T * B * t};
        case 6: return {0.f, -0.45f * b * T * B * (1.f - t)};
        case 7: return {0.f, 0.3f * b * T * std::sin(kTwoPi * s)};
        case 8: return {0.f, 0.3f * b * T * std::sin(kTwoPi * s) * (0.5f * (1.f - t) + 0.5f)};
        case 9: return {0.f, 0.35f * b * T * std::sin(kPi * s) * Y};
        case 10: return {0.f, -0.5f * b * T * X};
        case 11:
        case 12: return {0.15f * b * L * X * (1.f - Y * Y), 0.25f * b * T * B * Y};
        case 13: return {-0.25f * b * L * X * (1.f - Y * Y), 0.f};
        default: return {0.3f * b * L * Y * B, 0.f};
    }
}

}  // namespace

WarpMesh text_warp_mesh(const Rect& bounds, uint64_t style, float bend, float hdist, float vdist) {
    const bool vertical = style >= 100;
    // Style 104, for example, is shape 4 with the text direction running down: L becomes the
    // height, T the width, and s follows the rows.
    const uint64_t shape = style % 100;
    const float w = float(bounds.width), h = float(bounds.height);
    const float L = vertical ? h : w, T = vertical ? w : h;
    WarpMesh mesh;
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k) {
            MeshPoint& p = mesh.points[size_t(4 * r + k)];
            p.x = float(bounds.x) + w * float(k) / 3.f;
            p.y = float(bounds.y) + h * float(r) / 3.f;
            const float s = vertical ? float(r) / 3.f : float(k) / 3.f;
            const float t = vertical ? float(k) / 3.f : float(r) / 3.f;
            const float X = 2.f * s - 1.f, Y = 2.f * t - 1.f;
            Offsets o = style_offsets(shape, s, t, bend, L, T);
            // The product X · Y has opposite signs at neighbouring corners, which gives a
            // trapezoid. In a horizontal style, hdist 0.4 with L = 100 moves the top corners
            // inwards by 10 each and the bottom corners outwards by 10.
            o.along += 0.25f * hdist * L * X * Y;
            o.across += 0.25f * vdist * T * X * Y;
            p.x += vertical ? o.across : o.along;
            p.y += vertical ? o.along : o.across;
        }
    return mesh;
}

Status warp_text(EditSession& session, uint64_t style, float bend, float hdist, float vdist) {
    Result<LayerId> active = session.active_layer_id();
    if (!active.ok()) return std::move(active).error();
    const Document& doc = session.document;
    Result<const TileMap*> tiles = doc.layer_tiles(*active);
    if (!tiles.ok()) return std::move(tiles).error();
    const std::optional<Rect> bounds = (*tiles)->alpha_bounds();
    if (!bounds || bounds->empty()) return CoreError::message("the layer is empty");

    TileMap warped = mesh_warp_raster(**tiles, *bounds, text_warp_mesh(*bounds, style, bend, hdist, vdist));
    auto pixels = std::make_unique<ReplaceLayerTiles>(*active, std::move(warped), "Warp Text");
    const Layer* layer = doc.find_layer(*active);
    // Without text metadata the pixel step is enough. Otherwise both steps go into one compound,
    // so a single undo takes back pixels and settings together.
    if (!layer || !layer->text) return session.execute(std::move(pixels));
    TextMeta text = *layer->text;
    // Stores the full style number, including the 100 that marks a vertical bend.
    text.warp = TextWarp{float(style), bend, hdist, vdist};
    std::vector<UndoCommandPtr> steps;
    steps.push_back(std::move(pixels));
    steps.push_back(std::make_unique<SetText>(*active, std::move(text)));
    return session.execute(std::make_unique<CompoundStep>("Warp Text", std::move(steps)));
}

}  // namespace orvane
