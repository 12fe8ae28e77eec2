#pragma once
// Poster Edges: the value posterised, darkened along edges by how far a wide mean of the
// value lies above a 3 × 3 mean, the darkening scaled so the strongest share of the counted
// pixels reaches black.
#include <cstdint>

#include "gallery/gallery_buffer.h"
#include "pixels/tile_map.h"

namespace orvane {

struct PosterEdgesSettings {
    uint32_t inset = 5;  // the margin: only pixels this far inside the buffer are counted
    uint32_t thickness = 0;
    double intensity = 0.0;
    uint32_t posterization = 0;
};

// The edge bin whose upper tail first holds more than n × p / 100 of the counted pixels
// (bin 0 never: 1 then).
uint32_t poster_edges_gain_bin(const uint64_t (&bins)[256], uint64_t counted, double intensity);

GalleryPixels apply_poster_edges(const GalleryBuffer& buffer, const MaskTiles* selection,
                                 const PosterEdgesSettings& settings);

}  // namespace orvane
