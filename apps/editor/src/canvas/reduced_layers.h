#pragma once
// The document at a display level for the canvas's first picture of an edit: every layer's
// and mask's pixels reduced by 2^level a side and kept with the revision they were reduced
// from, so that an eye toggle, an opacity or a blend mode change reduces nothing again and
// a changed layer only itself. The structure (groups, blend modes, opacity, clipping, masks,
// adjustment layers) is the document's; layer styles are drawn on the reduced layers with
// their lengths scaled to the level (style_at_level.h), Dissolve's noise falls on the
// level's pixels. The picture is close to the exact one, not equal: it stands in until the
// exact picture replaces it, and nothing is saved or exported from it.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/rect.h"
#include "canvas/display_textures.h"
#include "model/document.h"
#include "pixels/tile_map.h"

namespace orvane {

// Whether reduced layers can stand for the document at a level: no smart object, vector
// mask, group mask, quick mask or adjustment that reads beyond its pixel.
bool document_reduces_to_levels(const Document& doc);

// Asks every layer's and mask's map of `doc` its revision, so that a copy made after it
// carries the same ones (a copy of a map not asked yet gets a number of its own).
void ask_map_revisions(const Document& doc);

// Whether an edit's first picture of `visible` at `level` is small enough to be made in the
// frame that finds the edit: the level's pixels on screen times the layers and effects
// composited there (an effect reaching far around its content counting as several layers),
// against what a frame's share holds.
bool first_picture_fits_frame(const Document& doc, const Rect& visible, uint8_t level);

// An edit's first picture composited beside the frames (ReducedLayers::compose_ahead).
struct ComposedAhead {
    std::array<uint64_t, 2> tag{0, 0};  // what the caller made it for, handed back
    uint8_t level = 0;
    std::array<uint32_t, 2> size{0, 0};  // the document's
    bool made = false;                   // false: the document did not reduce, or it was stopped
    std::vector<Rect> rects;
    std::vector<DisplayImage> texels;  // of each rectangle
};

class ReducedLayers {
public:
    ReducedLayers() = default;
    ~ReducedLayers();  // stops a composition ahead, waits for the work under way
    ReducedLayers(const ReducedLayers&) = delete;
    ReducedLayers& operator=(const ReducedLayers&) = delete;

    // The document at `level` (1 … 4), reducing only the layers and masks whose pixels
    // changed since the last call; none where document_reduces_to_levels does not hold.
    // What a reduction ahead made is taken in first (waiting for it when under way).
    std::optional<Document> document_at(const Document& doc, uint8_t level);
    // The same from kept reductions alone, without waiting: none while a reduction or a
    // composition of this object is under way or when a map of `doc` is not kept at `level`.
    std::optional<Document> kept_document_at(const Document& doc, uint8_t level);
    // How many maps the last document_at reduced (the others came from the cache).
    size_t last_reduced() const { return last_reduced_; }
    // A map's reduction made elsewhere (a filter's result, reduced beside the frames by the
    // work that made it), kept for the map of `revision` as document_at keeps its own, so the
    // first picture of that map reduces nothing in its frame. Nothing while a reduction or a
    // composition of this object is under way, or for another level or size than it keeps.
    void keep_reduced(uint64_t revision, uint8_t level, std::array<uint32_t, 2> size, TileMap reduced);
    // The reductions `other` keeps of `doc`'s maps at `level`, kept here too (copies sharing
    // the tiles), so that a document_at here reduces only what `other` did not hold: a
    // dialog's own layers start from the canvas's. Nothing while either object has work
    // under way.
    void keep_from(ReducedLayers& other, const Document& doc, uint8_t level);

    // Starts reducing, on a thread and pool arena of their own, the maps of `doc` at `level`
    // that are not kept yet, so that an edit's first picture finds them ready. Does nothing
    // while a reduction ahead is under way, when every map is kept, or when the document's
    // `change_counter` and the level are those it last looked at. False when nothing was
    // started.
    bool reduce_ahead(const Document& doc, uint8_t level, uint64_t change_counter);
    // Whether a reduction ahead is under way or waits to be taken in.
    bool reducing_ahead() const { return ahead_ != nullptr; }

    // An edit's first picture too large for a frame: starts reducing `doc` (a copy sharing
    // tiles, its maps asked their revisions before it was copied) to `level` and compositing
    // the texels of `rects` there (reduced_texels_of_rect), on a thread and pool arena of
    // their own, while the window keeps its old picture. Any other call of this object
    // waits for it first; reductions ahead are not started meanwhile.
    void compose_ahead(Document doc, std::vector<Rect> rects, uint8_t level, std::array<uint64_t, 2> tag);
    // Whether a composition ahead is under way or waits to be taken.
    bool composing_ahead() const { return composing_ != nullptr; }
    // Whether it is done (nothing waits for it then).
    bool composed_ahead() const;
    // The finished composition, let go; waits for it when under way.
    ComposedAhead take_composed();
    // The composition let go unfinished: its composites stop, its reduction is kept.
    void drop_composed();
    // The same without waiting for its reduction: it ends on its own thread, and what it
    // made, once taken, is never drawn (made false).
    void stop_composed();

private:
    struct Ahead {
        uint8_t level = 0;
        std::array<uint32_t, 2> size{0, 0};
        std::vector<std::pair<uint64_t, TileMap>> sources;  // copies sharing the tiles
        std::vector<TileMap> reduced;
        std::atomic<bool> done{false};
        std::thread runner;
    };
    // Waits for the reduction ahead and keeps what it made.
    void take_ahead();
    struct Composing {
        Document doc;
        ComposedAhead out;
        std::atomic<bool> stop{false};
        std::atomic<bool> done{false};
        std::thread runner;
    };
    // Waits for the composition ahead (its result stays to be taken).
    void finish_composing();
    // document_at's work, on whichever thread holds the object.
    std::optional<Document> reduced_document(const Document& doc, uint8_t level);

    std::unique_ptr<Composing> composing_;

    std::unique_ptr<Ahead> ahead_;
    std::optional<std::pair<uint64_t, uint8_t>> looked_ahead_at_;  // change counter and level
    uint8_t level_ = 0;
    std::array<uint32_t, 2> size_{0, 0};
    std::unordered_map<uint64_t, TileMap> by_revision_;  // reduced maps by their source's revision
    size_t last_reduced_ = 0;
};

// A document at some level (ReducedLayers::document_at) carried one level further: every
// layer's and mask's pixels reduced by 2 a side, its styles' and feathers' lengths halved.
Document reduced_one_level_further(Document reduced);

// The texels of a document rectangle at the level from the reduced document: its
// composite over the rectangle's reduced part, one texel per reduced pixel.
DisplayImage reduced_texels_of_rect(const Document& reduced, const Rect& rect, uint8_t level);

}  // namespace orvane
