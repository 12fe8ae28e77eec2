#pragma once
// The operation table and the gallery's engine as start-up installs them, for the tests
// of this level, and small layers to filter.
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "gallery/gallery_engine.h"
#include "gallery/gallery_startup.h"
#include "gallery/sketch/sketch_startup.h"
#include "ops/registry/register_operations.h"
#include "pixels/pixel.h"
#include "pixels/tile_map.h"

namespace orvane::testing {

inline void ensure_gallery_engine() {
    static std::once_flag once;
    std::call_once(once, [] {
        register_operation_descriptions();
        register_gallery_engine();
    });
}

// While alive, Chrome (stack index 24) has a routine maker that answers not-mine, as a
// filter without a routine does; the Sketch routines are installed again afterwards.
struct ScopedChromeWithoutRoutine {
    ScopedChromeWithoutRoutine() {
        ensure_gallery_engine();
        set_gallery_routine("filter.sketch.chrome", [](const GalleryCall&) { return std::optional<GalleryRoutine>{}; });
    }
    ~ScopedChromeWithoutRoutine() { register_sketch_gallery_routines(); }
    ScopedChromeWithoutRoutine(const ScopedChromeWithoutRoutine&) = delete;
    ScopedChromeWithoutRoutine& operator=(const ScopedChromeWithoutRoutine&) = delete;
};

// A w × h picture on the 8-bit grid with varying colour and alpha, some pixels clear.
inline TileMap gallery_test_picture(int32_t w, int32_t h, int32_t x0 = 0, int32_t y0 = 0) {
    TileMap map;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const int32_t X = x0 + x, Y = y0 + y;
            const float a = (X * 3 + Y * 5) % 17 == 0 ? 0.f : float(128 + (X * 7 + Y) % 128) / 255.f;
            map.write_pixel(X, Y,
                            Rgba{float((X * 5 + Y * 3) % 256) / 255.f, float((X * Y + 40) % 256) / 255.f,
                                 float((255 - X + Y * 2) & 255) / 255.f, a});
        }
    return map;
}

}  // namespace orvane::testing
