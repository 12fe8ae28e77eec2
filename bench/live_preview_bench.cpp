// A live preview on a 6000 × 4000 photo-like layer at fit zoom in the canvas of a
// 1440 × 900 window (Levels, Curves, Hue/Saturation, Gaussian Blur radius 12): from a value
// change to the frame whose textures show the first picture over the whole visible area
// (`first_ms`), and to the frame that shows the full-resolution preview (`full_ms`); the
// same dialog without the first picture (the operation marked neither pointwise nor with
// level lengths: the path of before, `full_before_ms`); beside the operation alone on the
// displayed level's pixels (a blur's radius reduced alike) turned into texels
// (`display_level_ms`). Five alternated pairs, medians, ratios
// `ratio_first_to_display_level` and `ratio_full_to_before`; `opening_first_ms` is the first
// picture of the dialog's first values, which also reduces the layers once. Gaussian Blur's
// preview is streamed into texels, which stay on the canvas: its full preview is the frame
// whose texels are the full update's, not the first picture's. The load average at the start
// and the end is printed beside the figures.
//
// BM_StackPreviewFrames: the same dialogs on the painter's 24-megapixel stack
// (painter_stack.h), the inverted copy with its drop shadow active under the Levels layer:
// from a value change, the longest share one frame took on this (the GUI) thread
// (`gui_frame_ms`: the dialog's step and the textures), the time to the frame that shows
// the first picture at the canvas's level (`first_ms`) and to the frame that shows the
// full-resolution preview whole (`full_ms`), and whether any frame showed chunks of two
// pictures (`mixed_frames`), beside the same work done alone in one frame: the operation
// on the copy at full resolution, the visible area composited with the shadow and the Levels
// layer and made into texels (`alone_ms`); `ratio_gui_frame_to_alone`; load at start and end.
// Cancel: the frame of the answer with the full preview shown (`cancel_frame_ms`, the answer's
// own share `cancel_answer_ms`, the rest the canvas's textures within the frame's share) and
// while the update of new values runs (`cancel_running_frame_ms`, `cancel_running_answer_ms`), the time until the threads it
// left (the preview's pixels freed, the stopped update) have ended (`cancel_end_ms`), beside
// the preview's pixels freed alone at once, as Cancel did in its frame (`cancel_alone_ms`);
// `ratio_cancel_frame_to_alone`.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "commands/core_startup.h"
#include "composite/compositor.h"
#include "dialogs/operation_dialog.h"
#include "layers/apply_op_to_layer_copy.h"
#include "live_window.h"
#include "painter_stack.h"
#include "canvas/preview_texels.h"
#include "ops/op_registry.h"
#include "ops/op_table.h"
#include "pixels/level_reduce.h"

