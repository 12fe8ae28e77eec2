// One first picture of a live preview on the painter's 24-megapixel stack (painter_stack.h:
// the photo, its inverted copy with a drop shadow, a Levels layer over both, the copy
// previewed) at the canvas's level of fit zoom (2), the whole document shown, for a value of
// a Levels or a Curves dialog, as a drag makes one per value it shows: the dialog's first
// picture (ReducedLayersPreview, canvas/layer_preview_picture.h: the layers below and the
// shadow composited once, each value the layer and those above) beside the same picture
// made by running the operation on the reduced layer and compositing the whole reduced
// stack cell by cell (`peer_ms`, what each value cost before). `ratio` is ours to the peer,
// `mean_difference` the mean of the two pictures' byte differences over every texel (the
// first picture stands in; the exact one follows). The medians of kValues values.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "canvas/preview_texels.h"
#include "canvas/reduced_layers.h"
#include "canvas/reduced_layers_preview.h"
#include "canvas/shown_cells.h"
#include "commands/core_startup.h"
#include "layers/apply_op_to_layer_copy.h"
#include "live_window.h"
#include "ops/op_table.h"
#include "painter_stack.h"

namespace orvane {
namespace {

using bench::Clock;
using bench::ms_since;

constexpr uint8_t kLevel = 2;
constexpr int kValues = 7;

struct PictureCase {
    const char* op;
    const char* key;
    const char* mirror;  // a key that follows it, or empty
    float from, to;
};

// What every value cost before: the operation on the whole reduced layer, then the reduced
// stack composited for each cell.
Result<std::shared_ptr<PreviewTexels>> peer_picture(ReducedLayers& layers, const Document& doc, LayerId layer,
                                                    const LayerOpInputs& inputs, const std::string& op,
                                                    const ParamMap& params) {
    std::optional<Document> reduced = layers.document_at(doc, kLevel);
    if (!reduced) return CoreError::message("the stack does not reduce");
    TileMap* tiles = *reduced->layer_tiles_mut(layer);
    LayerOpInputs at_level = inputs;
    at_level.context.rect = Rect{0, 0, int32_t(reduced->width), int32_t(reduced->height)};
    Result<TileMap> result = apply_op_to_layer_copy(at_level, op, *tiles, op_params_at_level(op, params, kLevel));
    if (!result.ok()) return result.error();
    *tiles = std::move(result).value();
    return texels_of_shown_cells(doc.width, doc.height, kLevel, std::nullopt,
                                 [&](const Rect& cell) { return reduced_texels_of_rect(*reduced, cell, kLevel); });
}

double mean_difference(const PreviewTexels& a, const PreviewTexels& b) {
    double sum = 0;
    size_t n = 0;
    for (size_t k = 0; k < std::min(a.images.size(), b.images.size()); ++k) {
        const std::vector<uint8_t>& x = a.images[k].rgba;
        const std::vector<uint8_t>& y = b.images[k].rgba;
        for (size_t i = 0; i < std::min(x.size(), y.size()); ++i) sum += std::abs(int(x[i]) - int(y[i]));
        n += std::min(x.size(), y.size());
    }
    return n ? sum / double(n) : 0;
}

void BM_FirstPicture(benchmark::State& state, PictureCase c) {
    start_core(CoreServices{});
    Document doc = bench::painter_stack_document();
    ask_map_revisions(doc);
    const LayerId layer = doc.layers[1].id;
    EditSession session(doc.clone());
    std::vector<double> ours, peer, difference;
    for (auto _ : state) {
        // Every picture at the canvas's level (a slow one would make the next coarser).
        ReducedLayersPreview preview(std::numeric_limits<double>::infinity());
        ReducedLayers layers;
        for (int k = 0; k <= kValues; ++k) {
            ParamMap params;
            params[c.key] = c.from + (c.to - c.from) * float(k) / float(kValues);
            if (*c.mirror) params[c.mirror] = params[c.key];
            const LayerOpInputs inputs = layer_op_inputs(session, c.op, params);
            const auto t0 = Clock::now();
            Result<std::shared_ptr<PreviewTexels>> mine =
                preview.work(doc.clone(), layer, inputs, c.op, params, kLevel)();
            const double our_ms = ms_since(t0);
            const auto t1 = Clock::now();
            Result<std::shared_ptr<PreviewTexels>> theirs = peer_picture(layers, doc, layer, inputs, c.op, params);
            const double peer_ms = ms_since(t1);
            if (!mine.ok() || !theirs.ok()) {
                state.SkipWithError("no picture");
                return;
            }
            if (k == 0) continue;  // the first value reduces the layers and composites what stays
            ours.push_back(our_ms);
            peer.push_back(peer_ms);
            difference.push_back(mean_difference(*mine.value(), *theirs.value()));
        }
        state.SetIterationTime(bench::median(ours) / 1e3);
    }
    state.counters["ours_ms"] = bench::median(ours);
    state.counters["peer_ms"] = bench::median(peer);
    state.counters["ratio"] = bench::median(ours) / bench::median(peer);
    state.counters["mean_difference"] = *std::max_element(difference.begin(), difference.end());
    state.counters["load"] = bench::load_average();
}

}  // namespace

BENCHMARK_CAPTURE(BM_FirstPicture, levels, PictureCase{"image.adjust.levels", "in_black", "rgb_in_black", 0.f, 60.f})
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_FirstPicture, curves, PictureCase{"image.adjust.curves", "p25", "", 40.f, 120.f})
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace orvane
