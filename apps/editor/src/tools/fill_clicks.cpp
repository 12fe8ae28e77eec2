#include "tools/fill_clicks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "app/app.h"
#include "base/numeric.h"
#include "composite/compositor.h"
#include "layers/smart_objects.h"
#include "paint/fill_and_stroke.h"
#include "paint/magic_eraser.h"
#include "selection/color_region.h"
#include "selection/mask_combine.h"
#include "selection/select_with_mode.h"

namespace orvane {

namespace {

Rect document_rect(const EditSession& session) {
    return Rect{0, 0, int32_t(session.document.width), int32_t(session.document.height)};
}

// The tools' Tolerance (0 … 255) as the colour distance the region allows.
float region_tolerance(const App& app) {
    const float t = app.tool_options.tolerance / 255.f;
    return std::isnan(t) ? 0.f : std::clamp(t, 0.f, 1.f);
}

}  // namespace

ClickPixel click_pixel(ViewPoint at) {
    return ClickPixel{saturate_cast<int32_t>(std::floor(double(at.x))), saturate_cast<int32_t>(std::floor(double(at.y)))};
}

Status paint_bucket_click(App& app, EditSession& session, ClickPixel at) {
    const Rect doc = document_rect(session);
    Result<LayerId> layer = session.active_layer_id();
    if (!layer.ok() || !doc.contains(at.x, at.y)) return {};
    // As the gradient: a fill of a smart object's rendered pixels would not last.
    if (Status editable = ensure_not_smart_object(session, *layer); !editable) return editable;
    const auto& o = app.tool_options;
    const float t = region_tolerance(app);
    MaskTiles region;
    if (o.sample_all_layers) {
        const DenseBuffer flat = composite_visible_layers(session.document, doc);
        const PixelSampler sample = [&flat](int32_t x, int32_t y) { return flat.pixel_at(x, y); };
        region = o.anti_alias ? color_region_mask_antialiased(sample, doc, at.x, at.y, t, o.contiguous)
                              : color_region_mask_merged(flat, doc, at.x, at.y, t, o.contiguous);
    } else {
        Result<const TileMap*> tiles = session.document.layer_tiles(*layer);
        ORVANE_TRY(tiles);
        const TileMap& source = **tiles;
        const PixelSampler sample = [&source](int32_t x, int32_t y) { return source.read_pixel(x, y); };
        region = o.anti_alias ? color_region_mask_antialiased(sample, doc, at.x, at.y, t, o.contiguous)
                              : color_region_mask_layer(source, doc, at.x, at.y, t, o.contiguous);
    }
    std::optional<MaskTiles>& selection = session.document.selection;
    if (selection) region = combine_masks(region, *selection, SelectionMode::Intersect);
    // The region stands in for the selection during the one fill; no selection step.
    std::optional<MaskTiles> kept = std::exchange(selection, std::move(region));
    const Rgb fg{app.tools.foreground[0], app.tools.foreground[1], app.tools.foreground[2]};
    const Status filled = fill_selection_with_color(session, fg, app.tool_options.paint[0], 0, false, "Paint Bucket");
    session.document.selection = std::move(kept);
    return filled;
}

Status magic_wand_click(App& app, EditSession& session, ClickPixel at, ModifierFlags mods) {
    const Rect doc = document_rect(session);
    if (!doc.contains(at.x, at.y)) return {};
    const auto& o = app.tool_options;
    const float t = region_tolerance(app);
    Result<LayerId> layer = session.active_layer_id();
    MaskTiles mask;
    if (!layer.ok() || o.sample_all_layers) {
        const DenseBuffer flat = composite_visible_layers(session.document, doc);
        const PixelSampler sample = [&flat](int32_t x, int32_t y) { return flat.pixel_at(x, y); };
        const Rgba seed = flat.pixel_at(at.x, at.y);
        mask = o.anti_alias ? color_region_mask_antialiased_view(sample, doc, at.x, at.y, seed, t, o.contiguous)
                            : color_region_mask_view(sample, doc, at.x, at.y, seed, t, o.contiguous);
    } else {
        Result<const TileMap*> tiles = session.document.layer_tiles(*layer);
        ORVANE_TRY(tiles);
        const TileMap& source = **tiles;
        const PixelSampler sample = [&source](int32_t x, int32_t y) { return source.read_pixel(x, y); };
        const Rgba seed = source.read_pixel(at.x, at.y);
        mask = o.anti_alias ? color_region_mask_antialiased_view(sample, doc, at.x, at.y, seed, t, o.contiguous)
                            : color_region_mask_view(sample, doc, at.x, at.y, seed, t, o.contiguous);
    }
    return select_with_mode(session, std::move(mask), selection_mode_from(mods));
}

Status magic_eraser_click(App& app, EditSession& session, ClickPixel at) {
    const auto& o = app.tool_options;
    return magic_eraser(session, at.x, at.y, app.tool_options.tolerance / 255.f, o.contiguous, o.anti_alias,
                        o.sample_all_layers, app.tool_options.paint[0]);
}

void eyedropper_click(App& app, const EditSession& session, ClickPixel at, ModifierFlags mods) {
    const DenseBuffer one = composite_visible_layers(session.document, Rect{at.x, at.y, 1, 1});
    if (one.pixels.empty()) return;
    const Rgba& p = one.pixels.front();
    if (!(p.a > 0.f)) return;
    std::array<float, 3>& colour = (mods & kModAlt) ? app.tools.background : app.tools.foreground;
    colour = {p.r, p.g, p.b};
}

}  // namespace orvane
