#pragma once
// A texture host for tests of the canvas: remembers what was made, written and freed.
#include <cstdint>
#include <map>
#include <vector>

#include "platform/texture_host.h"

namespace orvane::test {

class RecordingTextureHost final : public platform::TextureHost {
public:
    struct Made {
        uint32_t width, height;
        std::vector<uint8_t> rgba;
    };
    struct Update {
        uintptr_t id;
        uint32_t x, y, width, height;
    };
    platform::TextureHandle create(uint32_t w, uint32_t h, const uint8_t* rgba, platform::TextureSampling s) override {
        made[next] = Made{w, h, std::vector<uint8_t>(rgba, rgba + size_t(w) * h * 4)};
        sampling = s;
        return reinterpret_cast<platform::TextureHandle>(next++);
    }
    void update(platform::TextureHandle t, uint32_t x, uint32_t y, uint32_t w, uint32_t h, const uint8_t*) override {
        updates.push_back({reinterpret_cast<uintptr_t>(t), x, y, w, h});
    }
    void release(platform::TextureHandle t) override { released.push_back(reinterpret_cast<uintptr_t>(t)); }
    void end_frame() override {}

    std::map<uintptr_t, Made> made;
    std::vector<Update> updates;
    std::vector<uintptr_t> released;
    platform::TextureSampling sampling;
    uintptr_t next = 1;
};

}  // namespace orvane::test
