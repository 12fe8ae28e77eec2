#include "platform/gl_partial_frame.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>
#include <cfloat>
#include <memory>
#include <utility>

namespace orvane::platform {
namespace {

ImTextureID texture_id(unsigned int name) { return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(name)); }

void clear_to(const std::array<float, 4>& c) {
    glClearColor(c[0], c[1], c[2], c[3]);
    glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace

GlPartialFrame::~GlPartialFrame() { release(); }

void GlPartialFrame::release() {
    drop_kept();
    damage_.forget();
    base_damage_.forget();
    after_damage_.forget();
    if (base_texture_) {
        const GLuint name = base_texture_;
        glDeleteTextures(1, &name);
    }
    base_texture_ = 0;
    base_w_ = base_h_ = 0;
    base_valid_ = false;
    last_overlay_box_.reset();
}

void GlPartialFrame::drop_kept() {
    if (texture_) {
        const GLuint name = texture_;
        glDeleteTextures(1, &name);
    }
    texture_ = 0;
    kept_w_ = kept_h_ = 0;
}

void GlPartialFrame::draw(ImDrawData& data, int fb_w, int fb_h, const std::array<float, 4>& clear, bool whole,
                          BackBuffer back_buffer, const OverlayTest& overlay) {
    const std::optional<std::vector<PixelRect>> rects = damage_.measure(data, fb_w, fb_h, clear);
    glViewport(0, 0, fb_w, fb_h);
    last_over_base_ = false;
    if (back_buffer != BackBuffer::Unknown) {
        // The window system says what the back buffer holds: no picture needs keeping.
        drop_kept();
        if (overlay && draw_over_base(data, rects, fb_w, fb_h, clear, whole, back_buffer, overlay)) return;
        base_damage_.forget();
        after_damage_.forget();
        base_valid_ = false;
        last_overlay_box_.reset();
        if (whole || !rects || back_buffer != BackBuffer::HoldsLastFrame) {
            last_whole_ = true;
            last_rects_.clear();
            clear_to(clear);
            ImGui_ImplOpenGL3_RenderDrawData(&data);
        } else {
            draw_rects(data, *rects, fb_h, clear);
        }
        return;
    }
    if (whole || !rects || !texture_ || kept_w_ != fb_w || kept_h_ != fb_h) {
        draw_whole(data, fb_w, fb_h, clear);
        return;
    }
    put_back_kept(data);
    draw_rects(data, *rects, fb_h, clear);
    keep(*rects, fb_h);
}

namespace {

// A list of this many indices or more is cut to each rectangle's triangles; smaller ones
// are handed over whole, clipped.
constexpr int kCutFromIndices = 3 * 4096;

// One command's clip rectangle cut to the rectangle being drawn.
ImVec4 clip_within(const ImVec4& c, const ImVec4& box) {
    return ImVec4(std::max(c.x, box.x), std::max(c.y, box.y), std::min(c.z, box.z), std::min(c.w, box.w));
}

// The bounds of each triangle of a list, in command order (NaN corners keep it).
std::vector<ImVec4> triangle_bounds(const ImDrawList& list) {
    std::vector<ImVec4> out;
    out.reserve(size_t(list.IdxBuffer.Size / 3));
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
        if (cmd.UserCallback) continue;
        for (unsigned int e = 0; e + 2 < cmd.ElemCount; e += 3) {
            const ImDrawIdx* t = list.IdxBuffer.Data + cmd.IdxOffset + e;
            const ImVec2 a = list.VtxBuffer[int(cmd.VtxOffset + t[0])].pos, b = list.VtxBuffer[int(cmd.VtxOffset + t[1])].pos,
                         c = list.VtxBuffer[int(cmd.VtxOffset + t[2])].pos;
            out.push_back(ImVec4(std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::max({a.x, b.x, c.x}),
                                 std::max({a.y, b.y, c.y})));
        }
    }
    return out;
}

// The triangles of `list` that may cover a pixel of `box` (display units), in their order,
// with the vertices they use: a triangle covers only pixels whose centres lie within its
// bounds, so one whose bounds miss the box by more than a pixel draws nothing there.
void cut_to_box(const ImDrawList& list, const std::vector<ImVec4>& bounds, const ImVec4& box, ImDrawList& out,
                std::vector<uint32_t>& stamp, std::vector<ImDrawIdx>& moved_to, uint32_t& generation) {
    out.CmdBuffer.resize(0);
    out.VtxBuffer.resize(0);
    out.IdxBuffer.resize(0);
    if (stamp.size() < size_t(list.VtxBuffer.Size)) {
        stamp.resize(size_t(list.VtxBuffer.Size), 0);
        moved_to.resize(size_t(list.VtxBuffer.Size));
    }
    ++generation;
    constexpr float kMargin = 1.f;
    size_t tri = 0;
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
        ImDrawCmd cut = cmd;
        cut.ClipRect = clip_within(cmd.ClipRect, box);
        if (cmd.UserCallback) {
            out.CmdBuffer.push_back(cut);
            continue;
        }
        const ImVec4& c = cut.ClipRect;
        // Small indices number the vertices from the command's own offset.
        const auto begin_command = [&] {
            cut.VtxOffset = unsigned(out.VtxBuffer.Size);
            cut.IdxOffset = unsigned(out.IdxBuffer.Size);
            ++generation;
        };
        begin_command();
        for (unsigned int e = 0; e + 2 < cmd.ElemCount; e += 3, ++tri) {
            const ImVec4& b = bounds[tri];
            if (b.z < c.x - kMargin || b.x > c.z + kMargin || b.w < c.y - kMargin || b.y > c.w + kMargin) continue;
            if (sizeof(ImDrawIdx) == 2 && out.VtxBuffer.Size - int(cut.VtxOffset) > 0xFFFF - 3) {
                cut.ElemCount = unsigned(out.IdxBuffer.Size) - cut.IdxOffset;
                if (cut.ElemCount) out.CmdBuffer.push_back(cut);
                begin_command();
            }
            const ImDrawIdx* t = list.IdxBuffer.Data + cmd.IdxOffset + e;
            for (int k = 0; k < 3; ++k) {
                const size_t v = cmd.VtxOffset + t[k];
                if (stamp[v] != generation) {
                    stamp[v] = generation;
                    moved_to[v] = ImDrawIdx(out.VtxBuffer.Size - int(cut.VtxOffset));
                    out.VtxBuffer.push_back(list.VtxBuffer[int(v)]);
                }
                out.IdxBuffer.push_back(moved_to[v]);
            }
        }
        cut.ElemCount = unsigned(out.IdxBuffer.Size) - cut.IdxOffset;
        if (cut.ElemCount) out.CmdBuffer.push_back(cut);
    }
}

}  // namespace

