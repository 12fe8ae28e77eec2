#include "platform/window_textures.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <array>
#include <unordered_map>
#include <unordered_set>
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

// The minify filter GL is given: within a level as asked, linear between levels.
GLint gl_minify(TextureSampling s) {
    if (s.mipmaps) return s.nearest_minify ? GL_NEAREST_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_LINEAR;
    return s.nearest_minify ? GL_NEAREST : GL_LINEAR;
}

GLuint gl_name(TextureHandle t) { return static_cast<GLuint>(reinterpret_cast<uintptr_t>(t)); }

// Writes texels of one level of the bound texture, rows `stride` texels apart.
void upload_level(GLint level, uint32_t x, uint32_t y, uint32_t w, uint32_t h, const uint8_t* rgba, size_t stride) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(stride));
    glTexSubImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(x), static_cast<GLint>(y), static_cast<GLsizei>(w),
                    static_cast<GLsizei>(h), GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

// The mip chain of a texture, made on the CPU by the windowless store's rule. The driver's
// own generator remakes the whole chain at every upload, partial ones included, and under a
// software renderer waits for the frame still being drawn first: a brush stroke paid that
// in every frame. The levels from kKeptLevel down are kept here, so that an update whose
// rectangle is aligned to kUpdateAlignment texels (or reaches the texture's edge) remakes
// only its part of each level from its own texels.
constexpr uint32_t kKeptLevel = 2;
constexpr uint32_t kUpdateAlignment = 1u << kKeptLevel;

