#pragma once
#include "model/pixel.h"

namespace orvane {

// A colour without alpha: three float channels, nominally 0 … 1. The blend functions take
// and return these; alpha travels beside them.
struct Rgb {
    float r = 0.f;
    float g = 0.f;
    float b = 0.f;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline Rgb rgb_of(const Rgba& p) { return {p.r, p.g, p.b}; }

}  // namespace orvane
