// The Layer Style dialog's live preview on a 6000 × 4000 document at fit zoom in the canvas
// of a 1440 × 900 window: the photo picture inset 500 px on a white background, with a drop
// shadow (distance 20, size 10) and a stroke switched on in the dialog, the stroke's size
// then changed 3 ↔ 5. From the value change to the frame that shows the edit's first
// picture over the visible area (the layers reduced to the displayed level, the style's
// lengths scaled to it: `first_ms`) and to the frame that shows the exact picture with no
// job left (`full_ms`); the same with first pictures off, as windows showed an edit before
// them (`full_before_ms`); beside the same work alone on the displayed level: the style at
// the level's lengths drawn and composited over the reduced layers (made beforehand) and
// turned into texels (`display_level_ms`). Five alternated pairs, medians, ratios
// `ratio_first_to_display_level` and `ratio_full_to_before`; `opening_first_ms` is the
// first picture of the dialog's opening values; the load at the start and the end.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "canvas/style_at_level.h"
#include "commands/core_startup.h"
#include "composite/compositor.h"
#include "dialogs/layer_style_dialog.h"
#include "live_window.h"
#include "pixels/level_reduce.h"

namespace orvane {
namespace {

using bench::Clock;
using bench::ms_since;

constexpr int32_t kInset = 500;
constexpr float kStrokeA = 3.f, kStrokeB = 5.f;

// White background, the photo picture inset on a layer of its own (active).
Document inset_photo_document(LayerId& photo) {
    Document doc = make_new_document("styled", bench::kLiveWidth, bench::kLiveHeight, {1.f, 1.f, 1.f, 1.f}, 72.f);
    Layer layer = doc.new_raster_layer("Photo");
    *layer.tiles() = bench::live_photo().copy_rect(
        Rect{kInset, kInset, bench::kLiveWidth - 2 * kInset, bench::kLiveHeight - 2 * kInset});
    photo = layer.id;
    doc.layers.push_back(std::move(layer));
    return doc;
}

// The document at the level: every layer's pixels reduced, the structure kept.
Document document_at_level(const Document& doc, uint8_t level) {
    Document out = doc.clone();
    out.width = size_at_level(doc.width, level);
    out.height = size_at_level(doc.height, level);
    for (Layer& l : out.layers)
        if (TileMap* tiles = l.tiles()) *tiles = reduce_tiles_to_level(*tiles, doc.width, doc.height, level);
    return out;
}

struct Followed {
    double first_ms = -1;  // the first picture over the visible area (or the exact one)
    double full_ms = -1;   // the exact picture, no job left
};

// Frames of the window after a change of the dialog: its preview step, then the textures.
Followed follow(bench::LiveWindow& w, LayerStyleDialog& dialog) {
    const auto t0 = Clock::now();
    const Rect visible = w.visible();
    Followed out;
    for (;;) {
        dialog.preview(w.app);
        w.textures_frame();
        const DocView& v = w.view();
        const bool current = w.visible_current();
        const bool first_shown = !v.dirty_rect && v.first_picture_area && *v.first_picture_area == visible;
        if (out.first_ms < 0 && (current || first_shown)) out.first_ms = ms_since(t0);
        if (current && !v.texture_job) {
            out.full_ms = ms_since(t0);
            return out;
        }
        bench::frame_gap();
    }
}

// The style alone on the displayed level: drawn at the level's lengths and composited over
// the reduced layers, turned into texels.
double display_level_alone_ms(Document& at_level, LayerId photo, const LayerStyle& style, uint8_t level,
                              const Rect& visible) {
    at_level.find_layer_mut(photo)->style = style_at_level(style, level);
    const int32_t step = 1 << level;
    const Rect r{visible.x / step, visible.y / step, (visible.width + step - 1) / step,
                 (visible.height + step - 1) / step};
    const auto t0 = Clock::now();
    const DisplayImage texels = display_texels_of(composite_visible_layers(at_level, r), r.width, r.height, 0);
    benchmark::DoNotOptimize(texels.rgba.data());
    return ms_since(t0);
}

LayerStyleDialog* open_dialog(bench::LiveWindow& w, float stroke_size) {
    w.app.run_command(nullptr, "layer.style.drop_shadow");
    auto* dialog = dynamic_cast<LayerStyleDialog*>(w.app.dialogs.find("layer_style"));
    if (!dialog) return nullptr;
    LayerStyleModel& m = dialog->model();
    for (size_t i = 0; i < m.entries.size(); ++i)
        if (m.entries[i].id == "layer.style.stroke" && !m.entries[i].on) flip_effect_entry(m, i);
    if (!dialog->set_page_value("layer.style.drop_shadow", "distance", 20.f) ||
        !dialog->set_page_value("layer.style.drop_shadow", "size", 10.f) ||
        !dialog->set_page_value("layer.style.stroke", "size", stroke_size))
        return nullptr;
    return dialog;
}

void BM_LayerStylePreviewAtFitZoom(benchmark::State& state) {
    start_core(CoreServices{});
    LayerId photo;
    Document doc = inset_photo_document(photo);
    bench::LiveWindow w(doc.clone(), photo);
    const uint8_t level = w.level();
    const Rect visible = w.visible();
    Document at_level = document_at_level(doc, level);
    w.settle();
    bench::PairedFigures f;
    std::vector<double> opening;
    const double load_start = bench::load_average();
    for (auto _ : state) {
        for (int pair = 0; pair < bench::kPairs; ++pair) {
            const float next = pair % 2 ? kStrokeA : kStrokeB, other = pair % 2 ? kStrokeB : kStrokeA;
            // Which side goes first alternates too.
            for (const bool first_pictures : pair % 2 ? std::array{false, true} : std::array{true, false}) {
                set_first_pictures(first_pictures);
                LayerStyleDialog* dialog = open_dialog(w, other);
                if (!dialog) return state.SkipWithError("the dialog did not open with its values");
                const Followed opened = follow(w, *dialog);
                if (!dialog->set_page_value("layer.style.stroke", "size", next))
                    return state.SkipWithError("no stroke page");
                const Followed shown = follow(w, *dialog);
                if (first_pictures) {
                    opening.push_back(opened.first_ms);
                    f.first.push_back(shown.first_ms);
                    f.full.push_back(shown.full_ms);
                    const LayerStyle& style = *w.session().document.find_layer(photo)->style;
                    f.alone.push_back(display_level_alone_ms(at_level, photo, style, level, visible));
                } else {
                    f.before.push_back(shown.full_ms);
                }
                w.app.dialogs.answer(w.app, *dialog, DialogAnswer::Cancel);
                w.settle();
            }
            f.close_pair();
        }
        state.SetIterationTime(bench::median(f.first) / 1e3);
    }
    set_first_pictures(true);
    f.report(state, level, load_start);
    state.counters["opening_first_ms"] = bench::median(opening);
}
BENCHMARK(BM_LayerStylePreviewAtFitZoom)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace
}  // namespace orvane
