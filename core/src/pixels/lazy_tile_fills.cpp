/*
 * Hands out tile floats for writing while putting off most of the copying or zeroing of a new
 * block. take_rows puts the block into the map, sets just the bands the asked rows touch and keeps
 * an entry with a bit mask of the bands done. Later calls for the same tile add the missing bands,
 * and the entry goes once the mask is full. Whatever is left is finished by fill_pending, by a
 * copy or assignment, or by the destructor.
 */
#include "pixels/lazy_tile_fills.h"

#include <cstring>
#include <utility>

#include "base/parallel.h"
#include "base/recycled_memory.h"
#include "pixels/tile_row_bands.h"

namespace orvane {

namespace {

// One low bit per band; 32 bands are a case of their own because shifting a 32-bit value by 32 is
// undefined.
constexpr uint32_t kAllBands = kTileBands == 32 ? ~0u : (1u << kTileBands) - 1u;

// A few bands are filled sooner than the pool takes them up.
constexpr size_t kBandsOnTheCallingThread = 2;

}  // namespace

// Leaves e.filled alone: the caller records the new bands or discards the entry.
void LazyTileFills::fill_bands(const Entry& e, uint32_t bands) {
    for (int32_t b = 0; b < kTileBands; ++b) {
        if (!(bands >> b & 1u)) continue;
        float* to = e.floats + size_t(b) * kTileBandFloats;
        if (e.from)
            std::memcpy(to, e.from->floats() + size_t(b) * kTileBandFloats, kTileBandFloats * sizeof(float));
        else
            std::memset(to, 0, kTileBandFloats * sizeof(float));
    }
}

namespace {

// Fills the bands still unset of every entry whose block lives, and forgets them all.
template <class Entry, class FillBands>
void fill_entries(std::vector<Entry>& entries, FillBands&& fill_bands) {
    struct Part {
        const Entry* entry;
        int32_t band;
    };
    // A block that has already died is skipped, as its floats pointer no longer points at live
    // memory.
    std::vector<std::shared_ptr<ColorTile>> alive;  // held while their bands are filled
    std::vector<Part> parts;
    for (const Entry& e : entries) {
        std::shared_ptr<ColorTile> block = e.block.lock();
        if (!block) continue;
        alive.push_back(std::move(block));
        for (int32_t b = 0; b < kTileBands; ++b)
            if (!(e.filled >> b & 1u)) parts.push_back(Part{&e, b});
    }
    // Each part is one band of one block, so parts run side by side write separate memory. They
    // point into entries, which must stay unchanged until all are done.
    const auto fill_part = [&](size_t i) { fill_bands(*parts[i].entry, 1u << parts[i].band); };
    if (parts.size() <= kBandsOnTheCallingThread)
        for (size_t i = 0; i < parts.size(); ++i) fill_part(i);
    else
        parallel_for_index(parts.size(), fill_part);
    entries.clear();
}

}  // namespace

LazyTileFills::LazyTileFills(const LazyTileFills& other) {
    fill_entries(other.entries_, fill_bands);
}

LazyTileFills& LazyTileFills::operator=(const LazyTileFills& other) {
    if (this != &other) {
        // This object's own blocks may live on in a map, so they are finished before their entries
        // are given up.
        fill_all();
        fill_entries(other.entries_, fill_bands);
    }
    return *this;
}

LazyTileFills::LazyTileFills(LazyTileFills&& other) noexcept : entries_(std::move(other.entries_)) {
    other.entries_.clear();
}

LazyTileFills& LazyTileFills::operator=(LazyTileFills&& other) noexcept {
    if (this != &other) {
        fill_all();
        entries_ = std::move(other.entries_);
        other.entries_.clear();
        last_ = 0;
    }
    return *this;
}

LazyTileFills::~LazyTileFills() { fill_all(); }

void LazyTileFills::fill_pending() {
    fill_entries(entries_, fill_bands);
    last_ = 0;
}

LazyTileFills::Entry* LazyTileFills::find(const TileCoord& at) {
    // last_ is just a hint: the range and the coordinate are both checked before it is used.
    if (last_ < entries_.size() && entries_[last_].at == at) return &entries_[last_];
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].at == at) {
            last_ = i;
            return &entries_[i];
        }
    return nullptr;
}

void LazyTileFills::drop(Entry* e) {
    const size_t i = size_t(e - entries_.data());
    // The last entry moves into the gap, so order is not kept and earlier Entry pointers must not
    // be used afterwards.
    if (i + 1 != entries_.size()) entries_[i] = std::move(entries_.back());
    entries_.pop_back();
    last_ = 0;
}

float* LazyTileFills::take_rows(TileMap& map, int32_t tx, int32_t ty, int32_t y0, int32_t y1) {
    const TileCoord at{tx, ty};
    Entry* e = entries_.empty() ? nullptr : find(at);
    if (float* floats = map.sole_tile_mut(tx, ty)) {
        if (!e) return floats;
        // The address alone is not enough: a new tile could stand where a freed block was, so the
        // block must also be alive.
        if (e->floats == floats && !e->block.expired()) {
            // With bands 0 and 1 filled and rows touching bands 1 and 2, just band 2 is missing;
            // filling band 1 again would overwrite what was written there.
            const uint32_t missing = TileRowBands::bands_of_rows(y0, y1) & ~e->filled;
            if (missing) {
                fill_bands(*e, missing);
                e->filled |= missing;
                if (e->filled == kAllBands) drop(e);
            }
            return floats;
        }
        // Another tile stands there now: what was taken is no longer the map's.
        std::vector<Entry> stale{std::move(*e)};
        drop(e);
        fill_entries(stale, fill_bands);
        return floats;
    }
    // This must come before shared_tile below: the old block becomes the source of the new one,
    // and its unset bands would be copied along.
    if (e) {
        // Shared since it was taken: its other holder gets it whole, and this write a new block.
        std::vector<Entry> shared{std::move(*e)};
        drop(e);
        fill_entries(shared, fill_bands);
    }
    // Made without running its constructor, which would zero every float.
    std::shared_ptr<ColorTile> made = std::allocate_shared<ColorTile>(UnsetRecyclingAllocator<ColorTile>());
    Entry taken;
    taken.at = at;
    taken.block = made;
    taken.floats = made->floats();
    // Fetched before put_tile replaces it; the entry's pointer keeps the old tile alive until the
    // last band is copied. Null leads to zeroing.
    taken.from = map.shared_tile(tx, ty);
    map.put_tile(tx, ty, std::move(made));
    const uint32_t rows = TileRowBands::bands_of_rows(y0, y1);
    fill_bands(taken, rows);
    taken.filled = rows;
    float* floats = taken.floats;
    // When the first rows already touch every band, no entry is needed.
    if (taken.filled != kAllBands) {
        entries_.push_back(std::move(taken));
        last_ = entries_.size() - 1;
    }
    return floats;
}

}  // namespace orvane
