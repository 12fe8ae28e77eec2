/*
 * Runs one of five effects on the active layer. Super Zoom takes its own path, since it resizes
 * the whole document. The others compute a processed copy of the layer's tiles without looking at
 * the selection, and apply_neural_filter then blends that copy through the selection and records
 * it as one step. Those helpers never change the document, so an error from one leaves it as it
 * was. Strength arrives as s, where 1 is 100 percent, and each effect turns it into its own radii,
 * thresholds or mix.
 */
#include "image/neural_filters.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "image/filter_on_active_layer.h"
#include "image/image_size.h"
#include "image/image_sources.h"
#include "model/undo_steps_pixels.h"
#include "ops/apply_op.h"
#include "pixels/blur/blur_filters.h"
#include "pixels/resample_raster.h"
#include "pixels/tile_blend.h"
#include "pixels/tile_pixel_walk.h"
#include "selection/select_subject.h"

namespace orvane {
namespace {

float luma(const float* p) { return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]; }

// The toned colour of Colorize, mixed by s.
void colorize(float* rgba, size_t count, float s) {
    for (size_t i = 0; i < count; ++i) {
        float* p = rgba + 4 * i;
        const float L = luma(p);
        float t[3];
        // Only the luma of the old colour picks the tone: shadows lean to blue, midtones to green,
        // highlights to orange. The bands switch at 0.3 and 0.6 without a transition.
        if (L <= 0.3f)
            t[0] = 0.72f * L, t[1] = 0.8f * L, t[2] = L;
        else if (L <= 0.6f)
            t[0] = 0.84f * L, t[1] = 0.92f * L, t[2] = 0.78f * L;
        else
            t[0] = L, t[1] = 0.86f * L, t[2] = 0.74f * L;
        // A luma of 0.5 gives the tone (0.462, 0.506, 0.429) after the 1.1 gain, and s = 1
        // replaces the colour with it entirely. Alpha is left alone.
        for (int c = 0; c < 3; ++c) p[c] = p[c] + s * (std::clamp(t[c] * 1.1f, 0.f, 1.f) - p[c]);
    }
}

bool skin_toned(const float* p) {
    const float mx = std::max({p[0], p[1], p[2]}), mn = std::min({p[0], p[1], p[2]}), d = mx - mn;
    // A grey has no hue, and d is a divisor below.
    if (d < 1e-6f) return false;
    const float l = (mx + mn) / 2.f;
    const float sat = l > 0.5f ? d / (2.f - mx - mn) : d / (mx + mn);
    float h;
    if (p[0] == mx)
        h = ((p[1] - p[2]) / d + (p[1] < p[2] ? 6.f : 0.f)) / 6.f;
    else if (p[1] == mx)
        h = ((p[2] - p[0]) / d + 2.f) / 6.f;
    else
        h = ((p[0] - p[1]) / d + 4.f) / 6.f;
    // Hue is counted in turns, so the accepted range wraps through red, from 342 degrees to about
    // 50. The colour (0.8, 0.6, 0.5) has hue 0.056, saturation 0.43 and lightness 0.65 and passes.
    return (h < 0.14f || h > 0.95f) && sat >= 0.15f && sat < 0.75f && l >= 0.2f && l < 0.92f;
}

// Skin pixels moved toward the surface-blurred copy.
Result<TileMap> skin_smoothing(const TileMap& tiles, float s, const OpContext& context) {
    Result<TileMap> blurred = apply_op("filter.blur.surface", tiles, nullptr,
                                       {{"radius", 9.f * s + 3.f}, {"threshold", 18.f * s + 12.f}}, context);
    if (!blurred) return blurred.error();
    // The mix never falls below 0.17, however low the strength, and reaches 0.85 at 100 percent,
    // which keeps some of the original texture.
    const float k = std::max(s, 0.2f) * 0.85f;
    TileMap out = tiles;
    for (const TileCoord& c : tiles.sorted_coords()) {
        const float* soft = blurred->tile(c.tx, c.ty);
        if (!soft) continue;
        float* px = out.tile_mut(c.tx, c.ty);
        for (size_t i = 0; i < kMaskTileFloats; ++i) {
            float* p = px + 4 * i;
            // `out` starts as a copy and each pixel is tested before it is written, so the test
            // sees the original colour.
            if (!(p[3] > 0.f) || !skin_toned(p)) continue;
            for (int ch = 0; ch < 3; ++ch) p[ch] = p[ch] + (soft[4 * i + ch] - p[ch]) * k;
        }
    }
    return out;
}

// The subject kept sharp over a Gaussian-blurred rest; the subject mask is taken from the
// composite directly, so no selection step is recorded behind the history's back.
Result<TileMap> depth_blur(const EditSession& session, const TileMap& tiles, float s) {
    Result<DenseBuffer> flat = read_image_source(session, uint32_t(ImageSource::Merged), LayerId{});
    if (!flat) return flat.error();
    Result<MaskTiles> subject = select_subject_mask(*flat);
    if (!subject) return subject.error();
    const Rect canvas = document_rect(session);
    Result<TileMap> blurred = gaussian_blur_tiles(tiles, (18.f * s + 2.f) * 0.5f, nullptr, canvas);
    if (!blurred) return blurred.error();
    for (const TileCoord& c : blurred->sorted_coords()) {
        const float* m = subject->tile(c.tx, c.ty);
        // No mask tile means no subject there, and the tile stays blurred.
        if (!m) continue;
        const float* sharp = tiles.tile(c.tx, c.ty);
        float* out = blurred->tile_mut(c.tx, c.ty);
        const int32_t x0 = c.tx * kTileSize, y0 = c.ty * kTileSize;
        for (int32_t j = 0; j < kTileSize; ++j)
            for (int32_t k = 0; k < kTileSize; ++k) {
                if (!canvas.contains(x0 + k, y0 + j)) continue;
                const size_t i = size_t(j) * kTileSize + size_t(k);
                if (!(m[i] > 0.f)) continue;
                for (int ch = 0; ch < 4; ++ch) {
                    // A blur can reach into tiles the layer does not have; their sharp side counts
                    // as fully transparent.
                    const float a = sharp ? sharp[4 * i + ch] : 0.f;
                    // The mask value is the weight, so 0.25 goes a quarter of the way back to the
                    // sharp pixel. Alpha is mixed as well, so the subject regains its own edge and
                    // not the blurred one.
                    out[4 * i + ch] = out[4 * i + ch] + m[i] * (a - out[4 * i + ch]);
                }
            }
    }
    return std::move(*blurred);
}

// The document at twice its size, then sharpened; a layer that cannot be sharpened keeps
// the enlargement as its own step.
Status super_zoom(EditSession& session, float s) {
    const Document& doc = session.document;
    // Opened before the resize so that the enlargement and the sharpening both fall inside the
    // group that merge() joins.
    EditSession::StepGroup group(session);
    ORVANE_TRY(resize_image(session, doc.width * 2, doc.height * 2, uint32_t(ResampleMethod::Automatic)));
    const Status sharpened = run_filter_on_active_layer(
        session, "filter.sharpen.unsharp_mask", {{"amount", 120.f * s + 40.f}, {"radius", 1.2f}, {"threshold", 2.f}});
    if (sharpened.ok()) group.merge("Neural Filters");
    return {};
}

}  // namespace

