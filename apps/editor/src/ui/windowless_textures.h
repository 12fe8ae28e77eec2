#pragma once
// The texture host of windowless runs: textures live in the rasteriser's store under
// ids of their own, so a snapshot draws the canvas from the same uploads as a window.
// The host owns the store, so textures outliving the run free nothing that is gone.
#include <cstdint>
#include <vector>

#include "platform/texture_host.h"
#include "ui/frame_raster.h"

namespace orvane {

class WindowlessTextureHost final : public platform::TextureHost {
public:
    // The store the rasteriser reads: the font atlas goes in here too.
    TextureStore& store() { return store_; }
    const TextureStore& store() const { return store_; }

    platform::TextureHandle create(uint32_t width, uint32_t height, const uint8_t* rgba,
                                   platform::TextureSampling sampling) override;
    void update(platform::TextureHandle texture, uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                const uint8_t* rgba) override;
    void release(platform::TextureHandle texture) override;
    void end_frame() override;

    // Textures made and partial updates written so far (tests of the upload pattern).
    uint64_t creations() const { return creations_; }
    uint64_t updates() const { return updates_; }

private:
    TextureStore store_;
    uintptr_t next_id_ = 2;  // 1 is the font atlas
    std::vector<platform::TextureHandle> released_;
    uint64_t creations_ = 0;
    uint64_t updates_ = 0;
};

}  // namespace orvane