namespace orvane {
namespace {

using bench::Clock;
using bench::kFrameShareSeconds;
using bench::kPairs;
using bench::load_average;
using bench::median;
using bench::ms_since;
constexpr int32_t kWidth = bench::kLiveWidth, kHeight = bench::kLiveHeight;

const TileMap& photo() { return bench::live_photo(); }

// One window frame: the dialog's preview step, then the textures within the frame's share.
void frame(bench::LiveWindow& w, OperationDialog& dialog) {
    dialog.preview(w.app);
    w.textures_frame();
}

// Frames from a value change: the milliseconds to the first frame whose visible area
// is drawn, and to the frame that shows the finished full-resolution preview.
std::pair<double, double> follow(bench::LiveWindow& w, OperationDialog& dialog) {
    const auto t0 = Clock::now();
    double first = -1;
    for (;;) {
        frame(w, dialog);
        const bool current = w.visible_current();
        if (current && first < 0) first = ms_since(t0);
        // A streamed preview stays on the canvas as texels: done once they are not
        // the first picture's.
        if (current && !dialog.preview_in_progress() && !dialog.shows_first_picture(w.view()) && !w.view().texture_job)
            return {first, ms_since(t0)};
        bench::frame_gap();
    }
}

// The operation alone on the displayed level: its reduced pixels (made beforehand) run
// through the operation and turned into texels.
double display_level_alone_ms(const std::string& op, const ParamMap& values, const TileMap& reduced, int32_t w,
                              int32_t h) {
    const auto t0 = Clock::now();
    LayerOpInputs inputs;
    inputs.context.rect = Rect{0, 0, w, h};
    const TileMap result = apply_op_to_layer_copy(inputs, op, reduced, values).value();
    Document d = make_new_document("level", uint32_t(w), uint32_t(h), {0.f, 0.f, 0.f, 1.f}, 72.f);
    *d.layers.front().tiles() = result;
    const DisplayImage texels = display_texels_of(composite_visible_layers(d, Rect{0, 0, w, h}), w, h, 0);
    benchmark::DoNotOptimize(texels.rgba.data());
    return ms_since(t0);
}

// The entry of `op` as registered, or without its first picture (neither pointwise nor
// with level lengths), in the table's place of the original.
void mark_first_picture(const OpEntry& registered, bool first_picture) {
    OpEntry entry = registered;
    if (!first_picture) {
        entry.pointwise = false;
        entry.level_lengths.clear();
    }
    register_op(std::move(entry));
}

struct PreviewCase {
    const char* op;
    ParamMap a, b;  // two values to change between
};

void BM_LivePreviewAtFitZoom(benchmark::State& state, PreviewCase preview) {
    start_core(CoreServices{});
    const std::string op = preview.op;
    const std::optional<OpSpec> spec = find_op_spec(op);
    if (!spec || !op_previews_at_level(op)) return state.SkipWithError("no entry with a first picture");
    const OpEntry registered = *find_op(op);
    bench::LiveWindow w(bench::photo_document());
    const uint8_t level = texture_level_for_zoom(w.view().zoom);
    const int32_t lw = int32_t(size_at_level(kWidth, level)), lh = int32_t(size_at_level(kHeight, level));
    const TileMap reduced = reduce_tiles_to_level(photo(), kWidth, kHeight, level);
    bench::PairedFigures f;
    std::vector<double> opening;
    const double load_start = load_average();
    for (auto _ : state) {
        for (int pair = 0; pair < kPairs; ++pair) {
            const ParamMap& next = pair % 2 ? preview.a : preview.b;
            const ParamMap& other = pair % 2 ? preview.b : preview.a;
            // Which side goes first alternates too, so that neither always runs in the
            // other's wake (its pixels being let go, the pool warming up).
            for (const bool marked : pair % 2 ? std::array{false, true} : std::array{true, false}) {
                mark_first_picture(registered, marked);
                w.app.prepare_filter_dialog(*spec, other);
                auto* dialog = dynamic_cast<OperationDialog*>(w.app.dialogs.top());
                if (!dialog) return state.SkipWithError("no dialog");
                const auto [opened, settled] = follow(w, *dialog);
                for (const auto& [key, value] : next) dialog->state().values[key] = value;
                dialog->state().changed = true;
                const auto [shown, done] = follow(w, *dialog);
                w.app.dialogs.answer(w.app, *dialog, DialogAnswer::Cancel);
                while (w.view().texture_job || !w.visible_current()) {
                    update_view_textures_within(w.view(), w.host, w.visible(), kFrameShareSeconds);
                    bench::frame_gap();
                }
                (void)settled;
                if (marked) {
                    opening.push_back(opened);
                    f.first.push_back(shown);
                    f.full.push_back(done);
                } else {
                    f.before.push_back(done);
                }
            }
            f.alone.push_back(display_level_alone_ms(
                op, op_params_at_level(op, resolve_op_params(spec->params, next), level), reduced, lw, lh));
            f.close_pair();
        }
        state.SetIterationTime(median(f.first) / 1e3);
    }
    mark_first_picture(registered, true);
    f.report(state, level, load_start);
    state.counters["opening_first_ms"] = median(opening);
}

BENCHMARK_CAPTURE(BM_LivePreviewAtFitZoom, levels,
                  PreviewCase{"image.adjust.levels",
                             {{"in_black", 10.f}, {"in_white", 240.f}, {"rgb_in_black", 10.f}, {"rgb_in_white", 240.f}},
                             {{"in_black", 30.f}, {"in_white", 200.f}, {"rgb_in_black", 30.f}, {"rgb_in_white", 200.f}}})
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_LivePreviewAtFitZoom, curves,
                  PreviewCase{"image.adjust.curves", {{"p25", 90.f}, {"p75", 220.f}}, {{"p25", 40.f}, {"p75", 170.f}}})
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_LivePreviewAtFitZoom, gaussian_blur_12,
                  PreviewCase{"filter.blur.gaussian", {{"radius", 12.f}}, {{"radius", 11.f}}})
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_LivePreviewAtFitZoom, hue_saturation,
                  PreviewCase{"image.adjust.hue_saturation", {{"hue", 30.f}, {"master_hue", 30.f}},
                             {{"hue", -50.f}, {"master_hue", -50.f}, {"saturation", 20.f}, {"master_saturation", 20.f}}})
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// How many chunks of `now` differ from `was`: a frame changing some but not all of the
// chunks that end up changed shows two pictures at once.
size_t changed_chunks(const std::vector<std::vector<uint8_t>>& was, const std::vector<std::vector<uint8_t>>& now) {
    size_t n = 0;
    for (size_t i = 0; i < now.size() && i < was.size(); ++i) n += was[i] != now[i];
    return n;
}

