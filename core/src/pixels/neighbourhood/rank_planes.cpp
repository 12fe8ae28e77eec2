#include "pixels/neighbourhood/rank_planes.h"

#include <algorithm>

#include "base/parallel.h"
#include "pixels/neighbourhood/channel_planes.h"
#include "pixels/neighbourhood/median_filter.h"
#include "pixels/neighbourhood/min_max_filters.h"

namespace orvane {

std::vector<float> rank_filter_planes(std::span<const float> premultiplied, int32_t width, int32_t height,
                                      int32_t r, RankMode mode, float threshold) {
    r = std::max(r, 1);
    const ChannelPlanes source = split_channel_planes(premultiplied, width, height);
    ChannelPlanes filtered;
    filtered.width = width;
    filtered.height = height;
    if (mode == RankMode::Median) {
        // The median spreads its own bands over the pool; the planes take turns.
        for (size_t c = 0; c < 4; ++c) {
            // A plane's scans and buffers cost time a stopped preview does not have.
            if (stop_raised()) return {};
            const std::vector<float>& plane = source.planes[c];
            filtered.planes[c] = plane_is_constant(plane) ? plane : median_filter_buffer(plane, width, height, r);
        }
    } else {
        const MinMax op = mode == RankMode::Maximum ? MinMax::Maximum : MinMax::Minimum;
        stoppable_for_index(4, [&](size_t c) {
            filtered.planes[c] = min_max_filter_plane(source.planes[c], width, height, r, op);
        });
        threshold = 0.f;
    }
    return recombine_rank_planes(filtered, threshold, source);
}

}  // namespace orvane
