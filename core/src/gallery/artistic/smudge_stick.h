#pragma once
// Smudge Stick: the value smeared along short falling diagonals, pulled towards each
// stroke's darkest sample, lit by a fixed hash noise and stretched between two percentiles
// of the work rectangle; hue and saturation kept.
#include <cstdint>

#include "base/rect.h"
#include "gallery/gallery_buffer.h"

namespace orvane {

struct SmudgeStickSettings {
    Rect work;  // W, document coordinates; pixels outside keep their input
    uint32_t length = 0;
    float area = 0.f;
    float intensity = 0.f;
};

// The two percentile fractions of a highlight area: 0.6 − a and 0.95 − a, a = 0.0275 × A.
struct SmudgeShares {
    double lo = 0.6;
    double hi = 0.95;
};
SmudgeShares smudge_shares(double area);

GalleryPixels apply_smudge_stick(const GalleryBuffer& buffer, const SmudgeStickSettings& settings);

}  // namespace orvane