// Each rectangle cleared and drawn again with every command clipped to it; of a list of
// many triangles (the selection's outline of a text) only those reaching the rectangle
// are handed over, so a frame changed in many places is not the whole window's geometry
// drawn once per place. The pixels are those of the whole list drawn clipped.
void GlPartialFrame::draw_rects(ImDrawData& data, const std::vector<PixelRect>& rects, int fb_h,
                                const std::array<float, 4>& clear, bool clear_first) {
    last_whole_ = false;
    last_rects_ = rects;
    const ImVec2 off = data.DisplayPos, scale = data.FramebufferScale;
    std::vector<ImVec4> clips;
    for (int n = 0; n < data.CmdListsCount; ++n)
        for (const ImDrawCmd& cmd : data.CmdLists[n]->CmdBuffer) clips.push_back(cmd.ClipRect);
    // The lists cut to each rectangle, and each triangle's bounds, worked out once.
    std::vector<std::vector<ImVec4>> bounds(size_t(data.CmdListsCount));
    std::vector<std::unique_ptr<ImDrawList>> cut(size_t(data.CmdListsCount));
    // One rectangle is drawn in one pass anyway: cutting would only copy the lists.
    for (int n = 0; n < data.CmdListsCount && rects.size() > 1; ++n)
        if (data.CmdLists[n]->IdxBuffer.Size >= kCutFromIndices) {
            bounds[size_t(n)] = triangle_bounds(*data.CmdLists[n]);
            cut[size_t(n)] = std::make_unique<ImDrawList>(data.CmdLists[n]->_Data);
        }
    std::vector<ImDrawList*> lists(data.CmdLists, data.CmdLists + data.CmdListsCount);
    std::vector<uint32_t> stamp;
    std::vector<ImDrawIdx> moved_to;
    uint32_t generation = 0;
    ImDrawData pass = data;
    pass.CmdLists = lists.data();
    for (const PixelRect& r : rects) {
        if (clear_first) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(r.x, fb_h - (r.y + r.h), r.w, r.h);
            clear_to(clear);
            glDisable(GL_SCISSOR_TEST);
        }
        // The rectangle in the display's units, which the commands' clip rectangles use.
        const ImVec4 box(off.x + float(r.x) / scale.x, off.y + float(r.y) / scale.y, off.x + float(r.x + r.w) / scale.x,
                         off.y + float(r.y + r.h) / scale.y);
        size_t i = 0;
        for (int n = 0; n < data.CmdListsCount; ++n) {
            ImDrawList* list = data.CmdLists[n];
            if (cut[size_t(n)]) {
                cut_to_box(*list, bounds[size_t(n)], box, *cut[size_t(n)], stamp, moved_to, generation);
                lists[size_t(n)] = cut[size_t(n)].get();
                i += size_t(list->CmdBuffer.Size);
                continue;
            }
            for (ImDrawCmd& cmd : list->CmdBuffer) cmd.ClipRect = clip_within(clips[i++], box);
        }
        ImGui_ImplOpenGL3_RenderDrawData(&pass);
    }
    size_t i = 0;
    for (int n = 0; n < data.CmdListsCount; ++n)
        for (ImDrawCmd& cmd : data.CmdLists[n]->CmdBuffer) cmd.ClipRect = clips[i++];
}

