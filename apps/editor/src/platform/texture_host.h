#pragma once
// Textures the program draws with (document chunks, the checkerboard): made from
// straight (not premultiplied) RGBA8 texels, updated in part, sampled as asked. One
// interface over the window's OpenGL context, SDL's renderer and the windowless
// rasteriser's store, so the canvas uploads the same way whichever one draws.
#include <cstdint>
#include <memory>
#include <vector>

namespace orvane::platform {

// How a texture is sampled.
struct TextureSampling {
    bool nearest_magnify = false;  // else linear
    bool nearest_minify = false;   // else linear
    bool repeat = false;           // wrap at the edges, else clamp
    // A mip chain kept in step with every update, blended linearly between levels when
    // minified (SDL's renderer has none and samples the texture itself).
    bool mipmaps = false;
    // Drawn over a still picture and changed often (the marching ants' steps): a window
    // may keep the picture beneath and repaint only this over it.
    bool overlay = false;
};

// What the toolkit's draw commands name (its texture id).
using TextureHandle = void*;

class TextureHost {
public:
    virtual ~TextureHost() = default;
    // A new texture of width × height texels (width × height × 4 bytes, rows top first);
    // null when it cannot be made (a size of 0, no context, the device refused it).
    virtual TextureHandle create(uint32_t width, uint32_t height, const uint8_t* rgba, TextureSampling sampling) = 0;
    // Writes width × height texels at (x, y) of an existing texture; the part outside it
    // is dropped, an unknown handle does nothing.
    virtual void update(TextureHandle texture, uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                        const uint8_t* rgba) = 0;
    // A texture to be filled in pieces before it is drawn: its texels are undefined until
    // written by fill(). Filling skips the mip chain until the piece marked `last`, which
    // makes it once from the whole texture (a chain rebuilt for every piece would cost a
    // whole texture's work each time).
    virtual TextureHandle create_blank(uint32_t width, uint32_t height, TextureSampling sampling) {
        const std::vector<uint8_t> zeros(size_t(width) * height * 4, 0);
        return create(width, height, zeros.data(), sampling);
    }
    virtual void fill(TextureHandle texture, uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                      const uint8_t* rgba, bool /*last*/) {
        update(texture, x, y, width, height, rgba);
    }
    // Frees the texture once the frame that may still draw it has been rendered.
    virtual void release(TextureHandle texture) = 0;
    // Frees what release() queued; the frame loop calls it after rendering.
    virtual void end_frame() = 0;
    // The texel grid that partial updates of a texture with (or without) mipmaps are best
    // snapped out to: a rectangle on it (or reaching the texture's edges) remakes only its
    // own part of the chain; others cost a whole chain.
    virtual uint32_t update_alignment(bool /*mipmaps*/) const { return 1; }
    // Whether texture coordinates beyond 0 … 1 wrap (repeat sampling); SDL's renderer
    // refuses them, so repeated textures are drawn one copy at a time there.
    virtual bool wraps_coordinates() const { return true; }
};

// One texture, freed through its host when dropped. The host is shared so that a
// texture outliving its window (a view closed after the loop ended) frees nothing.
class OwnedTexture {
public:
    OwnedTexture() = default;
    OwnedTexture(std::shared_ptr<TextureHost> host, TextureHandle handle) : host_(std::move(host)), handle_(handle) {}
    OwnedTexture(OwnedTexture&& other) noexcept { *this = std::move(other); }
    OwnedTexture& operator=(OwnedTexture&& other) noexcept {
        if (this != &other) {
            reset();
            host_ = std::move(other.host_);
            handle_ = other.handle_;
            other.handle_ = nullptr;
        }
        return *this;
    }
    OwnedTexture(const OwnedTexture&) = delete;
    OwnedTexture& operator=(const OwnedTexture&) = delete;
    ~OwnedTexture() { reset(); }

    TextureHandle handle() const { return handle_; }
    TextureHost* host() const { return host_.get(); }
    explicit operator bool() const { return handle_ != nullptr; }
    void reset() {
        if (host_ && handle_) host_->release(handle_);
        host_.reset();
        handle_ = nullptr;
    }

private:
    std::shared_ptr<TextureHost> host_;
    TextureHandle handle_ = nullptr;
};

}  // namespace orvane::platform
