// The composite of a document holding every blend mode, on the 8-bit levels and off them,
// over a backdrop that is partly covered: its bytes are pinned by a hash taken from the
// per-pixel compositor, so any faster path must give exactly the same output, on one thread
// and on all.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "base/parallel.h"
#include "composite/compositor.h"
#include "pixels/blend/blend_rows_kernel.h"
#include "support/vector_targets.h"

namespace orvane {
namespace {

constexpr int32_t kSide = 300;  // more than one tile each way, so runs end inside a tile

uint64_t fnv1a(const void* data, size_t size) {
    uint64_t h = 1469598103934665603ull;
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// Layer 0 is a backdrop with holes and partial alpha; above it one layer per mode, each
// covering a band of the canvas with its own alpha pattern.
Document every_mode_document(bool on_levels) {
    Document d;
    d.width = kSide;
    d.height = kSide;
    d.bit_depth = on_levels ? 8 : 32;
    const float div = on_levels ? 255.f : 251.f;
    for (int i = 0; i <= kBlendModeCount; ++i) {
        Layer layer = d.new_raster_layer("Layer " + std::to_string(i));
        TileMap& tiles = *layer.tiles();
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x) {
                const uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u ^ uint32_t(i) * 83492791u;
                const float a = i == 0 ? ((x + y) % 5 == 0 ? 0.f : float((h >> 4) % 256) / 255.f)
                                       : float((h >> 12) % 256) / (on_levels ? 255.f : 257.f);
                if (a <= 0.f || (i > 0 && (x + 3 * i) % 97 > 70)) continue;
                float* t = tiles.tile_mut(x / kTileSize, y / kTileSize);
                float* p = t + 4 * (size_t(y % kTileSize) * kTileSize + size_t(x % kTileSize));
                p[0] = float(h % 256) / div, p[1] = float((h >> 8) % 256) / div;
                p[2] = float((h >> 16) % 256) / div, p[3] = a;
            }
        if (i > 0) {
            layer.props.blend_mode = BlendMode(i - 1);
            layer.props.opacity = (i % 3 == 0) ? 1.f : (on_levels ? 204.f / 255.f : 0.8f);
        }
        d.layers.push_back(std::move(layer));
    }
    return d;
}

uint64_t composite_hash(const Document& doc) {
    const DenseBuffer image = composite_visible_layers(doc, Rect{0, 0, kSide, kSide});
    return fnv1a(image.pixels.data(), image.pixels.size() * sizeof(Rgba));
}

TEST(CompositeBytes, EveryModeGivesThePinnedBytesOnEveryTargetAndPoolSize) {
    struct Case {
        bool on_levels;
        uint64_t hash;
    };
    const Case cases[] = {{true, 15259582080871732054ull}, {false, 12104291200434685454ull}};
    for (const Case& c : cases) {
        const Document doc = every_mode_document(c.on_levels);
        test::for_each_vector_target(blend_rows_compiled_targets(), [&](int64_t) {
            for (size_t workers : {size_t(1), size_t(0)}) {
                std::optional<ScopedPoolSize> pool;
                if (workers > 0) pool.emplace(workers);
                EXPECT_EQ(composite_hash(doc), c.hash) << "on levels " << c.on_levels << " workers " << workers;
            }
        });
    }
}

}  // namespace
}  // namespace orvane
