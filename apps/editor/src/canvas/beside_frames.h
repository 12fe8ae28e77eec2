#pragma once
// Redraws the window need not show at once: the parts of a view's chunks whose texels are
// right, or nearly, already (the frames drew a finished stroke's dabs as they came), drawn
// again exactly by a job beside the frames and never in one; and how long the small pieces
// a frame drew itself took lately, by which a frame judges what more it can draw. Kept
// beside the view by its id, for the frame thread alone.
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include "base/rect.h"
#include "canvas/doc_view.h"
#include "canvas/texture_chunk.h"

namespace orvane {

struct BesideFrames {
    std::optional<Rect> dirty;  // not yet handed to the chunks
    // Of the chunks the view's own window shows, by the cell's corner (another window's
    // textures take them as a plain change).
    std::map<std::pair<int32_t, int32_t>, Rect> parts;
    // The view's job of such parts alone (none of an edit the window does not show yet),
    // whose picture lands a frame's share at a time; compared, never followed.
    const void* quiet_job = nullptr;
    // The slowest time per pixel of the small pieces a frame drew lately.
    double piece_seconds_per_pixel = 0;

    // Whether a small piece of `pixels` fits a frame's allowance after `spent` seconds, by the
    // slowest time per pixel such pieces took lately (any fits before one was timed, or with
    // the allowance off).
    bool piece_fits(int64_t pixels, double spent) const;
    // A small piece drawn in a frame, and the seconds it took.
    void note_piece(int64_t pixels, double seconds);

    std::optional<Rect> part(const TextureChunk& chunk) const;
    void join(const TextureChunk& chunk, const Rect& rect);
    void clear(const TextureChunk& chunk);
};

BesideFrames& beside_frames_of(const DocView& view);

// A change inside `rect` the textures show already, or nearly (a finished brush stroke):
// counted, and the rectangle drawn again beside the frames.
void mark_rect_redrawn_beside_frames(DocView& view, const Rect& rect);
// Whether some part of the view still waits to be drawn beside the frames.
bool waits_beside_frames(const DocView& view);

// Whether a frame holds its small changes (a brush's dabs) to an allowance of time and leaves
// the rest to a job beside the frames (on; off draws them all in the frame that finds them,
// for a before-and-after figure).
void set_small_pieces_allowance(bool on);
bool small_pieces_allowance();

}  // namespace orvane