namespace {

// Where a frame's overlay draws (the union of its triangles' bounds within their clips,
// display units) and where its first command stands: what is drawn before it lies beneath
// the overlay, the overlay and whatever follows it lie above.
struct OverlayPlace {
    bool found = false;
    int first_list = 0, first_command = 0;
    ImVec4 box{FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
    bool beneath(int list, int command) const {
        return list < first_list || (list == first_list && command < first_command);
    }
};

OverlayPlace overlay_place(const ImDrawData& data, const GlPartialFrame::OverlayTest& overlay) {
    OverlayPlace place;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        for (int i = 0; i < list.CmdBuffer.Size; ++i) {
            const ImDrawCmd& cmd = list.CmdBuffer[i];
            // A command drawing through a callback draws what its own state says.
            if (cmd.UserCallback) return {};
            if (!overlay(cmd.TextureId)) continue;
            if (!place.found) place.first_list = n, place.first_command = i;
            place.found = true;
            for (unsigned int e = 0; e + 2 < cmd.ElemCount; e += 3) {
                const ImDrawIdx* t = list.IdxBuffer.Data + cmd.IdxOffset + e;
                const ImVec2 a = list.VtxBuffer[int(cmd.VtxOffset + t[0])].pos,
                             b = list.VtxBuffer[int(cmd.VtxOffset + t[1])].pos,
                             c = list.VtxBuffer[int(cmd.VtxOffset + t[2])].pos;
                const ImVec4 in = clip_within(ImVec4(std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}),
                                                     std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y})),
                                              cmd.ClipRect);
                if (in.z > in.x && in.w > in.y)
                    place.box = ImVec4(std::min(place.box.x, in.x), std::min(place.box.y, in.y), std::max(place.box.z, in.z),
                                       std::max(place.box.w, in.w));
            }
        }
    }
    return place;
}

// Which commands a drawing pass leaves out.
enum class Leave { Beneath, Above, AllButAfter };

// The commands a pass leaves out drawn as nothing while it lives: their clip rectangles
// are emptied, which both the damage measure and the renderer skip.
class HiddenCommands {
public:
    HiddenCommands(ImDrawData& data, const OverlayPlace& place, const GlPartialFrame::OverlayTest& overlay, Leave leave) {
        for (int n = 0; n < data.CmdListsCount; ++n)
            for (int i = 0; i < data.CmdLists[n]->CmdBuffer.Size; ++i) {
                ImDrawCmd& cmd = data.CmdLists[n]->CmdBuffer[i];
                const bool beneath = place.beneath(n, i);
                const bool hide = leave == Leave::Beneath  ? beneath
                                  : leave == Leave::Above ? !beneath
                                                          : beneath || overlay(cmd.TextureId);
                if (!hide) continue;
                saved_.emplace_back(&cmd, cmd.ClipRect);
                cmd.ClipRect = ImVec4(0, 0, 0, 0);
            }
    }
    HiddenCommands(const HiddenCommands&) = delete;
    HiddenCommands& operator=(const HiddenCommands&) = delete;
    ~HiddenCommands() {
        for (const auto& [cmd, clip] : saved_) cmd->ClipRect = clip;
    }

private:
    std::vector<std::pair<ImDrawCmd*, ImVec4>> saved_;
};

