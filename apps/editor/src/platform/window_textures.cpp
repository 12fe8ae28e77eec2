#include "platform/window_textures.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/mip_halving.h"

namespace orvane::platform {
namespace {

// Handles freed in a frame wait for its rendering; both hosts keep them here.
class DeferredRelease {
public:
    void queue(TextureHandle t) { pending_.push_back(t); }
    std::vector<TextureHandle> take() { return std::exchange(pending_, {}); }

private:
    std::vector<TextureHandle> pending_;
};

#ifndef GL_GENERATE_MIPMAP
#define GL_GENERATE_MIPMAP 0x8191
#endif

// The minify filter GL is given: within a level as asked, linear between levels.
GLint gl_minify(TextureSampling s) {
    if (s.mipmaps) return s.nearest_minify ? GL_NEAREST_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_LINEAR;
    return s.nearest_minify ? GL_NEAREST : GL_LINEAR;
}

// The next level of a mip chain: each side halved, rounding down, to 1, an odd last row or
// column left out, as GL's generator and the windowless store's chain do.
void halve_texels(const std::vector<uint8_t>& above, uint32_t w, uint32_t h, std::vector<uint8_t>& below, uint32_t bw,
                  uint32_t bh) {
    below.resize(size_t(bw) * bh * 4);
    halve_texel_rect(above.data(), w, h, below.data(), bw, 0, 0, bw, bh);
}

GLuint gl_name(TextureHandle t) { return static_cast<GLuint>(reinterpret_cast<uintptr_t>(t)); }

class GlTextureHost final : public ClosableTextureHost {
public:
    TextureHandle create(uint32_t width, uint32_t height, const uint8_t* rgba, TextureSampling s) override {
        return make(width, height, rgba, s, s.mipmaps);
    }
    TextureHandle create_blank(uint32_t width, uint32_t height, TextureSampling s) override {
        return make(width, height, nullptr, s, false);
    }
    void fill(TextureHandle t, uint32_t x, uint32_t y, uint32_t width, uint32_t height, const uint8_t* rgba,
              bool last) override {
        if (closed_ || !t) return;
        update(t, x, y, width, height, rgba);
        const auto it =
            std::find_if(mip_later_.begin(), mip_later_.end(), [&](const Filling& f) { return f.texture == t; });
        if (it == mip_later_.end()) return;
        copy_texels(*it, x, y, width, height, rgba);
        if (!last) return;
        // The driver's own generator renders the chain, which under a software renderer
        // waits for the frame still being drawn (a tenth of a second at times); the chain
        // made here is uploaded level by level instead. Later updates keep it in step.
        GLint previous = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        glBindTexture(GL_TEXTURE_2D, gl_name(t));
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        std::vector<uint8_t> above = std::move(it->texels), below;
        uint32_t w = it->width, h = it->height;
        for (GLint level = 1; w > 1 || h > 1; ++level) {
            const uint32_t bw = std::max(1u, w / 2), bh = std::max(1u, h / 2);
            halve_texels(above, w, h, below, bw, bh);
            glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, static_cast<GLsizei>(bw), static_cast<GLsizei>(bh), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, below.data());
            above.swap(below);
            w = bw;
            h = bh;
        }
        glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
        mip_later_.erase(it);
    }
    void update(TextureHandle t, uint32_t x, uint32_t y, uint32_t width, uint32_t height, const uint8_t* rgba) override {
        if (closed_ || !t || width == 0 || height == 0) return;
        GLint previous = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        glBindTexture(GL_TEXTURE_2D, gl_name(t));
        GLint tw = 0, th = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &tw);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &th);
        if (x < static_cast<uint32_t>(tw) && y < static_cast<uint32_t>(th)) {
            // Rows keep the full width of the source; only the part inside is sent.
            const uint32_t w = std::min<uint32_t>(width, static_cast<uint32_t>(tw) - x);
            const uint32_t h = std::min<uint32_t>(height, static_cast<uint32_t>(th) - y);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(width));
            glTexSubImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(x), static_cast<GLint>(y), static_cast<GLsizei>(w),
                            static_cast<GLsizei>(h), GL_RGBA, GL_UNSIGNED_BYTE, rgba);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        }
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    }
    void release(TextureHandle t) override {
        if (closed_ || !t) return;
        released_.queue(t);
        std::erase_if(mip_later_, [&](const Filling& f) { return f.texture == t; });
    }
    void end_frame() override {
        for (TextureHandle t : released_.take()) {
            const GLuint name = gl_name(t);
            if (!closed_) glDeleteTextures(1, &name);
        }
    }
    void close() override {
        end_frame();
        closed_ = true;
    }

