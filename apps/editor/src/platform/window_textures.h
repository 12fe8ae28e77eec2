#pragma once
// The texture hosts of the window's two renderers. Each is closed when its context ends;
// a closed host makes and frees nothing (textures still held then died with the context).
#include <memory>
#include <utility>

#include "platform/texture_host.h"

struct SDL_Renderer;

namespace orvane::platform {

class ClosableTextureHost : public TextureHost {
public:
    virtual void close() = 0;
    // Whether a texture was made or written since the last call: a frame whose draw
    // commands are those of the last one shows something new only then.
    bool take_changed() { return std::exchange(changed_, false); }
    // Whether the texture was made as an overlay (TextureSampling::overlay).
    virtual bool is_overlay(TextureHandle) const { return false; }

protected:
    void note_change() { changed_ = true; }

private:
    bool changed_ = false;
};

// OpenGL 2.0 textures of the current context (glTexSubImage2D for the partial updates).
std::shared_ptr<ClosableTextureHost> make_gl_texture_host();
// SDL_Texture objects of the renderer, streamed from RGBA bytes.
std::shared_ptr<ClosableTextureHost> make_sdl_texture_host(SDL_Renderer* renderer);

}  // namespace orvane::platform