// Cancel's frame: the answer (its share in `answer_ms`), the frame's joining of ended
// threads and the textures within the frame's share.
double cancel_frame_ms(bench::LiveWindow& w, OperationDialog& dialog, std::vector<double>& answer_ms) {
    const auto t0 = Clock::now();
    w.app.dialogs.answer(w.app, dialog, DialogAnswer::Cancel);
    answer_ms.push_back(ms_since(t0));
    w.app.ending_threads.join_ended();
    w.textures_frame();
    return ms_since(t0);
}

// Frames until every thread of dropped work has ended and been joined.
double ms_until_ending_threads_end(bench::LiveWindow& w) {
    const auto t0 = Clock::now();
    while (w.app.ending_threads.running() != 0) {
        w.app.ending_threads.join_ended();
        bench::frame_gap();
    }
    return ms_since(t0);
}

void BM_StackPreviewFrames(benchmark::State& state, PreviewCase preview) {
    start_core(CoreServices{});
    const std::string op = preview.op;
    const std::optional<OpSpec> spec = find_op_spec(op);
    if (!spec) return state.SkipWithError("no entry");
    Document doc = bench::painter_stack_document();
    const LayerId copy = doc.layers[1].id;
    bench::LiveWindow w(std::move(doc), copy);
    w.settle();
    std::vector<double> gui, first, full, alone, mixed, cancel_frame, cancel_end, cancel_alone, cancel_running_frame,
        cancel_answer, cancel_running_answer;
    const double load_start = load_average();
    for (auto _ : state) {
        for (int pair = 0; pair < 2; ++pair) {
            const ParamMap& values = pair % 2 ? preview.b : preview.a;
            w.app.prepare_filter_dialog(*spec, pair % 2 ? preview.a : preview.b);
            auto* dialog = dynamic_cast<OperationDialog*>(w.app.dialogs.top());
            if (!dialog) return state.SkipWithError("no dialog");
            for (const auto& [key, value] : values) dialog->state().values[key] = value;
            dialog->state().changed = true;
            const auto t0 = Clock::now();
            double longest = 0, first_at = -1;
            size_t partial = 0;
            std::vector<std::vector<uint8_t>> was = w.shown_chunks();
            const size_t chunks = was.size();
            for (;;) {
                const auto f0 = Clock::now();
                frame(w, *dialog);
                longest = std::max(longest, ms_since(f0));
                const std::vector<std::vector<uint8_t>> now = w.shown_chunks();
                const size_t n = changed_chunks(was, now);
                if (n != 0 && n != chunks) ++partial;
                if (n != 0) was = now;
                if (first_at < 0 && shown_preview_texels(w.view()) && w.visible_current()) first_at = ms_since(t0);
                if (!dialog->preview_in_progress() && !shown_preview_texels(w.view()) && !w.view().texture_job &&
                    w.visible_current())
                    break;
                bench::frame_gap();
            }
            full.push_back(ms_since(t0));
            gui.push_back(longest);
            first.push_back(first_at);
            mixed.push_back(double(partial));
            const ParamMap used = dialog->state().values;
            // Cancel with the preview shown: the answer and the frame after it, then until
            // what it left to threads (the preview's pixels freed) has ended.
            cancel_frame.push_back(cancel_frame_ms(w, *dialog, cancel_answer));
            cancel_end.push_back(ms_until_ending_threads_end(w));
            w.settle();
            // The same work alone: the operation at full resolution, the visible area
            // composited and made into texels.
            const auto a0 = Clock::now();
            {
                const Document& d = w.session().document;
                Document after = d.clone();
                *after.layers[1].tiles() =
                    apply_op_to_layer_copy(w.session(), op, *d.layers[1].tiles(), used).value();
                const Rect visible = w.visible();
                const DisplayImage texels = display_texels_of(composite_visible_layers(after, visible), visible.width,
                                                              visible.height, w.level());
                benchmark::DoNotOptimize(texels.rgba.data());
                alone.push_back(ms_since(a0));
                // What Cancel did in its frame before: the preview's pixels freed at once.
                const auto f0 = Clock::now();
                *after.layers[1].tiles() = TileMap{};
                cancel_alone.push_back(ms_since(f0));
            }
            // Cancel while the update of new values is worked out: its frame.
            w.app.prepare_filter_dialog(*spec, values);
            dialog = dynamic_cast<OperationDialog*>(w.app.dialogs.top());
            if (!dialog) return state.SkipWithError("no dialog");
            for (const auto& [key, value] : used) dialog->state().values[key] = value;
            frame(w, *dialog);
            cancel_running_frame.push_back(cancel_frame_ms(w, *dialog, cancel_running_answer));
            (void)ms_until_ending_threads_end(w);
            w.settle();
        }
        state.SetIterationTime(median(full) / 1e3);
    }
    state.counters["gui_frame_ms"] = median(gui);
    state.counters["first_ms"] = median(first);
    state.counters["full_ms"] = median(full);
    state.counters["alone_ms"] = median(alone);
    state.counters["ratio_gui_frame_to_alone"] = median(gui) / median(alone);
    state.counters["mixed_frames"] = *std::max_element(mixed.begin(), mixed.end());
    state.counters["cancel_frame_ms"] = median(cancel_frame);
    state.counters["cancel_answer_ms"] = median(cancel_answer);
    state.counters["cancel_running_frame_ms"] = median(cancel_running_frame);
    state.counters["cancel_running_answer_ms"] = median(cancel_running_answer);
    state.counters["cancel_end_ms"] = median(cancel_end);
    state.counters["cancel_alone_ms"] = median(cancel_alone);
    state.counters["ratio_cancel_frame_to_alone"] = median(cancel_frame) / median(cancel_alone);
    state.counters["level"] = w.level();
    state.counters["load_start"] = load_start;
    state.counters["load_end"] = load_average();
}

BENCHMARK_CAPTURE(BM_StackPreviewFrames, levels,
                  PreviewCase{"image.adjust.levels",
                             {{"in_black", 30.f}, {"rgb_in_black", 30.f}},
                             {{"in_black", 10.f}, {"in_white", 200.f}, {"rgb_in_black", 10.f}, {"rgb_in_white", 200.f}}})
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_StackPreviewFrames, curves,
                  PreviewCase{"image.adjust.curves", {{"p25", 90.f}, {"p75", 220.f}}, {{"p25", 40.f}, {"p75", 170.f}}})
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_StackPreviewFrames, hue_saturation,
                  PreviewCase{"image.adjust.hue_saturation", {{"hue", 30.f}, {"master_hue", 30.f}},
                             {{"hue", -50.f}, {"master_hue", -50.f}, {"saturation", 20.f}, {"master_saturation", 20.f}}})
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace
}  // namespace orvane
