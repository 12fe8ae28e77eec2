#include "platform/gl_partial_frame.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>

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
                          BackBuffer back_buffer) {
    const std::optional<std::vector<PixelRect>> rects = damage_.measure(data, fb_w, fb_h, clear);
    glViewport(0, 0, fb_w, fb_h);
    if (back_buffer != BackBuffer::Unknown) {
        // The window system says what the back buffer holds: no picture needs keeping.
        drop_kept();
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

// Each rectangle cleared and drawn again with every command clipped to it.
void GlPartialFrame::draw_rects(ImDrawData& data, const std::vector<PixelRect>& rects, int fb_h,
                                const std::array<float, 4>& clear) {
    last_whole_ = false;
    last_rects_ = rects;
    const ImVec2 off = data.DisplayPos, scale = data.FramebufferScale;
    std::vector<ImVec4> clips;
    for (int n = 0; n < data.CmdListsCount; ++n)
        for (const ImDrawCmd& cmd : data.CmdLists[n]->CmdBuffer) clips.push_back(cmd.ClipRect);
    for (const PixelRect& r : rects) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(r.x, fb_h - (r.y + r.h), r.w, r.h);
        clear_to(clear);
        glDisable(GL_SCISSOR_TEST);
        // The rectangle in the display's units, which the commands' clip rectangles use.
        const ImVec4 box(off.x + float(r.x) / scale.x, off.y + float(r.y) / scale.y, off.x + float(r.x + r.w) / scale.x,
                         off.y + float(r.y + r.h) / scale.y);
        size_t i = 0;
        for (int n = 0; n < data.CmdListsCount; ++n)
            for (ImDrawCmd& cmd : data.CmdLists[n]->CmdBuffer) {
                const ImVec4& c = clips[i++];
                cmd.ClipRect = ImVec4(std::max(c.x, box.x), std::max(c.y, box.y), std::min(c.z, box.z), std::min(c.w, box.w));
            }
        ImGui_ImplOpenGL3_RenderDrawData(&data);
    }
    size_t i = 0;
    for (int n = 0; n < data.CmdListsCount; ++n)
        for (ImDrawCmd& cmd : data.CmdLists[n]->CmdBuffer) cmd.ClipRect = clips[i++];
}

void GlPartialFrame::draw_whole(ImDrawData& data, int fb_w, int fb_h, const std::array<float, 4>& clear) {
    last_whole_ = true;
    last_rects_.clear();
    clear_to(clear);
    ImGui_ImplOpenGL3_RenderDrawData(&data);
    if (!texture_ || kept_w_ != fb_w || kept_h_ != fb_h) {
        if (!texture_) {
            GLuint name = 0;
            glGenTextures(1, &name);
            texture_ = name;
        }
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Three channels: put back, the kept picture is opaque whatever alpha the frame left.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, fb_w, fb_h, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
        glBindTexture(GL_TEXTURE_2D, GLuint(bound));
        kept_w_ = fb_w, kept_h_ = fb_h;
    }
    keep({PixelRect{0, 0, fb_w, fb_h}}, fb_h);
}

// The kept picture drawn over the whole framebuffer through the toolkit's own renderer,
// texel for pixel (nearest sampling at pixel centres, rows turned: the texture's first row
// is the framebuffer's bottom one).
void GlPartialFrame::put_back_kept(const ImDrawData& frame) {
    ImDrawList list(ImGui::GetDrawListSharedData());
    list._ResetForNewFrame();
    const ImVec2 off = frame.DisplayPos, size = frame.DisplaySize;
    list.PushClipRect(off, ImVec2(off.x + size.x, off.y + size.y));
    list.PushTextureID(texture_id(texture_));
    list.AddImage(texture_id(texture_), off, ImVec2(off.x + size.x, off.y + size.y), ImVec2(0, 1), ImVec2(1, 0));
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

void GlPartialFrame::keep(const std::vector<PixelRect>& rects, int fb_h) {
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, texture_);
    for (const PixelRect& r : rects) {
        const int gl_y = fb_h - (r.y + r.h);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, r.x, gl_y, r.x, gl_y, r.w, r.h);
    }
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
}

}  // namespace orvane::platform
