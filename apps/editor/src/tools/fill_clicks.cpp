#include "tools/fill_clicks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "app/app.h"
#include "canvas/doc_view.h"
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

namespace {

// What the wand reads, kept by value so that the region can be worked out beside the
// frames from a copy of the document.
struct WandRegion {
    std::optional<LayerId> layer;  // none: the composite
    ClickPixel at;
    float tolerance = 0.f;
    bool anti_alias = false;
    bool contiguous = false;
};

Result<MaskTiles> magic_wand_region(const Document& document, const WandRegion& w) {
    const Rect doc{0, 0, int32_t(document.width), int32_t(document.height)};
    // The active layer's own pixels, else the composite flattened once.
    std::optional<DenseBuffer> flat;
    PixelSampler sample;
    if (w.layer) {
        Result<const TileMap*> tiles = document.layer_tiles(*w.layer);
        ORVANE_TRY(tiles);
        sample = [source = *tiles](int32_t x, int32_t y) { return source->read_pixel(x, y); };
    } else {
        flat = composite_visible_layers(document, doc);
        sample = [&flat](int32_t x, int32_t y) { return flat->pixel_at(x, y); };
    }
    const Rgba seed = sample(w.at.x, w.at.y);
    return w.anti_alias ? color_region_mask_antialiased_view(sample, doc, w.at.x, w.at.y, seed, w.tolerance, w.contiguous)
                        : color_region_mask_view(sample, doc, w.at.x, w.at.y, seed, w.tolerance, w.contiguous);
}

// About what a frame's share reads: a region over a few megapixels of one layer, or the
// composite of a few layers over fewer, is worked out beside the frames.
constexpr int64_t kFrameRegionWork = int64_t(1) << 22;

bool region_fits_frame(const Document& document, const WandRegion& w) {
    const int64_t pixels = int64_t(document.width) * int64_t(document.height);
    const int64_t layers = w.layer ? 1 : std::max<int64_t>(1, int64_t(document.layers.size()));
    return pixels * layers <= kFrameRegionWork;
}

}  // namespace

Status magic_wand_click(App& app, DocView& view, EditSession& session, ClickPixel at, ModifierFlags mods) {
    const Rect doc = document_rect(session);
    if (!doc.contains(at.x, at.y)) return {};
    const auto& o = app.tool_options;
    Result<LayerId> layer = session.active_layer_id();
    WandRegion w{std::nullopt, at, region_tolerance(app), o.anti_alias, o.contiguous};
    if (layer.ok() && !o.sample_all_layers) w.layer = *layer;
    const SelectionMode mode = selection_mode_from(mods);
    // Windowless runs work every step out in its frame: their steps see its result.
    if (app.run.settings_frozen || region_fits_frame(session.document, w)) {
        Result<MaskTiles> mask = magic_wand_region(session.document, w);
        ORVANE_TRY(mask);
        return select_with_mode(session, std::move(*mask), mode);
    }
    app.selection_work.start(view.view_id, view.session->edit_count(), "Magic Wand Tool",
                             [document = session.document, w, mode]() -> Result<std::unique_ptr<SetSelection>> {
                                 Result<MaskTiles> mask = magic_wand_region(document, w);
                                 ORVANE_TRY(mask);
                                 return selection_history_name(document, std::move(*mask), mode);
                             });
    return {};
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
