#include "canvas/beside_frames.h"

#include <algorithm>
#include <atomic>

namespace orvane {
namespace {

std::map<uint64_t, BesideFrames>& beside_frames() {
    static std::map<uint64_t, BesideFrames> kept;
    return kept;
}

std::atomic<bool> allowance{true};

// What a frame spends at most on small changes: twice the textures' share, so that a brush
// on a plain layer keeps up with the pointer, and far within a tenth of a second even when
// a busy machine stretches a piece to several times what it took before.
constexpr double kSmallPiecesSecondsPerFrame = 0.025;

}  // namespace

bool BesideFrames::piece_fits(int64_t pixels, double spent) const {
    if (!small_pieces_allowance()) return true;
    return spent + piece_seconds_per_pixel * double(pixels) <= kSmallPiecesSecondsPerFrame;
}

// The slowest per pixel lately, an older one counting a tenth less at each piece. A piece's
// fixed costs (the tiles an adjustment layer works whole) make a dab's time per pixel high,
// which holds a larger piece back: it goes beside the frames.
void BesideFrames::note_piece(int64_t pixels, double seconds) {
    piece_seconds_per_pixel = std::max(seconds / double(std::max<int64_t>(pixels, 1)), piece_seconds_per_pixel * 0.9);
}

std::optional<Rect> BesideFrames::part(const TextureChunk& chunk) const {
    const auto it = parts.find({chunk.cell.x, chunk.cell.y});
    if (it == parts.end()) return std::nullopt;
    return it->second;
}

void BesideFrames::join(const TextureChunk& chunk, const Rect& rect) {
    if (rect.empty()) return;
    const auto [it, made] = parts.try_emplace({chunk.cell.x, chunk.cell.y}, rect);
    if (!made) it->second = Rect::bounding(it->second, rect);
}

void BesideFrames::clear(const TextureChunk& chunk) { parts.erase({chunk.cell.x, chunk.cell.y}); }

BesideFrames& beside_frames_of(const DocView& view) { return beside_frames()[view.view_id]; }

void mark_rect_redrawn_beside_frames(DocView& view, const Rect& rect) {
    ++view.change_counter;
    if (rect.empty()) return;
    BesideFrames& b = beside_frames_of(view);
    b.dirty = b.dirty ? Rect::bounding(*b.dirty, rect) : rect;
}

bool waits_beside_frames(const DocView& view) {
    const auto it = beside_frames().find(view.view_id);
    return it != beside_frames().end() && (it->second.dirty || !it->second.parts.empty());
}

void set_small_pieces_allowance(bool on) { allowance.store(on, std::memory_order_relaxed); }
bool small_pieces_allowance() { return allowance.load(std::memory_order_relaxed); }

}  // namespace orvane
