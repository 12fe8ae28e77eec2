#pragma once
// Presenting an OpenGL frame that changed in a few places: only the changed rectangles are
// cleared and drawn again, with every command clipped to them, over the last frame. That
// is in the back buffer when the window system says so (window_buffers); where it cannot
// tell, the last picture is kept in a texture of its own and put back whole first (a
// double-buffered window's back buffer holds no known picture after a swap). A rectangle drawn so holds the same
// pixels as the frame drawn whole: each pixel is still the clear colour and every command
// in order, and the rasteriser's coverage and sampling do not depend on the clip.
#include <array>
#include <optional>
#include <functional>
#include <vector>

#include "platform/frame_damage.h"

struct ImDrawData;

namespace orvane::platform {

// What the back buffer holds before a frame is drawn.
enum class BackBuffer {
    HoldsLastFrame,  // the frame drawn last
    Undefined,       // nothing known: the frame is drawn whole
    Unknown,         // the window system cannot tell: the last frame is kept here
};

class GlPartialFrame {
public:
    GlPartialFrame() = default;
    GlPartialFrame(const GlPartialFrame&) = delete;
    GlPartialFrame& operator=(const GlPartialFrame&) = delete;
    ~GlPartialFrame();

    // Draws `data` into the current context's back buffer (fb_w × fb_h, cleared to `clear`):
    // whole when `whole` is set, the back buffer holds no known frame, or nothing is kept
    // for this size; else only the changed rectangles. The caller presents.
    //
    // Commands drawing a texture that `overlay` names (the marching ants) and what follows
    // them are drawn over a kept picture of what lies beneath: a frame where nothing
    // beneath changed puts that picture back where it changed and draws only them again.
    using OverlayTest = std::function<bool(void* texture)>;
    void draw(ImDrawData& data, int fb_w, int fb_h, const std::array<float, 4>& clear, bool whole,
              BackBuffer back_buffer, const OverlayTest& overlay = {});
    // The kept picture and the measure are dropped (the context goes away).
    void release();
    // How the last frame was drawn: whole, or in so many rectangles.
    bool last_whole() const { return last_whole_; }
    const std::vector<PixelRect>& last_rects() const { return last_rects_; }
    // Whether the last frame was its overlay and what follows over the kept picture beneath.
    bool last_over_kept_base() const { return last_over_base_; }

private:
    void draw_whole(ImDrawData& data, int fb_w, int fb_h, const std::array<float, 4>& clear);
    // The frame drawn as what lies beneath its overlay, kept in base_texture_, then the
    // overlay and what follows; false when the frame has no overlay.
    bool draw_over_base(ImDrawData& data, const std::optional<std::vector<PixelRect>>& rects, int fb_w, int fb_h,
                        const std::array<float, 4>& clear, bool whole, BackBuffer back_buffer, const OverlayTest& overlay);
    void copy_to_base(const std::vector<PixelRect>& rects, int fb_w, int fb_h);
    void put_back(unsigned int texture, const ImDrawData& frame, const std::vector<PixelRect>* within);
    void draw_rects(ImDrawData& data, const std::vector<PixelRect>& rects, int fb_h, const std::array<float, 4>& clear,
                    bool clear_first = true);
    void put_back_kept(const ImDrawData& data);
    void drop_kept();
    void keep(const std::vector<PixelRect>& rects, int fb_h);

    FrameDamage damage_;
    FrameDamage base_damage_;   // of what lies beneath the overlay
    FrameDamage after_damage_;  // of what follows the overlay, but the overlay
    unsigned int base_texture_ = 0;
    int base_w_ = 0, base_h_ = 0;
    bool base_valid_ = false;
    bool last_over_base_ = false;
    // Where the last frame's overlay drew (display units), when it was drawn on top.
    std::optional<std::array<float, 4>> last_overlay_box_;
    unsigned int texture_ = 0;
    int kept_w_ = 0, kept_h_ = 0;
    bool last_whole_ = true;
    std::vector<PixelRect> last_rects_;
};

}  // namespace orvane::platform
