#pragma once
// A dialog's preview pane: a fixed box showing one window of the flattened document at
// a zoom, with the running preview applied. Dragging pans it, holding the pointer on it
// shows the document without the preview, and a zoom row below steps the zoom. Only the
// visible rectangle is flattened, and only when what it shows changed.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/edit_session.h"
#include "pixels/dense_buffer.h"
#include "platform/texture_host.h"

namespace orvane {

struct PreviewPane {
    bool cached = false;
    std::array<int32_t, 2> cache_origin{0, 0};
    std::array<int32_t, 2> cache_size{0, 0};
    uint64_t cache_stamp = 0;
    uint32_t cache_zoom = 0;
    platform::OwnedTexture texture;
    std::array<float, 2> centre{0.f, 0.f};  // the document point at the pane's middle
    // Where the picture lies in the pane (min x, min y, max x, max y); empty until drawn.
    std::array<float, 4> image_rect{1e30f, 1e30f, -1e30f, -1e30f};
    std::array<float, 2> size{0.f, 0.f};
    bool dragging = false;
    std::array<float, 4> drag_start{0.f, 0.f, 0.f, 0.f};  // pointer x, y; centre x, y
    bool probe_valid = false;
    std::array<uint8_t, 3> probe_rgb{0, 0, 0};
    float zoom = 1.f;
    uint32_t original_renders = 0;
    bool show_original = false;
    // The box changed what it shows (held, dragged, zoomed): its owner asks for a frame.
    bool wants_frame = false;
    // A preview the layer does not hold (one shown as the canvas's texels): its composite
    // over the rectangle the pane showed when it was made, shown while that rectangle is.
    std::shared_ptr<const DenseBuffer> shown_preview;
};

// Centred on the document, zoomed to fit the pane but never above 1.
PreviewPane new_preview_pane(uint32_t doc_width, uint32_t doc_height, float pane_width, float pane_height);

// The document rectangle the pane shows (left, top, width, height); the centre is
// clamped (and kept) so that the rectangle stays inside the document.
std::array<int32_t, 4> preview_pane_rect(PreviewPane& pane, uint32_t doc_width, uint32_t doc_height);

// The flattened rectangle over a checkerboard of 8-pixel cells (white and 0.8 grey,
// counted from the rectangle's corner), as opaque RGBA8 rows.
std::vector<uint8_t> pane_pixels_over_checker(const DenseBuffer& flattened);
// The same for a band of the rectangle whose first row is row `first_row` of it, written
// into `out` (the band's rows, width × 4 bytes each).
void pane_band_over_checker(const DenseBuffer& band, int32_t first_row, uint8_t* out);

// Runs `work` while the previewed layer shows its original; the preview is back in place
// however `work` ends (an exception included). False, `work` not run, without a preview.
bool with_original_shown(EditSession& session, const std::function<void()>& work);

// The zoom steps 1/8 … 8: the next one above (in) or below (out), the zoom itself when
// there is none.
float preview_pane_zoom_step(float zoom, bool in);
// "12.5%", "33.3%", "100%", "800%": one decimal only below 100 % when it shows.
std::string preview_pane_zoom_label(float zoom);

// One picture of the pane: the document rectangle, and a copy of the document (sharing
// its tiles) to flatten, or the pixels made already.
struct PaneRender {
    Rect rect;
    std::shared_ptr<const Document> document;
    std::vector<uint8_t> pixels;  // opaque RGBA8 rows
    bool probed = false;          // the original's middle is read for the probe
};
// The picture due when the document (`change_counter`), the original's showing, the
// rectangle or the zoom changed (the pane then counts it as shown); none otherwise. With
// `show_original` the copy is taken with the preview swapped out. A pane without its
// texture wants one again, unless `texture_coming` (a picture of it is being made).
std::optional<PaneRender> pane_render_due(PreviewPane& pane, EditSession& session, uint64_t change_counter,
                                          bool texture_coming = false);
// Flattens the copy over the checkerboard; on any thread.
void make_pane_render(PaneRender& render);
// How the pane's texture is sampled at its zoom.
platform::TextureSampling pane_texture_sampling(const PreviewPane& pane);
// The made picture's probe and place in the pane (its texture made apart).
void place_pane_render(PreviewPane& pane, const PaneRender& render);
// The made picture as the pane's texture, probe and place.
void show_pane_render(PreviewPane& pane, const PaneRender& render, const std::shared_ptr<platform::TextureHost>& textures);
// Renders the picture when one is due, all in this frame. Draws nothing.
void render_preview_pane(PreviewPane& pane, EditSession& session, uint64_t change_counter,
                         const std::shared_ptr<platform::TextureHost>& textures);

// The box (drag to pan, hold for the original) and the zoom row below it.
void draw_preview_pane(PreviewPane& pane);

}  // namespace orvane