Status apply_neural_filter(EditSession& session, uint32_t type, float strength) {
    const float s = strength / 100.f;
    const NeuralFilter filter = type > 4 ? NeuralFilter::SkinSmoothing : NeuralFilter(type);
    // Leaves before the tile path, which replaces one layer's tiles and cannot express a change of
    // document size.
    if (filter == NeuralFilter::SuperZoom) return super_zoom(session, s);
    Result<LayerId> active = session.active_layer_id();
    if (!active) return active.error();
    Result<const TileMap*> found = session.document.layer_tiles(*active);
    if (!found) return found.error();
    const TileMap& tiles = **found;
    const OpContext context{document_rect(session), session.foreground, session.background};
    // Only a starting value: every branch of the switch, default included, assigns `processed`
    // before it is read.
    Result<TileMap> processed = CoreError::message("no active layer");
    switch (filter) {
        case NeuralFilter::JpegArtifacts:
            processed = apply_op("filter.blur.surface", tiles, nullptr,
                                 {{"radius", 4.f * s + 2.f}, {"threshold", 20.f * s + 8.f}}, context);
            break;
        case NeuralFilter::DepthBlur: processed = depth_blur(session, tiles, s); break;
        case NeuralFilter::Colorize:
            processed = map_layer_pixels_in_selection(tiles, nullptr, [s](float* p, size_t n) { colorize(p, n, s); });
            break;
        default: processed = skin_smoothing(tiles, s, context); break;
    }
    if (!processed) return processed.error();
    const MaskTiles* selection = session.document.selection ? &*session.document.selection : nullptr;
    // The one place where the selection takes effect. The effects above run on the whole layer, so
    // blurs near the selection's edge still draw on pixels outside it.
    TileMap merged = blend_tiles_through_mask(tiles, std::move(*processed), selection);
    return session.execute(std::make_unique<ReplaceLayerTiles>(*active, std::move(merged), "Neural Filters"));
}

}  // namespace orvane
