#pragma once
// What the canvas keeps between frames besides the views: where its textures are made
// and the checkerboard texture.
#include <memory>

#include "platform/texture_host.h"

namespace orvane {

struct CanvasState {
    // The frame's texture host (the window's renderer or the windowless store); none
    // when no frame draws.
    std::shared_ptr<platform::TextureHost> textures;
    platform::OwnedTexture checker_texture;
    // View > Pattern Preview: copies of the picture around the document.
    bool show_pattern_preview = false;
};

}  // namespace orvane
