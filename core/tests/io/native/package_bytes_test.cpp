// The bytes of a saved package and of its thumbnail, pinned by hashes taken before the
// thumbnail was computed band by band beside the tile writes: any faster save must give
// exactly these bytes, on one thread and on all.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "base/parallel.h"
#include "composite/thumbnails.h"
#include "io/native/native_package.h"
#include "native_fixture.h"
#include "pixels/blend/blend_rows_kernel.h"
#include "support/vector_targets.h"

namespace orvane {
namespace {

uint64_t fnv1a(const void* data, size_t size) {
    uint64_t h = 1469598103934665603ull;
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// Three bands and a ragged last one, reduced by a factor that is not whole: a smooth
// picture with a partly transparent Screen layer over it, off the 8-bit levels.
Document banded_document() {
    Document d;
    d.name = "banded";
    d.width = 1100;
    d.height = 790;
    d.bit_depth = 32;
    Layer back = d.new_raster_layer("Background");
    Layer over = d.new_raster_layer("Over");
    for (int32_t y = 0; y < int32_t(d.height); ++y)
        for (int32_t x = 0; x < int32_t(d.width); ++x) {
            const uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
            back.tiles()->write_pixel(x, y, Rgba{float(x % 251) / 250.f, float(y % 241) / 240.f,
                                                 float(h % 997) / 996.f, 1.f});
            if ((x / 40 + y / 30) % 3 == 0) continue;
            over.tiles()->write_pixel(x, y, Rgba{float(h % 256) / 257.f, 0.3f, float((x + y) % 199) / 198.f,
                                                 float((h >> 9) % 256) / 255.f});
        }
    over.props.blend_mode = BlendMode::Screen;
    over.props.opacity = 0.7f;
    d.layers.push_back(std::move(back));
    d.layers.push_back(std::move(over));
    return d;
}

TEST(PackageBytes, SaveAndThumbnailGiveThePinnedBytesOnEveryPoolSize) {
    struct Case {
        const char* name;
        Document doc;
        uint64_t package;
        uint64_t thumbnail;
    };
    Case cases[] = {{"features", native_test::make_feature_document(), 8399326961581816336ull, 4787093860353098504ull},
                    {"banded", banded_document(), 6004914600322578681ull, 13192046408707762303ull}};
    // The thumbnail and the package's flattened picture are composited by the vector kernels.
    for (const Case& c : cases)
        test::for_each_vector_target(blend_rows_compiled_targets(), [&](int64_t) {
            for (size_t workers : {size_t(1), size_t(0)}) {
                std::optional<ScopedPoolSize> pool;
                if (workers > 0) pool.emplace(workers);
                std::vector<uint8_t> bytes;
                ASSERT_TRUE(write_native_bytes(c.doc, bytes).ok()) << c.name;
                EXPECT_EQ(fnv1a(bytes.data(), bytes.size()), c.package) << c.name << " workers " << workers;
                const Result<ThumbnailImage> thumb = render_document_thumbnail_rgba8(c.doc, kNativeThumbnailSide);
                ASSERT_TRUE(thumb.ok()) << c.name;
                EXPECT_EQ(fnv1a(thumb->rgba.data(), thumb->rgba.size()), c.thumbnail)
                    << c.name << " workers " << workers << " size " << thumb->width << " x " << thumb->height;
            }
        });
}

}  // namespace
}  // namespace orvane
