#pragma once
namespace orvane {

// One straight-alpha pixel, channels nominally 0 … 1.
struct Rgba {
    float r = 0.f;
    float g = 0.f;
    float b = 0.f;
    float a = 0.f;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

}  // namespace orvane
