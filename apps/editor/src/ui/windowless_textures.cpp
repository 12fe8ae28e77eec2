/*
 * Keeps windowless textures in the store, under handles that are plain counted numbers and not
 * pointers to follow. Uploads reach the store at once, while releases wait in a list until
 * end_frame.
 */
#include "ui/windowless_textures.h"

#include <utility>

namespace orvane {

platform::TextureHandle WindowlessTextureHost::create(uint32_t width, uint32_t height, const uint8_t* rgba,
                                                      platform::TextureSampling sampling) {
    if (width == 0 || height == 0 || !rgba) return nullptr;
    auto* id = reinterpret_cast<platform::TextureHandle>(next_id_);
    const TextureOptions options{sampling.repeat, sampling.nearest_magnify, sampling.nearest_minify, sampling.mipmaps};
    const TextureImage image{width, height, {rgba, size_t(width) * height * 4}};
    // The id is used up only on success, so a failed create leaves it for the next one.
    if (!store_.apply_set(id, image, std::nullopt, options)) return nullptr;
    ++next_id_;
    ++creations_;
    return id;
}

void WindowlessTextureHost::update(platform::TextureHandle texture, uint32_t x, uint32_t y, uint32_t width,
                                   uint32_t height, const uint8_t* rgba) {
    if (!texture || width == 0 || height == 0 || !rgba) return;
    const TextureImage image{width, height, {rgba, size_t(width) * height * 4}};
    // No position in create means a whole texture; a position here writes just that rectangle.
    if (store_.apply_set(texture, image, TexelPosition{x, y}, {})) ++updates_;
}

void WindowlessTextureHost::release(platform::TextureHandle texture) {
    // The frame's draw lists may still name this texture, so it stays until end_frame.
    if (texture) released_.push_back(texture);
}

void WindowlessTextureHost::end_frame() {
    for (platform::TextureHandle t : std::exchange(released_, {})) store_.remove(t);
}

}  // namespace orvane
