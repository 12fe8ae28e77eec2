#pragma once
// Film Grain: a fixed-pattern noise mixed into each pixel's value and the lightest part of
// the (selected) picture brightened, hue and saturation kept.
#include <cstdint>

#include "gallery/gallery_buffer.h"
#include "pixels/tile_map.h"

namespace orvane {

// The two histogram fractions (in 1/10000) of a highlight area: q and q'.
struct FilmGrainShares {
    double lower = 0.0;
    double upper = 0.0;
};
FilmGrainShares film_grain_shares(double area);

// The lower and upper levels of a value histogram of n counted pixels.
struct FilmGrainLevels {
    uint32_t lower = 255;
    uint32_t upper = 255;
};
FilmGrainLevels film_grain_levels(const uint64_t (&bins)[256], uint64_t counted, const FilmGrainShares& shares);

// The highlight of value v between the levels.
double film_grain_highlight(double v, const FilmGrainLevels& levels);

GalleryPixels apply_film_grain(const GalleryBuffer& buffer, const MaskTiles* selection, double grain, double area,
                               double intensity);

}  // namespace orvane
