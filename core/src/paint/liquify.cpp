/*
 * Runs a brush-driven warp whose state lives in the editing session between calls. Starting copies
 * the layer's tiles and allocates a lookup offset and a freeze value per canvas pixel. A warping
 * step changes the offsets under the brush and renders that box again from the kept tiles, writing
 * the result into the layer as a live preview. Ending takes the preview out, puts the kept tiles
 * back and, if wanted, submits the preview as an undo step. A step or mask change therefore needs
 * a started session.
 */
#include "paint/liquify.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

#include "base/numeric.h"
#include "base/parallel.h"
#include "model/undo_steps_pixels.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "pixels/mesh_warp.h"
#include "pixels/tile_region_ops.h"

namespace orvane {
namespace {

CoreError no_session() { return CoreError::message("no liquify in progress"); }

// Puts the kept pixels back as the layer's tiles and hands out what the layer held.
Result<TileMap> restore_source(EditSession& session, LiquifySession& live) {
    Result<TileMap*> tiles = session.document.layer_tiles_mut(live.layer_id);
    if (!tiles.ok()) return std::move(tiles).error();
    // The preview is moved out before the kept tiles overwrite it. Those are moved too, so the
    // session's source_tiles must not be used afterwards.
    TileMap warped = std::move(*tiles.value());
    *tiles.value() = std::move(live.source_tiles);
    return warped;
}

// The brush box: columns floor(x − R) … ceil(x + R) and rows likewise, inside the region.
Rect brush_box(const Rect& region, float x, float y, float radius) {
    const int64_t x0 = to_i32(std::floor(x - radius)), x1 = to_i32(std::ceil(x + radius));
    const int64_t y0 = to_i32(std::floor(y - radius)), y1 = to_i32(std::ceil(y + radius));
    // The last column and row are inclusive, hence the + 1, computed in 64 bits so that it cannot
    // overflow. With x 10.5 and radius 3, columns 7 to 14 give a width of 8.
    const int64_t left = std::max<int64_t>(x0, region.x), right = std::min<int64_t>(x1 + 1, region.right());
    const int64_t top = std::max<int64_t>(y0, region.y), bottom = std::min<int64_t>(y1 + 1, region.bottom());
    if (right <= left || bottom <= top) return Rect{};
    return Rect{int32_t(left), int32_t(top), int32_t(right - left), int32_t(bottom - top)};
}

// Changes the displacement or the freeze mask of the box's pixels under the brush.
void brush_fields(LiquifySession& live, const Rect& box, uint8_t mode, float x, float y, float dx, float dy,
                  float radius, float strength) {
    const size_t stride = size_t(live.region.width);
    // Rows can run in parallel because a pixel reads and writes nothing but its own displacement
    // and freeze entries.
    parallel_row_chunks(box.height, 16, [&](int32_t r0, int32_t r1) {
        for (int32_t r = r0; r < r1; ++r) {
            const int32_t py = box.y + r;
            for (int32_t px = box.x; px < box.x + box.width; ++px) {
                const float X = float(px) + 0.5f - x, Y = float(py) + 0.5f - y;
                const float t = std::hypot(X, Y) / radius;
                // The box has corners outside the round brush; the negated test skips them and a
                // NaN distance as well.
                if (!(t < 1.f)) continue;
                const float s = 1.f - t * t;
                // The effect fades smoothly from the full strength at the centre to nothing at the
                // rim: halfway out, s is 0.75 and g is 0.5625 times the strength.
                const float g = s * s * strength;
                const size_t i = size_t(py - live.region.y) * stride + size_t(px - live.region.x);
                float& freeze = live.freeze_mask[i];
                // The two mask modes leave through continue, so the switch below sees just the
                // warping modes. Repeated strokes add up, held between 0 and 1.
                if (mode == uint8_t(LiquifyMode::FreezeMask)) {
                    freeze = std::min(freeze + g, 1.f);
                    continue;
                }
                if (mode > uint8_t(LiquifyMode::FreezeMask)) {
                    freeze = std::max(freeze - g, 0.f);
                    continue;
                }
                // Freezing scales the effect down: a pixel frozen at 0.5 moves half as far, and
                // one at 1 is left out.
                const float w = (1.f - freeze) * g;
                if (!(w > 0.f)) continue;
                float& ddx = live.displacement[2 * i];
                float& ddy = live.displacement[2 * i + 1];
                switch (LiquifyMode(mode)) {
                    case LiquifyMode::ForwardWarp:
                        // The displacement says where to look in the source, so it runs against
                        // the drag: with w 0.5 and dx 10 the pixel looks 5 further left, and the
                        // content appears to move right.
                        ddx -= w * dx;
                        ddy -= w * dy;
                        break;
                    case LiquifyMode::Reconstruct: {
                        // A step takes away at most a quarter of the offset, so at full weight 8
                        // becomes 6 and then 4.5, approaching the original without overshooting
                        // it.
                        const float keep = 1.f - 0.25f * w;
                        ddx *= keep;
                        ddy *= keep;
                        break;
                    }
                    case LiquifyMode::TwirlClockwise: {
                        const float a = 0.08f * w;
                        const float c = std::cos(a), sn = std::sin(a);
                        ddx += X * c - Y * sn - X;
                        ddy += X * sn + Y * c - Y;
                        break;
                    }
                    case LiquifyMode::Pucker:
                        // Looking further from the brush centre draws the content inwards: at X 10
                        // with w 1 the offset grows by 0.6. Bloat subtracts the same amount and so
                        // enlarges the content.
                        ddx += 0.06f * w * X;
                        ddy += 0.06f * w * Y;
                        break;
                    default:  // Bloat
                        ddx -= 0.06f * w * X;
                        ddy -= 0.06f * w * Y;
                        break;
                }
            }
        }
    });
}

// Every pixel of the box sampled from the kept pixels through its displacement, row by row.
std::vector<Rgba> render_box(const LiquifySession& live, const Rect& box) {
    std::vector<Rgba> colours(size_t(box.width) * size_t(box.height));
    const size_t stride = size_t(live.region.width);
    parallel_row_chunks(box.height, 16, [&](int32_t r0, int32_t r1) {
        for (int32_t r = r0; r < r1; ++r) {
            const int32_t py = box.y + r;
            for (int32_t c = 0; c < box.width; ++c) {
                const int32_t px = box.x + c;
                const size_t i = size_t(py - live.region.y) * stride + size_t(px - live.region.x);
                colours[size_t(r) * size_t(box.width) + size_t(c)] =
                    sample_bilinear_premultiplied(live.source_tiles, float(px) + 0.5f + live.displacement[2 * i],
                                                  float(py) + 0.5f + live.displacement[2 * i + 1]);
            }
        }
    });
    return colours;
}

// This runs after the parallel rendering and on one thread, because tile_mut may add tiles to the
// map.
void write_box(TileMap& tiles, const Rect& box, const std::vector<Rgba>& colours) {
    for (const TileCoord tc : tile_coords_of_rect(box)) {
        const Rect o = tile_overlap(tc, box);
        if (o.empty()) continue;
        float* tile = tiles.tile_mut(tc.tx, tc.ty);
        for (int32_t py = o.y; py < o.y + o.height; ++py) {
            const Rgba* src = colours.data() + size_t(py - box.y) * size_t(box.width) + size_t(o.x - box.x);
            float* dst = tile + (size_t(in_tile(py)) * kTileSize + size_t(in_tile(o.x))) * 4;
            for (int32_t k = 0; k < o.width; ++k, dst += 4) {
                dst[0] = src[k].r;
                dst[1] = src[k].g;
                dst[2] = src[k].b;
                dst[3] = src[k].a;
            }
        }
    }
}

// Indexed by the LiquifyMode value, so the order must match the enum.
constexpr std::array<std::string_view, 7> kToolLabels = {
    "Forward Warp Tool (W)", "Reconstruct Tool (R)", "Twirl Clockwise Tool (C)", "Pucker Tool (S)",
    "Bloat Tool (B)",        "Freeze Mask Tool (F)", "Thaw Mask Tool (D)"};

}  // namespace

Status Liquify::begin(EditSession& session) {
    const auto active = session.active_layer_id();
    if (!active.ok()) return CoreError::message("no active layer");
    const LayerId id = active.value();
    const Layer* layer = session.document.find_layer(id);
    if (!layer) return CoreError::message("no active layer");
    if (!layer->tiles()) return CoreError::is_group(id);
    const Rect region{0, 0, int32_t(std::min<uint32_t>(session.document.width, INT32_MAX)),
                      int32_t(std::min<uint32_t>(session.document.height, INT32_MAX))};
    // The displacement (two floats) and the freeze mask (one) per canvas pixel.
    if (!dense_buffer_floats(region, 3)) return CoreError::message("the area is too large to process");

    // A running session gives its kept pixels back first, so no warp stays in a layer
    // without an undo step.
    ORVANE_TRY(commit(session, false));

    LiquifySession live;
    const size_t pixels = size_t(region.width) * size_t(region.height);
    // Fresh buffers grown from empty: zeros without a pass over the canvas.
    live.displacement.resize(pixels * 2);
    live.freeze_mask.resize(pixels);
    // Must follow the cancel above: if the running session is on this same layer, copying earlier
    // would keep its warped preview as the original.
    live.source_tiles = *session.document.layer_tiles(id).value();
    live.layer_id = id;
    live.region = region;
    session.tool_state<LiquifySession>() = std::move(live);
    return {};
}

Result<Rect> Liquify::apply_brush(EditSession& session, uint8_t mode, float x, float y, float dx, float dy,
                                  float radius, float strength) {
    std::optional<LiquifySession>& slot = session.tool_state<LiquifySession>();
    if (!slot) return no_session();
    LiquifySession& live = *slot;
    // NaN is tested separately because std::max and std::clamp would let it through here.
    const float R = std::isnan(radius) ? 1.f : std::max(radius, 1.f);
    const Rect box = brush_box(live.region, x, y, R);
    if (box.empty()) return Rect{};
    const float U = std::isnan(strength) ? 0.05f : std::clamp(strength, 0.05f, 1.f);
    brush_fields(live, box, mode, x, y, dx, dy, R, U);
    // Freezing and thawing leave the displacement alone, so no pixel needs rendering; the box
    // still tells the caller which part of the mask was worked on.
    if (mode >= uint8_t(LiquifyMode::FreezeMask)) return box;

    const std::vector<Rgba> colours = render_box(live, box);
    Result<TileMap*> tiles = session.document.layer_tiles_mut(live.layer_id);
    if (!tiles.ok()) return std::move(tiles).error();
    write_box(*tiles.value(), box, colours);
    return box;
}

Status Liquify::commit(EditSession& session, bool apply) {
    std::optional<LiquifySession>& slot = session.tool_state<LiquifySession>();
    if (!slot) return {};
    LiquifySession live = std::move(*slot);
    // The slot is emptied before anything can fail, so the session is over whatever happens next,
    // and a second call finds nothing to do.
    slot.reset();
    // The original tiles go back on both paths. When applying, this makes the step replace the
    // original pixels instead of the preview.
    Result<TileMap> restored = restore_source(session, live);
    if (!restored.ok()) return std::move(restored).error();
    TileMap warped = std::move(restored).value();
    if (!apply) return {};
    // write_box can create tiles for brushed areas that stayed transparent; they are dropped
    // before the step is recorded.
    warped.prune_empty_tiles();
    return session.execute(std::make_unique<ReplaceLayerTiles>(live.layer_id, std::move(warped), "Liquify"));
}

// Rewriting the mask leaves existing warps as they are, since freeze values matter to later brush
// steps alone. Inverting turns 0.3 into 0.7.
Status Liquify::set_freeze_mask(EditSession& session, uint8_t mode) {
    std::optional<LiquifySession>& slot = session.tool_state<LiquifySession>();
    if (!slot) return no_session();
    for (float& v : slot->freeze_mask) {
        if (mode == uint8_t(FreezeMaskFill::Clear))
            v = 0.f;
        else if (mode == uint8_t(FreezeMaskFill::All))
            v = 1.f;
        else
            v = 1.f - v;
    }
    return {};
}

std::optional<FreezeMaskBytes> Liquify::freeze_mask_bytes(const EditSession& session) {
    const LiquifySession* live = session.find_tool_state<LiquifySession>();
    if (!live) return std::nullopt;
    // The test looks at the float values, so a mask holding just 0.001 still returns a result
    // although its bytes round to 0.
    if (std::none_of(live->freeze_mask.begin(), live->freeze_mask.end(), [](float v) { return v > 0.f; }))
        return std::nullopt;
    FreezeMaskBytes out{live->region, std::vector<uint8_t>(live->freeze_mask.size())};
    for (size_t i = 0; i < out.bytes.size(); ++i)
        out.bytes[i] = uint8_t(std::clamp(round_half_away(live->freeze_mask[i] * 255.f), 0.f, 255.f));
    return out;
}

// Modes above 6 share the last label, just as they thaw in apply_brush; the cap also keeps the
// index inside the table.
std::string_view Liquify::tool_label(uint8_t mode) { return kToolLabels[std::min<size_t>(mode, 6)]; }

}  // namespace orvane
