#pragma once

namespace orvane {

// A colour without alpha: red, green, blue, nominally 0 … 1.
struct Rgb {
    float r = 0.f;
    float g = 0.f;
    float b = 0.f;
    // Compares as 32-bit floats: a NaN component is never equal.
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

}  // namespace orvane
