#pragma once
// The output step the artistic filters share: straight 0 … 255 colours written back over
// a copy of the buffer, premultiplied by each pixel's own alpha, which never changes.
#include <span>
#include <vector>

#include "gallery/gallery_buffer.h"
#include "gallery/gallery_colour.h"

namespace orvane {

// Every pixel i becomes (c / 255 × a, a) for the colour colours[i] and its alpha a.
GalleryPixels write_straight_colours(const GalleryBuffer& buffer, std::span<const Rgb8i> colours);

// Per pixel the straight 8-bit colour of the buffer (0, 0, 0 where alpha ≤ 0).
std::vector<Rgb8i> straight_colours(const GalleryBuffer& buffer);

}  // namespace orvane
