#pragma once
// A parsed ICC profile in the compact form the conversion to sRGB works from.
#include <array>
#include <cstdint>
#include <variant>
#include <vector>

namespace orvane {

struct IccGamma {
    float g = 1.f;
    friend bool operator==(const IccGamma&, const IccGamma&) = default;
};

// Sampled curve, values in 0 … 1 (at least one).
struct IccTable {
    std::vector<float> values;
    friend bool operator==(const IccTable&, const IccTable&) = default;
};

// The general ICC parametric curve: x ≥ d → max(a·x + b, 0)^g + e, else c·x + f.
struct IccParametric {
    float g = 1.f, a = 1.f, b = 0.f, c = 0.f, d = 0.f, e = 0.f, f = 0.f;
    friend bool operator==(const IccParametric&, const IccParametric&) = default;
};

using IccCurve = std::variant<IccGamma, IccTable, IccParametric>;

// An 8-bit (mft1) or 16-bit (mft2) device-to-PCS lookup table with three outputs.
struct IccLut {
    std::vector<std::vector<float>> input_curves;  // one per input channel
    // grid_points ^ input_channels entries of three floats, first channel slowest.
    std::vector<float> grid;
    std::array<std::vector<float>, 3> output_curves;
    uint8_t input_channels = 0;  // 1 … 4
    uint8_t grid_points = 0;     // 2 … 255
    bool lut16 = false;
    bool lab_pcs = false;  // otherwise XYZ
};

struct IccGrayTransform {
    IccCurve curve;
};

// Rows give X, Y and Z; columns are the red, green and blue colorants (D50).
struct IccMatrixTransform {
    std::array<IccCurve, 3> curves;
    std::array<std::array<float, 3>, 3> matrix{};
};

struct IccLutTransform {
    IccLut lut;
    float black_luminance = 0.f;  // Y of the darkest device colour, below 1
};

using IccTransform = std::variant<IccGrayTransform, IccMatrixTransform, IccLutTransform>;

}  // namespace orvane
