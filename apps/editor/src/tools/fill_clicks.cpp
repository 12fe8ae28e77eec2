#include "tools/fill_clicks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "app/app.h"
#include "base/cancel_flag.h"
#include "base/work_progress.h"
#include "canvas/doc_view.h"
#include "base/numeric.h"
#include "composite/compositor.h"
#include "layers/smart_objects.h"
#include "model/active_raster_layer.h"
#include "model/undo_steps_pixels.h"
#include "pixels/blend/fill_through_mask.h"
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

namespace {

// What the Paint Bucket reads, kept by value so that the fill can be worked out beside
// the frames from a copy of the document.
struct BucketFill {
    LayerId layer;
    ClickPixel at;
    float tolerance = 0.f;
    bool anti_alias = false, contiguous = false, sample_all_layers = false;
    Rgb colour;
    float opacity = 1.f;
};

// The layer's pixels filled through the region around the pixel (within the selection),
// as fill_selection_with_color fills through a selection.
Result<TileMap> paint_bucket_tiles(const Document& document, const BucketFill& f) {
    const Rect doc{0, 0, int32_t(document.width), int32_t(document.height)};
    Result<const TileMap*> layer_tiles = document.layer_tiles(f.layer);
    ORVANE_TRY(layer_tiles);
    MaskTiles region;
    {
        const ProgressStage walk(0.0, 0.8);
        if (f.sample_all_layers) {
            DenseBuffer flat;
            {
                const ProgressStage read(0.0, 0.5);
                flat = composite_visible_layers(document, doc);
            }
            const ProgressStage fill(0.5, 1.0);
            const PixelSampler sample = [&flat](int32_t x, int32_t y) { return flat.pixel_at(x, y); };
            region = f.anti_alias ? color_region_mask_antialiased(sample, doc, f.at.x, f.at.y, f.tolerance, f.contiguous)
                                  : color_region_mask_merged(flat, doc, f.at.x, f.at.y, f.tolerance, f.contiguous);
        } else {
            const TileMap& source = **layer_tiles;
            const PixelSampler sample = [&source](int32_t x, int32_t y) { return source.read_pixel(x, y); };
            region = f.anti_alias ? color_region_mask_antialiased(sample, doc, f.at.x, f.at.y, f.tolerance, f.contiguous)
                                  : color_region_mask_layer(source, doc, f.at.x, f.at.y, f.tolerance, f.contiguous);
        }
    }
    if (stop_raised()) return CoreError::stopped();
    if (document.selection) region = combine_masks(region, *document.selection, SelectionMode::Intersect);
    return fill_raster_through_mask(**layer_tiles, region, f.colour, f.opacity, 0, false);
}

bool fill_fits_frame(const Document& document, bool sample_all_layers) {
    const int64_t pixels = int64_t(document.width) * int64_t(document.height);
    return fits_frame_share(pixels, sample_all_layers ? int64_t(document.layers.size()) : 1, kFrameShareOfDab);
}

}  // namespace

Status paint_bucket_click(App& app, DocView& view, EditSession& session, ClickPixel at) {
    const Rect doc = document_rect(session);
    Result<LayerId> layer = session.active_layer_id();
    if (!layer.ok() || !doc.contains(at.x, at.y)) return {};
    // As the gradient: a fill of a smart object's rendered pixels would not last.
    if (Status editable = ensure_not_smart_object(session, *layer); !editable) return editable;
    // The fill's own refusals (a locked or non-raster layer) come at once, before any work.
    Result<LayerId> raster = active_raster_layer_id(session);
    ORVANE_TRY(raster);
    const auto& o = app.tool_options;
    const BucketFill f{*raster, at, region_tolerance(app), o.anti_alias, o.contiguous, o.sample_all_layers,
                       Rgb{app.tools.foreground[0], app.tools.foreground[1], app.tools.foreground[2]}, o.paint[0]};
    const auto commit = [layer = f.layer](EditSession& s, TileMap filled) {
        return s.execute(std::make_unique<ReplaceLayerTiles>(layer, std::move(filled), "Paint Bucket"));
    };
    // Windowless runs work every step out in its frame: their steps see its result.
    if (app.run.settings_frozen || fill_fits_frame(session.document, o.sample_all_layers)) {
        Result<TileMap> filled = paint_bucket_tiles(session.document, f);
        ORVANE_TRY(filled);
        return commit(session, std::move(*filled));
    }
    app.selection_work.start(
        view.view_id, view.session->edit_count(), "Paint Bucket Tool",
        [document = session.document, f, commit]() -> Result<WorkCommit> {
            Result<TileMap> filled = paint_bucket_tiles(document, f);
            ORVANE_TRY(filled);
            auto held = std::make_shared<TileMap>(std::move(*filled));
            return WorkCommit([held, commit](EditSession& s) { return commit(s, std::move(*held)); });
        },
        kWorkingOutFill);
    return {};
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
        const ProgressStage read(0.0, 0.5);
        flat = composite_visible_layers(document, doc);
        sample = [&flat](int32_t x, int32_t y) { return flat->pixel_at(x, y); };
    }
    const ProgressStage walk(flat ? 0.5 : 0.0, 1.0);
    const Rgba seed = sample(w.at.x, w.at.y);
    MaskTiles mask = w.anti_alias
                         ? color_region_mask_antialiased_view(sample, doc, w.at.x, w.at.y, seed, w.tolerance, w.contiguous)
                         : color_region_mask_view(sample, doc, w.at.x, w.at.y, seed, w.tolerance, w.contiguous);
    // A walk stopped early left part of the region out.
    if (stop_raised()) return CoreError::stopped();
    return mask;
}

bool region_fits_frame(const Document& document, const WandRegion& w) {
    const int64_t pixels = int64_t(document.width) * int64_t(document.height);
    return fits_frame_share(pixels, w.layer ? 1 : int64_t(document.layers.size()), kFrameShareOfClick);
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

Status magic_eraser_click(App& app, DocView& view, EditSession& session, ClickPixel at) {
    const auto& o = app.tool_options;
    const float tolerance = app.tool_options.tolerance / 255.f;
    // Windowless runs work every step out in its frame: their steps see its result.
    if (app.run.settings_frozen || fill_fits_frame(session.document, o.sample_all_layers))
        return magic_eraser(session, at.x, at.y, tolerance, o.contiguous, o.anti_alias, o.sample_all_layers,
                            app.tool_options.paint[0]);
    Result<LayerId> layer = active_raster_layer_id(session);
    ORVANE_TRY(layer);
    // A transparent pixel of the layer is refused at once, as in the frame.
    if (!o.sample_all_layers) {
        Result<const TileMap*> tiles = session.document.layer_tiles(*layer);
        ORVANE_TRY(tiles);
        if (!((*tiles)->read_pixel(at.x, at.y).a > 0.f)) return CoreError::message("nothing to erase here");
    }
    app.selection_work.start(
        view.view_id, view.session->edit_count(), "Magic Eraser Tool",
        [document = session.document, id = *layer, at, tolerance, contiguous = o.contiguous, anti_alias = o.anti_alias,
         all = o.sample_all_layers, opacity = o.paint[0]]() -> Result<WorkCommit> {
            Result<TileMap> erased =
                magic_eraser_tiles(document, id, at.x, at.y, tolerance, contiguous, anti_alias, all, opacity);
            ORVANE_TRY(erased);
            auto held = std::make_shared<TileMap>(std::move(*erased));
            return WorkCommit([held, id](EditSession& s) { return commit_magic_eraser(s, id, std::move(*held)); });
        },
        kWorkingOutErase);
    return {};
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