private:
    // A blank texture with mipmaps being filled: its level 0 kept here until the last piece.
    struct Filling {
        TextureHandle texture;
        uint32_t width, height;
        std::vector<uint8_t> texels;
    };
    static void copy_texels(Filling& f, uint32_t x, uint32_t y, uint32_t width, uint32_t height, const uint8_t* rgba) {
        if (x >= f.width || y >= f.height) return;
        const uint32_t w = std::min(width, f.width - x), h = std::min(height, f.height - y);
        for (uint32_t r = 0; r < h; ++r)
            std::copy_n(rgba + size_t(r) * width * 4, size_t(w) * 4, f.texels.data() + (size_t(y + r) * f.width + x) * 4);
    }
    TextureHandle make(uint32_t width, uint32_t height, const uint8_t* rgba, TextureSampling s, bool generate) {
        if (closed_ || width == 0 || height == 0) return nullptr;
        GLint previous = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        GLuint name = 0;
        glGenTextures(1, &name);
        if (name == 0) return nullptr;
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, s.nearest_magnify ? GL_NEAREST : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, gl_minify(s));
        // The context is GL 2: the driver rebuilds the chain on every upload, partial
        // ones included.
        if (generate) glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
        const GLint wrap = s.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, rgba);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
        if (glGetError() != GL_NO_ERROR) {
            glDeleteTextures(1, &name);
            return nullptr;
        }
        const auto handle = reinterpret_cast<TextureHandle>(static_cast<uintptr_t>(name));
        if (s.mipmaps && !generate)
            mip_later_.push_back({handle, width, height, std::vector<uint8_t>(size_t(width) * height * 4)});
        return handle;
    }

    DeferredRelease released_;
    // Blank textures whose mip chain waits for their last piece.
    std::vector<Filling> mip_later_;
    bool closed_ = false;
};

class SdlTextureHost final : public ClosableTextureHost {
public:
    explicit SdlTextureHost(SDL_Renderer* renderer) : renderer_(renderer) {}
    TextureHandle create(uint32_t width, uint32_t height, const uint8_t* rgba, TextureSampling s) override {
        if (closed_ || width == 0 || height == 0 || width > INT32_MAX / 4 || height > INT32_MAX) return nullptr;
        // ABGR8888 is R, G, B, A in memory order on little-endian machines, RGBA8888
        // on big-endian ones: the byte order the canvas writes either way.
        const Uint32 format = SDL_BYTEORDER == SDL_LIL_ENDIAN ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_RGBA8888;
        SDL_Texture* t = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, static_cast<int>(width),
                                           static_cast<int>(height));
        if (!t) return nullptr;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        // SDL's renderer has one filter for both directions: nearest only when both ask.
        SDL_SetTextureScaleMode(t, s.nearest_magnify && s.nearest_minify ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        if (rgba) SDL_UpdateTexture(t, nullptr, rgba, static_cast<int>(width * 4));
        return t;
    }
    TextureHandle create_blank(uint32_t width, uint32_t height, TextureSampling s) override {
        return create(width, height, nullptr, s);
    }
    void update(TextureHandle handle, uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                const uint8_t* rgba) override {
        if (closed_ || !handle || width == 0 || height == 0) return;
        auto* t = static_cast<SDL_Texture*>(handle);
        int tw = 0, th = 0;
        if (SDL_QueryTexture(t, nullptr, nullptr, &tw, &th) != 0) return;
        if (x >= static_cast<uint32_t>(tw) || y >= static_cast<uint32_t>(th)) return;
        SDL_Rect r{static_cast<int>(x), static_cast<int>(y),
                   static_cast<int>(std::min<uint32_t>(width, static_cast<uint32_t>(tw) - x)),
                   static_cast<int>(std::min<uint32_t>(height, static_cast<uint32_t>(th) - y))};
        SDL_UpdateTexture(t, &r, rgba, static_cast<int>(width * 4));
    }
    void release(TextureHandle t) override {
        if (!closed_ && t) released_.queue(t);
    }
    void end_frame() override {
        for (TextureHandle t : released_.take())
            if (!closed_) SDL_DestroyTexture(static_cast<SDL_Texture*>(t));
    }
    void close() override {
        end_frame();
        closed_ = true;
    }
    bool wraps_coordinates() const override { return false; }

private:
    SDL_Renderer* renderer_;
    DeferredRelease released_;
    bool closed_ = false;
};

}  // namespace

std::shared_ptr<ClosableTextureHost> make_gl_texture_host() { return std::make_shared<GlTextureHost>(); }

std::shared_ptr<ClosableTextureHost> make_sdl_texture_host(SDL_Renderer* renderer) {
    return std::make_shared<SdlTextureHost>(renderer);
}

}  // namespace orvane::platform
