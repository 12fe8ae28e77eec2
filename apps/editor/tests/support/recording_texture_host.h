#pragma once
// A texture host for tests of the canvas: remembers what was made, written and freed, and
// keeps each texture's texels as the writes leave them.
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
    void update(platform::TextureHandle t, uint32_t x, uint32_t y, uint32_t w, uint32_t h,
                const uint8_t* rgba) override {
        const auto id = reinterpret_cast<uintptr_t>(t);
        updates.push_back({id, x, y, w, h});
        const auto it = made.find(id);
        if (it == made.end() || !rgba) return;
        Made& m = it->second;
        for (uint32_t row = 0; row < h && y + row < m.height; ++row)
            for (uint32_t col = 0; col < w && x + col < m.width; ++col)
                for (uint32_t k = 0; k < 4; ++k)
                    m.rgba[(size_t(y + row) * m.width + x + col) * 4 + k] = rgba[(size_t(row) * w + col) * 4 + k];
    }
    void fill(platform::TextureHandle t, uint32_t x, uint32_t y, uint32_t w, uint32_t h, const uint8_t* rgba,
              bool last) override {
        fills.push_back({reinterpret_cast<uintptr_t>(t), x, y, w, h});
        if (last) completed.push_back(reinterpret_cast<uintptr_t>(t));
        update(t, x, y, w, h, rgba);
        updates.pop_back();  // kept apart from the updates of shown textures
    }
    void release(platform::TextureHandle t) override { released.push_back(reinterpret_cast<uintptr_t>(t)); }
    void end_frame() override {}
    uint32_t update_alignment(bool mipmaps) const override { return mipmaps ? alignment : 1; }

    std::map<uintptr_t, Made> made;
    std::vector<Update> updates;
    std::vector<Update> fills;           // pieces written into blank textures
    std::vector<uintptr_t> completed;    // blank textures whose last piece came
    std::vector<uintptr_t> released;
    platform::TextureSampling sampling;
    uintptr_t next = 1;
    uint32_t alignment = 1;  // the texel grid asked of updates to mipmapped textures
};

}  // namespace orvane::test