// Framebuffer pixels of a box of display units, a pixel grown, cut to the framebuffer.
std::optional<PixelRect> pixels_of(const ImDrawData& data, float x0, float y0, float x1, float y1, int fb_w, int fb_h) {
    const ImVec2 off = data.DisplayPos, scale = data.FramebufferScale;
    const int px0 = std::max(0, int(std::floor((x0 - off.x) * scale.x)) - 1);
    const int py0 = std::max(0, int(std::floor((y0 - off.y) * scale.y)) - 1);
    const int px1 = std::min(fb_w, int(std::ceil((x1 - off.x) * scale.x)) + 1);
    const int py1 = std::min(fb_h, int(std::ceil((y1 - off.y) * scale.y)) + 1);
    if (px1 <= px0 || py1 <= py0) return std::nullopt;
    return PixelRect{px0, py0, px1 - px0, py1 - py0};
}

}  // namespace

bool GlPartialFrame::draw_over_base(ImDrawData& data, const std::optional<std::vector<PixelRect>>& rects, int fb_w,
                                    int fb_h, const std::array<float, 4>& clear, bool whole, BackBuffer back_buffer,
                                    const OverlayTest& overlay) {
    const OverlayPlace place = overlay_place(data, overlay);
    if (!place.found) return false;
    std::optional<std::vector<PixelRect>> base_rects, after_rects;
    {
        const HiddenCommands above(data, place, overlay, Leave::Above);
        base_rects = base_damage_.measure(data, fb_w, fb_h, clear);
    }
    {
        const HiddenCommands all_but_after(data, place, overlay, Leave::AllButAfter);
        after_rects = after_damage_.measure(data, fb_w, fb_h, clear);
    }
    const bool base_kept = base_valid_ && base_texture_ && base_w_ == fb_w && base_h_ == fb_h;
    const bool over_last = !whole && rects && back_buffer == BackBuffer::HoldsLastFrame;
    const std::optional<std::array<float, 4>> last_box = std::exchange(last_overlay_box_, std::nullopt);
    last_overlay_box_ = std::array<float, 4>{place.box.x, place.box.y, place.box.z, place.box.w};
    // Nothing beneath the overlay changed: the picture beneath goes back where the frame
    // changed, and the overlay and what follows it are drawn over it. A change too large
    // for the measure's rectangles lies within the overlay's places of this frame and the
    // last, and where what follows the overlay changed.
    std::optional<std::vector<PixelRect>> area;
    if (!whole && back_buffer == BackBuffer::HoldsLastFrame && base_kept && base_rects && base_rects->empty()) {
        if (rects) {
            area = *rects;
        } else if (last_box && after_rects) {
            area = *after_rects;
            if (const auto r = pixels_of(data, std::min(place.box.x, (*last_box)[0]), std::min(place.box.y, (*last_box)[1]),
                                         std::max(place.box.z, (*last_box)[2]), std::max(place.box.w, (*last_box)[3]),
                                         fb_w, fb_h))
                area->push_back(*r);
        }
    }
    if (area) {
        put_back(base_texture_, data, &*area);
        const HiddenCommands beneath(data, place, overlay, Leave::Beneath);
        draw_rects(data, *area, fb_h, clear, false);
        last_over_base_ = true;
        return true;
    }
    if (!over_last || !base_kept) {
        last_whole_ = true;
        last_rects_.clear();
        clear_to(clear);
        {
            const HiddenCommands above(data, place, overlay, Leave::Above);
            ImGui_ImplOpenGL3_RenderDrawData(&data);
        }
        copy_to_base({PixelRect{0, 0, fb_w, fb_h}}, fb_w, fb_h);
        const HiddenCommands beneath(data, place, overlay, Leave::Beneath);
        ImGui_ImplOpenGL3_RenderDrawData(&data);
        base_valid_ = true;
        return true;
    }
    {
        const HiddenCommands above(data, place, overlay, Leave::Above);
        draw_rects(data, *rects, fb_h, clear);
    }
    copy_to_base(*rects, fb_w, fb_h);
    const HiddenCommands beneath(data, place, overlay, Leave::Beneath);
    draw_rects(data, *rects, fb_h, clear, false);
    return true;
}

