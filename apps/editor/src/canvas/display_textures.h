#pragma once
// The display textures of a view: the composite rendered into one texture per
// 1024 × 1024 cell of the document, at a level reduced from the zoom, re-rendered only
// where the view's dirty rectangle says the document changed.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/rect.h"
#include "pixels/dense_buffer.h"
#include "canvas/doc_view.h"
#include "pixels/pixel.h"
#include "platform/texture_host.h"

namespace orvane {

class Document;

// 8-bit straight-alpha RGBA rows, top first.
struct DisplayImage {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgba;
};

// 0 at zoom 1 and above, else ⌊log2(1 / zoom)⌋ held to 0 … 4.
uint8_t texture_level_for_zoom(float zoom);

// "tile<x>_<y>" of the cell at (x, y).
std::string texture_chunk_name(int32_t x, int32_t y);

// Puts the tint over the pixel at `weight` of its alpha, exactly on the 8-bit grid where
// both lie on it (the overlays of the alpha channel and the quick mask).
void blend_display_pixels(Rgba& pixel, const Rgba& tint, float weight);

// A composited buffer of w × h pixels (rows top first) as the texels of level L: at level
// 0 each pixel in 8 bits, above it each texel the coverage-weighted mean of its 2^L × 2^L
// box, colours weighted by alpha. ⌈w / 2^L⌉ × ⌈h / 2^L⌉ texels; blank for a short buffer.
DisplayImage display_texels_of(const DenseBuffer& buffer, int32_t w, int32_t h, uint8_t level);
// How the canvas's chunk textures are sampled: nearest when magnified, mipmaps below.
platform::TextureSampling display_chunk_sampling();

// What a view draws over the composite: the channel shown alone, the channel overlay and
// the soft proof (the quick mask is the document's).
struct ViewPasses {
    uint8_t view_channel = 0;
    std::optional<size_t> overlay_channel;
    bool proof_colors = false;
    uint8_t proof_mode = 1;
    bool gamut_warning = false;
};
ViewPasses view_passes_of(const DocView& view);

// The display pixels of a document rectangle at level L: the composite with the view's
// channel display, channel overlay, quick mask and soft proof, in 8 bits, each level-L
// texel the coverage-weighted mean of its 2^L × 2^L box. ⌈w / 2^L⌉ × ⌈h / 2^L⌉ texels.
DisplayImage render_view_rect(const DocView& view, const Document& document, const Rect& rect, uint8_t level);
DisplayImage render_view_rect(const ViewPasses& passes, const Document& document, const Rect& rect, uint8_t level);

// Brings the view's textures up to date for this frame: all of them after a change of
// size or level (or when there are none), else only the dirty rectangle, snapped out to
// the level grid, as partial updates. Does nothing for a view without a core document.
void update_view_textures(DocView& view, const std::shared_ptr<platform::TextureHost>& host);
// The same within a frame's share of time: the stale chunks meeting `visible` (document
// pixels) come first, the others after, and once `budget_seconds` are spent (after at
// least one chunk) the rest stay stale for the next frames. True when chunks still wait.
// Textures made anew (the first build of a view, a change of size or level) go the same
// way: a chunk is shown once it is drawn, the chunks of a new level keep their old
// texture until then.
// A document edit that leaves large parts of the chunks on screen stale is shown first,
// in the frame that finds it, from the layers reduced to the level (reduced_layers.h), all
// of those chunks at once; the exact picture replaces it whole once a job has made it.
// What a pan or zoom brings on screen before then gets the first picture in the frame that
// shows it, the textures keeping their level until the exact picture is in.
bool update_view_textures_within(DocView& view, const std::shared_ptr<platform::TextureHost>& host,
                                 const Rect& visible, double budget_seconds);
// Whether windows show such first pictures (on; off for a before-and-after figure).
void set_first_pictures(bool on);

}  // namespace orvane