class MipChain {
public:
    MipChain(uint32_t width, uint32_t height) {
        sizes_.push_back({width, height});
        while (width > 1 || height > 1) {
            width = std::max(1u, width / 2);
            height = std::max(1u, height / 2);
            sizes_.push_back({width, height});
            kept_.emplace_back(sizes_.size() - 1 >= kKeptLevel ? size_t(width) * height * 4 : 0);
        }
    }
    // Makes room for every level below 0 in the bound texture.
    void allocate_levels() const {
        for (size_t n = 1; n < sizes_.size(); ++n)
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(n), GL_RGBA, static_cast<GLsizei>(sizes_[n][0]),
                         static_cast<GLsizei>(sizes_[n][1]), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    bool aligned(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) const {
        auto fits = [](uint32_t a, uint32_t b, uint32_t size) {
            return a % kUpdateAlignment == 0 && (b % kUpdateAlignment == 0 || b == size);
        };
        return fits(x0, x1, sizes_[0][0]) && fits(y0, y1, sizes_[0][1]);
    }
    // Remakes and uploads the chain under the level-0 rectangle [x0, x1) × [y0, y1) of the
    // bound texture, whose texels are `rgba`, rows `stride` texels apart; the rectangle is
    // aligned (or the whole texture).
    void remake_under(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, const uint8_t* rgba, size_t stride) {
        TexelWindow above{rgba, stride, x0, y0, sizes_[0][0], sizes_[0][1]};
        std::vector<uint8_t> part;  // a level above kKeptLevel, under the rectangle only
        for (size_t n = 1; n < sizes_.size(); ++n) {
            const uint32_t bw = sizes_[n][0], bh = sizes_[n][1];
            x0 /= 2;
            y0 /= 2;
            x1 = std::min(bw, (x1 + 1) / 2);
            y1 = std::min(bh, (y1 + 1) / 2);
            const uint32_t w = x1 - x0, h = y1 - y0;
            std::vector<uint8_t> next(size_t(w) * h * 4);
            halve_texels(above, next.data(), w, x0, y0, x0, y0, x1, y1);
            upload_level(static_cast<GLint>(n), x0, y0, w, h, next.data(), w);
            if (n >= kKeptLevel) {
                std::vector<uint8_t>& level = kept_[n - 1];
                for (uint32_t r = 0; r < h; ++r)
                    std::copy_n(next.data() + size_t(r) * w * 4, size_t(w) * 4,
                                level.data() + (size_t(y0 + r) * bw + x0) * 4);
                above = {level.data(), bw, 0, 0, bw, bh};
            } else {
                part = std::move(next);
                above = {part.data(), w, x0, y0, bw, bh};
            }
        }
    }

private:
    std::vector<std::array<uint32_t, 2>> sizes_;  // level 0 first
    std::vector<std::vector<uint8_t>> kept_;     // levels 1 … : empty above kKeptLevel
};

class GlTextureHost final : public ClosableTextureHost {
public:
    TextureHandle create(uint32_t width, uint32_t height, const uint8_t* rgba, TextureSampling s) override {
        return make(width, height, rgba, s);
    }
    TextureHandle create_blank(uint32_t width, uint32_t height, TextureSampling s) override {
        return make(width, height, nullptr, s);
    }
    void fill(TextureHandle t, uint32_t x, uint32_t y, uint32_t width, uint32_t height, const uint8_t* rgba,
              bool last) override {
        if (closed_ || !t) return;
        update(t, x, y, width, height, rgba);  // noted as a change there
        const auto it =
            std::find_if(mip_later_.begin(), mip_later_.end(), [&](const Filling& f) { return f.texture == t; });
        if (it == mip_later_.end()) return;
        copy_texels(*it, x, y, width, height, rgba);
        if (!last) return;
        const Filling filled = std::move(*it);
        mip_later_.erase(it);
        with_bound(t, [&] { remake_whole_chain(t, filled.texels.data()); });
    }
    void update(TextureHandle t, uint32_t x, uint32_t y, uint32_t width, uint32_t height, const uint8_t* rgba) override {
        if (closed_ || !t || width == 0 || height == 0) return;
        note_change();
        with_bound(t, [&] {
            GLint tw = 0, th = 0;
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &tw);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &th);
            if (x >= static_cast<uint32_t>(tw) || y >= static_cast<uint32_t>(th)) return;
            // Rows keep the full width of the source; only the part inside is sent.
            const uint32_t w = std::min<uint32_t>(width, static_cast<uint32_t>(tw) - x);
            const uint32_t h = std::min<uint32_t>(height, static_cast<uint32_t>(th) - y);
            upload_level(0, x, y, w, h, rgba, width);
            const auto chain = chains_.find(t);
            if (chain == chains_.end() || filling(t)) return;  // a filling chain is made by the last piece
            if (chain->second.aligned(x, y, x + w, y + h)) {
                chain->second.remake_under(x, y, x + w, y + h, rgba, width);
                return;
            }
            // Texels beside the rectangle are needed: level 0 is read back whole.
            std::vector<uint8_t> whole(size_t(tw) * size_t(th) * 4);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, whole.data());
            remake_whole_chain(t, whole.data());
        });
    }
    void release(TextureHandle t) override {
        if (closed_ || !t) return;
        released_.queue(t);
        std::erase_if(mip_later_, [&](const Filling& f) { return f.texture == t; });
        chains_.erase(t);
    }
    void end_frame() override {
        for (TextureHandle t : released_.take()) {
            const GLuint name = gl_name(t);
            overlays_.erase(t);
            if (!closed_) glDeleteTextures(1, &name);
        }
    }
    bool is_overlay(TextureHandle t) const override { return overlays_.contains(t); }
    void close() override {
        end_frame();
        closed_ = true;
    }
    uint32_t update_alignment(bool mipmaps) const override { return mipmaps ? kUpdateAlignment : 1; }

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
    bool filling(TextureHandle t) const {
        return std::any_of(mip_later_.begin(), mip_later_.end(), [&](const Filling& f) { return f.texture == t; });
    }
    // Runs f with t bound, the binding of before put back.
    template <class F>
    static void with_bound(TextureHandle t, F&& f) {
        GLint previous = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        glBindTexture(GL_TEXTURE_2D, gl_name(t));
        f();
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    }
    // The whole chain of the bound texture t from its level-0 texels.
    void remake_whole_chain(TextureHandle t, const uint8_t* rgba) {
        const auto chain = chains_.find(t);
        if (chain == chains_.end()) return;
        GLint tw = 0, th = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &tw);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &th);
        chain->second.remake_under(0, 0, static_cast<uint32_t>(tw), static_cast<uint32_t>(th), rgba,
                                   static_cast<uint32_t>(tw));
    }
    TextureHandle make(uint32_t width, uint32_t height, const uint8_t* rgba, TextureSampling s) {
        if (closed_ || width == 0 || height == 0) return nullptr;
        note_change();
        GLint previous = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        GLuint name = 0;
        glGenTextures(1, &name);
        if (name == 0) return nullptr;
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, s.nearest_magnify ? GL_NEAREST : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, gl_minify(s));
        const GLint wrap = s.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, rgba);
        const auto handle = reinterpret_cast<TextureHandle>(static_cast<uintptr_t>(name));
        if (s.mipmaps) {
            MipChain chain(width, height);
            chain.allocate_levels();
            if (rgba) chain.remake_under(0, 0, width, height, rgba, width);
            chains_.insert_or_assign(handle, std::move(chain));
        }
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
        if (glGetError() != GL_NO_ERROR) {
            chains_.erase(handle);
            glDeleteTextures(1, &name);
            return nullptr;
        }
        if (s.mipmaps && !rgba)
            mip_later_.push_back({handle, width, height, std::vector<uint8_t>(size_t(width) * height * 4)});
        if (s.overlay) overlays_.insert(handle);
        return handle;
    }

    DeferredRelease released_;
    // Blank textures whose mip chain waits for their last piece.
    std::vector<Filling> mip_later_;
    std::unordered_map<TextureHandle, MipChain> chains_;
    std::unordered_set<TextureHandle> overlays_;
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
        note_change();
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
        note_change();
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
