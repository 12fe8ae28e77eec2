// Work of several passes under a counted progress line: the share said once the first pass
// is done is about the part of the work done, not the whole (a filter's first walk over a
// layer used to count as all of it, and the line stood at 99 % from then on).
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <vector>

#include "base/parallel.h"
#include "base/work_progress.h"
#include "gallery/gallery_test_setup.h"
#include "gallery/gallery_tile_driver.h"
#include "pixels/blur/blur_filters.h"

namespace orvane {
namespace {

double share(const std::atomic<uint32_t>& c) { return double(c.load()) / double(kProgressWhole); }

struct PassCase {
    const char* name;
    // Runs the work, noting the share in `seen` once its first pass is done and later on.
    std::function<void(const std::atomic<uint32_t>&, std::vector<double>& seen)> run;
    double most_after_first;  // what the share may be once the first pass is done
};

TEST(PassProgress, TheFirstPassDoneCountsAsItsPartOfTheWork) {
    const TileMap picture = testing::gallery_test_picture(1024, 1024);
    const std::vector<PassCase> cases = {
        // Every band of rows runs all of the blur's passes: one band is a band's share.
        {"a blur's bands of rows",
         [&](const std::atomic<uint32_t>& done, std::vector<double>& seen) {
             ASSERT_TRUE(gaussian_blur_tiles_to_bands(picture, 12.f, nullptr, std::nullopt,
                                                      [&](const Rect&, TileMap) { seen.push_back(share(done)); })
                             .ok());
         },
         0.5},
        // The layer read into the routine's buffer is a quick walk before the routine's passes.
        {"a gallery filter's read before its routine",
         [&](const std::atomic<uint32_t>& done, std::vector<double>& seen) {
             const auto routine = [&](const GalleryBuffer& buffer) {
                 seen.push_back(share(done));
                 parallel_for_index(8, [](size_t) {});
                 seen.push_back(share(done));
                 return std::vector<float>(buffer.pixels.begin(), buffer.pixels.end());
             };
             ASSERT_TRUE(gallery_filter_tile_driver(picture, nullptr, {0, 0, 1024, 1024}, 4, routine).ok());
         },
         0.1},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<uint32_t> done{0};
        std::vector<double> seen;
        {
            const ProgressScope scope(done, PoolWalks::Counted);
            c.run(done, seen);
        }
        ASSERT_GE(seen.size(), 2u);
        EXPECT_LE(seen.front(), c.most_after_first) << "the first pass is not the whole work";
        EXPECT_LT(seen.front(), seen.back()) << "the later passes move the line on";
        EXPECT_LT(seen.back(), 1.0);
    }
}

}  // namespace
}  // namespace orvane
