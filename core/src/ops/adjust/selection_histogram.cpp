/*
 * Sorts the pixels picked by the shared walk into four 256-bin counts; each pixel adds one to all
 * four, so their totals agree.
 */
#include "ops/adjust/selection_histogram.h"

namespace orvane {

Histogram selection_histogram(const TileMap& tiles, const MaskTiles* selection) {
    Histogram h;
    for_each_counted_pixel(tiles, selection, [&](const float* p) {
        ++h.red[level_of(p[0])];
        ++h.green[level_of(p[1])];
        ++h.blue[level_of(p[2])];
        ++h.luminance[level_of(0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2])];
    });
    return h;
}

}  // namespace orvane
