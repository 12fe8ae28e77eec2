#pragma once
// A named gradient of the gradient library, as a fill layer or a preset holds it.
#include <cstdint>
#include <string>
#include <vector>

#include "pixels/rgb.h"

namespace orvane {

// A colour stop of a named gradient. kind: 0 its own colour, 1 the foreground,
// 2 the background colour given when the gradient is drawn (other values as 0).
struct GradientStop {
    float pos = 0.f;
    float mid = 0.5f;
    uint8_t kind = 0;
    Rgb color;
    friend bool operator==(const GradientStop&, const GradientStop&) = default;
};

// An opacity stop, of named gradients and of gradient overlays alike.
struct AlphaStop {
    float pos = 0.f;
    float mid = 0.5f;
    float alpha = 1.f;
    friend bool operator==(const AlphaStop&, const AlphaStop&) = default;
};

struct Gradient {
    std::string name;
    std::string group;
    std::vector<GradientStop> stops;
    std::vector<AlphaStop> alpha_stops;
    float smoothness = 1.f;

    // A plain deep copy; nothing is shared.
    Gradient clone() const { return *this; }
    // Field by field, numbers as 32-bit floats (a NaN is never equal).
    bool eq(const Gradient& other) const { return *this == other; }
    friend bool operator==(const Gradient&, const Gradient&) = default;
};

}  // namespace orvane
