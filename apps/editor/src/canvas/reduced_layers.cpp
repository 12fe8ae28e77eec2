/*
 * Lets the canvas draw an edit from small copies of its layers: each layer's and mask's pixel map
 * is reduced to one display level and cached under the revision of the map it came from.
 * reduced_document builds the small document from that cache and reduces only what is missing,
 * while reduce_ahead fills the cache beforehand on a thread of its own. The cache holds one level
 * and document size at a time, so a change of either empties it. Work on another thread is joined,
 * or seen to be done, before its results enter the cache.
 */
#include "canvas/reduced_layers.h"

#include <tbb/task_arena.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <system_error>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/parallel.h"
#include "canvas/style_at_level.h"
#include "composite/compositor.h"
#include "ops/op_table.h"
#include "pixels/level_reduce.h"
#include "platform/system.h"

namespace orvane {
namespace {

// Decides for a layer and, by recursion, its children; one layer that cannot be reduced rules out
// the whole tree.
bool layer_reduces(const Layer& layer) {
    if (layer.smart || layer.vector_mask) return false;
    if (layer.adjustment && !op_is_pointwise(layer.adjustment->op)) return false;
    // collect_maps dereferences the mask's layer and lists its tiles pointer unchecked, and the
    // reductions dereference what it lists, so a mask without pixels has to be refused here.
    if (layer.mask && (!layer.mask->layer || !layer.mask->layer->tiles())) return false;
    if (const LayerChildren* children = layer.children())
        return std::all_of(children->begin(), children->end(), layer_reduces);
    return true;
}

// Every pixel map of the tree (layers and mask layers) in one order, to be swapped for
// its reduction.
template <class Children, class Map>
void collect_maps(Children& layers, std::vector<Map*>& maps) {
    // The order depends on the tree's structure alone: a layer's own map, its mask's, then its
    // children's. Lists taken from a document and from its copy therefore match index by index,
    // which reduced_document relies on when it pairs revisions with maps.
    for (auto& layer : layers) {
        if (Map* tiles = layer.tiles()) maps.push_back(tiles);
        if (layer.mask) maps.push_back(layer.mask->layer->tiles());
        if (auto* children = layer.children()) collect_maps(*children, maps);
    }
}

// Styles and feather radii in the level's pixels; masks with a coverage cache of their own,
// so the reduced coverage never stands in the full-size document's.
void scale_lengths(LayerChildren& layers, uint8_t level) {
    for (Layer& layer : layers) {
        if (layer.style) layer.style = style_at_level(*layer.style, level);
        if (layer.mask) {
            // A feather of 8 pixels becomes 2 at level 2, where one pixel stands for four a side.
            layer.mask->feather /= float(1u << level);
            layer.mask->cache = std::make_shared<MaskCoverageCache>();
        }
        if (LayerChildren* children = layer.children()) scale_lengths(*children, level);
    }
}

// The arena of the reductions ahead: a frame waiting for its own pool work never takes up a
// part of one.
tbb::task_arena& ahead_arena() {
    // Allocated once and never destroyed, so no teardown at exit can meet a thread still using it.
    static tbb::task_arena* arena = new tbb::task_arena;
    return *arena;
}

}  // namespace

bool document_reduces_to_levels(const Document& doc) {
    return !doc.quick_mask && std::all_of(doc.layers.begin(), doc.layers.end(), layer_reduces);
}

// Called for its side effect: asking gives a map its revision, and the returned numbers are
// dropped.
void ask_map_revisions(const Document& doc) {
    std::vector<const TileMap*> maps;
    collect_maps(doc.layers, maps);
    for (const TileMap* map : maps) map->revision();
}

// The composition is joined first because its thread runs reduced_document on this object, which
// may itself take in and reset ahead_. The stop flag cuts short only the composites, so a
// reduction under way is still waited for.
ReducedLayers::~ReducedLayers() {
    if (composing_) {
        composing_->stop.store(true, std::memory_order_relaxed);
        finish_composing();
    }
    // Destroying a std::thread that is still joinable would end the program.
    if (ahead_ && ahead_->runner.joinable()) ahead_->runner.join();
}

void ReducedLayers::keep_reduced(uint64_t revision, uint8_t level, std::array<uint32_t, 2> size, TileMap reduced) {
    if (composing_ || (ahead_ && !ahead_->done.load(std::memory_order_acquire))) return;
    take_ahead();
    // Compared only after take_ahead, which may have moved the cache to another level or size.
    if (level != level_ || size != size_) return;
    by_revision_.insert_or_assign(revision, std::move(reduced));
}

void ReducedLayers::keep_from(ReducedLayers& other, const Document& doc, uint8_t level) {
    if (composing_ || ahead_ || other.composing_ || (other.ahead_ && !other.ahead_->done.load(std::memory_order_acquire)))
        return;
    other.take_ahead();
    const std::array<uint32_t, 2> size{doc.width, doc.height};
    if (level == 0 || other.level_ != level || other.size_ != size) return;
    // Entries carry no level of their own, so those of the old grid must go before any of the new
    // one enter.
    if (level_ != level || size_ != size) {
        by_revision_.clear();
        level_ = level;
        size_ = size;
    }
    std::vector<const TileMap*> maps;
    collect_maps(doc.layers, maps);
    for (const TileMap* map : maps)
        if (const auto it = other.by_revision_.find(map->revision()); it != other.by_revision_.end())
            by_revision_.try_emplace(it->first, it->second);
}

// Takes in a finished reduction, drops what the document no longer holds, then starts a thread for
// the maps still missing.
bool ReducedLayers::reduce_ahead(const Document& doc, uint8_t level, uint64_t change_counter) {
    if (composing_) return false;  // it reduces what it needs itself
    if (ahead_) {
        if (!ahead_->done.load(std::memory_order_acquire)) return false;
        take_ahead();
    }
    const std::pair<uint64_t, uint8_t> asked{change_counter, level};
    if (looked_ahead_at_ == asked) return false;
    // Noted before the checks below, so a document that does not reduce, or has nothing missing,
    // is not walked again until its counter or the level changes.
    looked_ahead_at_ = asked;
    if (level == 0 || doc.width == 0 || doc.height == 0 || !document_reduces_to_levels(doc)) return false;
    const std::array<uint32_t, 2> size{doc.width, doc.height};
    // On another grid no kept entry counts and every map is reduced anew; the old entries stay
    // until take_ahead replaces them.
    const bool same_grid = level_ == level && size_ == size;
    // The revisions are asked of the document's own maps (see document_at); the copies
    // carry them and share the tiles, which the thread only reads.
    std::vector<const TileMap*> maps;
    collect_maps(doc.layers, maps);
    std::vector<uint64_t> revisions(maps.size());
    for (size_t i = 0; i < maps.size(); ++i) revisions[i] = maps[i]->revision();
    // What the document no longer holds (a painted layer's pixels of before) is let go now,
    // not at the next edit.
    const std::unordered_set<uint64_t> held(revisions.begin(), revisions.end());
    for (auto it = by_revision_.begin(); it != by_revision_.end();)
        it = held.count(it->first) ? std::next(it) : by_revision_.erase(it);
    std::vector<size_t> missing;
    // Maps sharing a revision are reduced once: with revisions 7, 9, 7 and 9 already kept, only
    // index 0 is listed.
    for (size_t i = 0; i < maps.size(); ++i) {
        if (same_grid && by_revision_.count(revisions[i])) continue;
        if (std::none_of(missing.begin(), missing.end(), [&](size_t m) { return revisions[m] == revisions[i]; }))
            missing.push_back(i);
    }
    if (missing.empty()) return false;
    auto ahead = std::make_unique<Ahead>();
    ahead->level = level;
    ahead->size = size;
    for (const size_t i : missing) ahead->sources.emplace_back(revisions[i], *maps[i]);
    // The thread works through this plain pointer, which stays valid when ownership moves to
    // ahead_, as the object itself does not move.
    Ahead* work = ahead.get();
    auto run = [work] {
        platform::set_current_thread_name("orvane-reduce");
        ahead_arena().execute([work] {
            work->reduced = parallel_collect(work->sources.size(), [&](size_t k) {
                return reduce_tiles_to_level(work->sources[k].second, work->size[0], work->size[1], work->level);
            });
        });
        // The release store pairs with the acquire loads of done, so whoever sees true also sees
        // the finished maps.
        work->done.store(true, std::memory_order_release);
    };
    try {
        ahead->runner = std::thread(run);
    } catch (const std::system_error&) {
        return false;  // no thread: the first picture reduces what it needs itself
    }
    ahead_ = std::move(ahead);
    return true;
}

// Blocks until the thread ends; callers that must not wait test done first.
void ReducedLayers::take_ahead() {
    if (!ahead_) return;
    if (ahead_->runner.joinable()) ahead_->runner.join();
    if (ahead_->level != level_ || ahead_->size != size_) {
        by_revision_.clear();
        level_ = ahead_->level;
        size_ = ahead_->size;
    }
    for (size_t k = 0; k < ahead_->reduced.size(); ++k)
        by_revision_.emplace(ahead_->sources[k].first, std::move(ahead_->reduced[k]));
    ahead_.reset();
}

// The wait is here and not in reduced_document, because the composing thread runs that function
// itself and would be joining itself.
std::optional<Document> ReducedLayers::document_at(const Document& doc, uint8_t level) {
    finish_composing();
    return reduced_document(doc, level);
}

std::optional<Document> ReducedLayers::kept_document_at(const Document& doc, uint8_t level) {
    if (composing_ || (ahead_ && !ahead_->done.load(std::memory_order_acquire))) return std::nullopt;
    take_ahead();
    if (level == 0 || level_ != level || size_ != std::array<uint32_t, 2>{doc.width, doc.height}) return std::nullopt;
    std::vector<const TileMap*> maps;
    collect_maps(doc.layers, maps);
    // With every map found in the cache, the call below has nothing to reduce.
    if (!std::all_of(maps.begin(), maps.end(), [&](const TileMap* m) { return by_revision_.count(m->revision()) != 0; }))
        return std::nullopt;
    return reduced_document(doc, level);
}

std::optional<Document> ReducedLayers::reduced_document(const Document& doc, uint8_t level) {
    take_ahead();
    last_reduced_ = 0;
    if (level == 0 || doc.width == 0 || doc.height == 0 || !document_reduces_to_levels(doc)) return std::nullopt;
    if (level_ != level || size_ != std::array<uint32_t, 2>{doc.width, doc.height}) by_revision_.clear();
    level_ = level;
    size_ = {doc.width, doc.height};

    // The revisions are asked of the document's own maps, so that a map without one yet
    // keeps the one it gets here in the next frames too.
    std::vector<const TileMap*> sources;
    collect_maps(doc.layers, sources);
    std::vector<uint64_t> revisions(sources.size());
    for (size_t i = 0; i < sources.size(); ++i) revisions[i] = sources[i]->revision();

    Document out;
    out.name = doc.name;
    out.layers = doc.layers;  // tiles shared until swapped below
    out.info = doc.info;
    out.bit_depth = doc.bit_depth;
    out.width = size_at_level(doc.width, level);
    out.height = size_at_level(doc.height, level);
    std::vector<TileMap*> maps;
    collect_maps(out.layers, maps);

    // The maps not reduced yet, each once however many layers share it.
    std::vector<size_t> missing;
    std::unordered_map<uint64_t, TileMap> kept;
    // Entries still in use move from the old cache to the new one. The test of kept comes first
    // because a shared map's entry has already left by_revision_ at its second occurrence.
    for (size_t i = 0; i < maps.size(); ++i) {
        if (kept.count(revisions[i])) continue;
        if (auto it = by_revision_.find(revisions[i]); it != by_revision_.end()) {
            kept.emplace(revisions[i], std::move(it->second));
            by_revision_.erase(it);
        } else if (std::none_of(missing.begin(), missing.end(), [&](size_t m) { return revisions[m] == revisions[i]; })) {
            missing.push_back(i);
        }
    }
    // The copy's maps are still full size here, hence the full document size; they are overwritten
    // only once all reductions are done.
    std::vector<TileMap> reduced = parallel_collect(missing.size(), [&](size_t k) {
        return reduce_tiles_to_level(*maps[missing[k]], doc.width, doc.height, level);
    });
    for (size_t k = 0; k < missing.size(); ++k) kept.emplace(revisions[missing[k]], std::move(reduced[k]));
    last_reduced_ = missing.size();
    for (size_t i = 0; i < maps.size(); ++i) *maps[i] = kept.at(revisions[i]);
    by_revision_ = std::move(kept);  // what the document no longer holds is dropped
    scale_lengths(out.layers, level);
    return out;
}

// Works without the cache or revisions, so a map shared by several layers is reduced once for
// each.
Document reduced_one_level_further(Document reduced) {
    const uint32_t w = reduced.width, h = reduced.height;
    std::vector<TileMap*> maps;
    collect_maps(reduced.layers, maps);
    std::vector<TileMap> further =
        parallel_collect(maps.size(), [&](size_t k) { return reduce_tiles_to_level(*maps[k], w, h, 1); });
    for (size_t k = 0; k < maps.size(); ++k) *maps[k] = std::move(further[k]);
    scale_lengths(reduced.layers, 1);
    reduced.width = size_at_level(w, 1);
    reduced.height = size_at_level(h, 1);
    return reduced;
}

// The origin is divided down and the size rounded up separately, so the rectangle should start on
// the level's grid. At level 2, x 1024 and width 1022 give x 256 and width 256, the last texel
// covering a partial step.
DisplayImage reduced_texels_of_rect(const Document& reduced, const Rect& rect, uint8_t level) {
    const int32_t step = 1 << level;
    const Rect at_level{rect.x / step, rect.y / step, (rect.width + step - 1) / step, (rect.height + step - 1) / step};
    const DenseBuffer composite = composite_visible_layers(reduced, at_level);
    // Level 0, because the composite is already at the display level and must not be reduced
    // again.
    return display_texels_of(composite, at_level.width, at_level.height, 0);
}

}  // namespace orvane
