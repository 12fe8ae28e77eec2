// ReducedLayers' composition ahead: an edit's first picture made beside the frames when it
// is more than a frame's share of work (a 24-megapixel stack with an effect and an
// adjustment layer at fit zoom).
#include <tbb/task_arena.h>

#include <algorithm>
#include <optional>
#include <system_error>
#include <utility>

#include "base/cancel_flag.h"
#include "canvas/reduced_layers.h"
#include "composite/effect_region.h"
#include "platform/frame_wake.h"
#include "platform/system.h"

namespace orvane {
namespace {

// About what a frame's share composites at the level on a busy machine: a few layers over a
// quarter-size view of a 24-megapixel photo are beyond it, a small document's are not.
constexpr int64_t kFrameWork = int64_t(1) << 22;

// The level's pixels of reach an effect's planes cover for one layer's worth of work: a
// wide stroke, glow or far shadow walks its sweeps and blurs over a band that wide around
// the content (a 250-pixel stroke on a 2000-pixel square at fit zoom is several layers).
constexpr int32_t kReachPerLayerWork = 32;
// A style whose reach has no bound works its whole rectangle.
constexpr int64_t kUnboundedStyleWork = 16;

int64_t style_work(const LayerStyle& style, uint8_t level) {
    const std::optional<int32_t> reach = effect_content_reach(style);
    if (!reach) return kUnboundedStyleWork;
    return 1 + int64_t((*reach >> level) / kReachPerLayerWork);
}

// The layers composited (groups, adjustment and fill layers each one), their masks and
// their effects.
int64_t layer_work(const LayerChildren& layers, uint8_t level) {
    int64_t n = 0;
    for (const Layer& layer : layers) {
        if (!layer.props.visible) continue;
        n += 1 + (layer.style ? style_work(*layer.style, level) : 0) + (layer.mask ? 1 : 0);
        if (const LayerChildren* children = layer.children()) n += layer_work(*children, level);
    }
    return n;
}

// Each effect works planes of its own over the layer's content at the level (a bevel's
// blurs and lighting, a stroke's distances, a shadow's blur): one and a half times the
// compositing of a layer there. A photo with any one effect at fit zoom is beyond a frame's
// share; a few effects on a block of a smaller picture are not.
constexpr int64_t kEffectWorkNumerator = 3, kEffectWorkDenominator = 2;

int64_t effect_count(const LayerStyle& style) {
    const Copies& c = style.copies;
    return int64_t(style.drop_shadow.has_value()) + int64_t(style.inner_shadow.has_value()) +
           int64_t(style.outer_glow.has_value()) + int64_t(style.inner_glow.has_value()) +
           int64_t(style.bevel.has_value()) + int64_t(style.color_overlay.has_value()) +
           int64_t(style.gradient_overlay.has_value()) + int64_t(style.stroke.has_value()) +
           int64_t(style.satin.has_value()) + int64_t(style.pattern_overlay.has_value()) +
           int64_t(c.stroke.size() + c.inner_shadow.size() + c.color_overlay.size() + c.gradient_overlay.size() +
                   c.drop_shadow.size());
}

// The effects' work over `pixels` shown: each layer's by the area of its tiles at the
// level, at most what is shown (a group's by all of it).
int64_t effects_work(const LayerChildren& layers, uint8_t level, int64_t pixels) {
    int64_t work = 0;
    for (const Layer& layer : layers) {
        if (!layer.props.visible) continue;
        if (layer.style) {
            const TileMap* tiles = layer.tiles();
            const int64_t area = tiles ? std::min(pixels, int64_t(tiles->tile_count()) * kTileSize * kTileSize >> (2 * level))
                                       : pixels;
            work += effect_count(*layer.style) * area * kEffectWorkNumerator / kEffectWorkDenominator;
        }
        if (const LayerChildren* children = layer.children()) work += effects_work(*children, level, pixels);
    }
    return work;
}

// Its own arena: a frame waiting for its own pool work never takes up a part of it.
tbb::task_arena& compose_arena() {
    static tbb::task_arena* arena = new tbb::task_arena;
    return *arena;
}

}  // namespace

bool first_picture_fits_frame(const Document& doc, const Rect& visible, uint8_t level) {
    const int64_t step = int64_t(1) << level;
    const int64_t pixels = ((int64_t(visible.width) + step - 1) / step) * ((int64_t(visible.height) + step - 1) / step);
    return pixels * layer_work(doc.layers, level) + effects_work(doc.layers, level, pixels) <= kFrameWork;
}

void ReducedLayers::compose_ahead(Document doc, std::vector<Rect> rects, uint8_t level, std::array<uint64_t, 2> tag) {
    finish_composing();
    composing_.reset();
    auto work = std::make_unique<Composing>();
    work->out.tag = tag;
    work->out.level = level;
    work->out.size = {doc.width, doc.height};
    work->out.rects = std::move(rects);
    work->out.texels.resize(work->out.rects.size());
    work->doc = std::move(doc);
    Composing* w = work.get();
    auto run = [this, w] {
        platform::set_current_thread_name("orvane-first");
        compose_arena().execute([this, w] {
            // The reduction runs to its end whatever happens: its maps are kept for the next edits.
            const std::optional<Document> reduced = reduced_document(w->doc, w->out.level);
            if (!reduced) return;
            const CancelScope scope(w->stop);
            for (size_t i = 0; i < w->out.rects.size() && !w->stop.load(std::memory_order_relaxed); ++i)
                w->out.texels[i] = reduced_texels_of_rect(*reduced, w->out.rects[i], w->out.level);
            w->out.made = !w->stop.load(std::memory_order_relaxed);
        });
        w->doc = Document{};  // the copy's tiles go here, not in a frame
        w->done.store(true, std::memory_order_release);
        platform::wake_frame_loop();
    };
    composing_ = std::move(work);
    try {
        composing_->runner = std::thread(run);
    } catch (const std::system_error&) {
        run();  // without a thread the frame waits for it
    }
}

bool ReducedLayers::composed_ahead() const {
    return composing_ && composing_->done.load(std::memory_order_acquire);
}

void ReducedLayers::finish_composing() {
    if (composing_ && composing_->runner.joinable()) composing_->runner.join();
}

ComposedAhead ReducedLayers::take_composed() {
    finish_composing();
    if (!composing_) return {};
    ComposedAhead out = std::move(composing_->out);
    if (composing_->stop.load(std::memory_order_relaxed)) out.made = false;  // let go meanwhile
    composing_.reset();
    return out;
}

void ReducedLayers::stop_composed() {
    if (composing_) composing_->stop.store(true, std::memory_order_relaxed);
}

void ReducedLayers::drop_composed() {
    if (!composing_) return;
    composing_->stop.store(true, std::memory_order_relaxed);
    finish_composing();
    composing_.reset();
}

}  // namespace orvane
