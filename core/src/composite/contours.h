#pragma once
// The twelve contour presets: transfer curves that reshape effect values. An effect
// stores a contour as its preset index; every lookup reads a table built once.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvane {

enum class Contour : uint8_t {
    Linear = 0,
    Cone,
    ConeInverted,
    CoveDeep,
    CoveShallow,
    Gaussian,
    HalfRound,
    Ring,
    RingDouble,
    RollingSlopeDescending,
    RoundedSteps,
    Sawtooth1,
};

inline constexpr size_t kContourCount = 12;

// A control point on the 0 … 255 scale; a corner splits the curve there.
struct ContourPoint {
    uint8_t x = 0;
    uint8_t y = 0;
    bool corner = false;
};

// A point of an imported contour (x and y on the 0 … 255 scale).
struct ImportedContourPoint {
    float x = 0.f;
    float y = 0.f;
    bool corner = false;
};

// 12 rows of 256 outputs; entry h of row i is preset i at input h / 255.
using ContourTable = std::array<std::array<float, 256>, kContourCount>;

// "Linear", "Cone", … "Sawtooth 1" in index order.
std::string_view contour_name(uint8_t index);
// The control points of a preset (index above 11 reads as 11).
std::span<const ContourPoint> contour_preset_points(uint8_t index);

// The curve through the points sampled at h / 255: one natural spline per run between
// corners, flat left of the first point and right of the last, clamped to 0 … 1.
// An empty list gives zeros.
std::array<float, 256> contour_curve_from_points(std::span<const ContourPoint> points);

// Imported float points as stored bytes: each coordinate clamped to 0 … 255 and truncated
// (NaN as 0), the corner flag kept.
std::vector<ContourPoint> contour_points_to_bytes(std::span<const ImportedContourPoint> points);
// The points' x / 255 and y / 255, the two lists a curve is sampled through.
std::pair<std::vector<float>, std::vector<float>> contour_point_coordinates(std::span<const ContourPoint> points);

// The shared table, built on first use.
const ContourTable& build_contour_table();

// v mapped by preset `index` (above 11 reads as 11), interpolating between table entries.
float contour_table_lookup(uint8_t index, float v);

// The preset an imported contour stands for: its name when it is a preset's, otherwise
// the preset whose curve lies closest to the points (Linear for fewer than two points).
uint8_t contour_index_from_name(std::string_view name, std::span<const ImportedContourPoint> points);

// A bevel's shape contour on a height field: the range step by bevel style (0 Inner,
// 1 Outer; 2 and 3 unchanged), negative heights extrapolated along the curve's first step.
std::vector<float> apply_contour_with_range(std::span<const float> heights, float range, uint8_t contour,
                                            uint8_t bevel_style);

}  // namespace orvane