namespace {

// A texture of the framebuffer's size for a kept picture (made when `name` is 0): nearest
// sampled, three channels, since put back the kept picture is opaque whatever alpha the
// frame left.
void make_screen_texture(unsigned int& name, int fb_w, int fb_h) {
    if (!name) {
        GLuint made = 0;
        glGenTextures(1, &made);
        name = made;
    }
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, fb_w, fb_h, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
}

// The rectangles of the back buffer (top-left origin) copied into a kept picture.
void copy_rects_into(unsigned int texture, const std::vector<PixelRect>& rects, int fb_h) {
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, texture);
    for (const PixelRect& r : rects) {
        const int gl_y = fb_h - (r.y + r.h);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, r.x, gl_y, r.x, gl_y, r.w, r.h);
    }
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
}

}  // namespace

// The rectangles of the back buffer into the picture kept beneath the overlay.
void GlPartialFrame::copy_to_base(const std::vector<PixelRect>& rects, int fb_w, int fb_h) {
    if (!base_texture_ || base_w_ != fb_w || base_h_ != fb_h) {
        make_screen_texture(base_texture_, fb_w, fb_h);
        base_w_ = fb_w, base_h_ = fb_h;
    }
    copy_rects_into(base_texture_, rects, fb_h);
}

void GlPartialFrame::draw_whole(ImDrawData& data, int fb_w, int fb_h, const std::array<float, 4>& clear) {
    last_whole_ = true;
    last_rects_.clear();
    clear_to(clear);
    ImGui_ImplOpenGL3_RenderDrawData(&data);
    if (!texture_ || kept_w_ != fb_w || kept_h_ != fb_h) {
        make_screen_texture(texture_, fb_w, fb_h);
        kept_w_ = fb_w, kept_h_ = fb_h;
    }
    keep({PixelRect{0, 0, fb_w, fb_h}}, fb_h);
}

// A kept picture drawn over the framebuffer (or only within `within`) through the
// toolkit's own renderer, texel for pixel (nearest sampling at pixel centres, rows turned:
// the texture's first row is the framebuffer's bottom one).
void GlPartialFrame::put_back(unsigned int texture, const ImDrawData& frame, const std::vector<PixelRect>* within) {
    ImDrawList list(ImGui::GetDrawListSharedData());
    list._ResetForNewFrame();
    const ImVec2 off = frame.DisplayPos, size = frame.DisplaySize, scale = frame.FramebufferScale;
    const ImVec2 end(off.x + size.x, off.y + size.y);
    list.PushClipRect(off, end);
    list.PushTextureID(texture_id(texture));
    if (!within) {
        list.AddImage(texture_id(texture), off, end, ImVec2(0, 1), ImVec2(1, 0));
    } else {
        for (const PixelRect& r : *within) {
            list.PushClipRect(ImVec2(off.x + float(r.x) / scale.x, off.y + float(r.y) / scale.y),
                              ImVec2(off.x + float(r.x + r.w) / scale.x, off.y + float(r.y + r.h) / scale.y));
            list.AddImage(texture_id(texture), off, end, ImVec2(0, 1), ImVec2(1, 0));
            list.PopClipRect();
        }
    }
    ImDrawList* lists[] = {&list};
    ImDrawData data;
    data.Valid = true;
    data.CmdLists = lists;
    data.CmdListsCount = 1;
    data.TotalVtxCount = list.VtxBuffer.Size;
    data.TotalIdxCount = list.IdxBuffer.Size;
    data.DisplayPos = off;
    data.DisplaySize = size;
    data.FramebufferScale = frame.FramebufferScale;
    ImGui_ImplOpenGL3_RenderDrawData(&data);
}

void GlPartialFrame::put_back_kept(const ImDrawData& frame) { put_back(texture_, frame, nullptr); }

void GlPartialFrame::keep(const std::vector<PixelRect>& rects, int fb_h) { copy_rects_into(texture_, rects, fb_h); }

}  // namespace orvane::platform
