// The registry's own distortions. "edges" chooses how pixels from outside the image are
// filled; "seed" is the random seed of Wave.
#include <string>

#include "ops/layer_style/style_params.h"
#include "ops/registry/displacement_maps.h"
#include "ops/registry/family_rows.h"

namespace orvane {
namespace {

using namespace op_rows;

// Passed to its row as a function rather than called there, so maps registered later still appear
// in the options. Default 1 is "Clouds", which exists even when nothing has been loaded.
ParamSpec displacement_map_choice() { return choice_param("map", "Map", displacement_map_names(), 1.f); }

// Option 0 is "Wrap Around" and 1 is "Repeat Edge Pixels": Shear and Wave start with the first,
// Displace with the second.
ParamSpec wrap_or_repeat(float default_value) {
    return choice("edges", "Undefined Areas", {"Wrap Around", "Repeat Edge Pixels"}, default_value);
}

OpRow shear() {
    // Only "edges" has a control: the curve editor keeps its points in the hidden keys.
    OpRow row{"filter.distort.shear", "Shear…", {wrap_or_repeat(0), hidden("n", 0, 14, 0)}};
    // Adds x0, y0 to x13, y13 in alternation, 28 parameters that bring the row to 30 before the
    // last two. The count matches the upper bound of "n" above, so the two must change together.
    for (int i = 0; i < 14; ++i) {
        row.params.push_back(hidden("x" + std::to_string(i), -128, 128, 0));
        row.params.push_back(hidden("y" + std::to_string(i), 0, 255, 0));
    }
    row.params.push_back(hidden("amount", -100, 100, 0));
    row.params.push_back(hidden("curve", 0, 2, 0));
    return row;
}

// Displace is the one row here with a live parameter; the others are fixed once built. In Wave,
// the minimums stop at 998 and the maximums start at 2, so a minimum of 998 still leaves 999 for
// the maximum, and a maximum of 2 leaves 1 for the minimum.
std::vector<OpRow> make_rows() {
    return {
        {"filter.distort.twirl", "Twirl…", {number("angle", "Angle", "°", -999, 999, 50)}},
        {"filter.distort.pinch", "Pinch…", {number("amount", "Amount", "%", -100, 100, 50)}},
        {"filter.distort.spherize", "Spherize…",
         {number("amount", "Amount", "%", -100, 100, 100),
          choice("mode", "Mode", {"Normal", "Horizontal Only", "Vertical Only"}, 0)}},
        {"filter.distort.ripple", "Ripple…",
         {number("amount", "Amount", "%", -999, 999, 100), choice("ripple_size", "Size", {"Small", "Medium", "Large"}, 1)}},
        {"filter.distort.wave", "Wave…",
         {number("generators", "Number of Generators", "", 1, 999, 5), number("wl_min", "Wavelength Min", "", 1, 998, 10),
          number("wl_max", "Wavelength Max", "", 2, 999, 120), number("amp_min", "Amplitude Min", "", 1, 998, 5),
          number("amp_max", "Amplitude Max", "", 2, 999, 35), number("scale_h", "Horizontal Scale", "%", 1, 100, 100),
          number("scale_v", "Vertical Scale", "%", 1, 100, 100),
          choice("type", "Wave Type", {"Sine", "Triangle", "Square"}, 0), wrap_or_repeat(0),
          number("seed", "Randomize", "", 0, 999, 1)}},
        {"filter.distort.polar", "Polar Coordinates…", {no_yes("mode", "Polar to Rectangular", 0)}},
        {"filter.distort.zigzag", "ZigZag…",
         {number("amount", "Amount", "", -100, 100, 10), number("ridges", "Ridges", "", 1, 20, 5),
          choice("style", "Style", {"Pond Ripples", "Out From Center", "Around Center"}, 0)}},
        {"filter.distort.displace", "Displace…",
         {number("h", "Horizontal Scale", "", -100, 100, 10), number("v", "Vertical Scale", "", -100, 100, 10),
          LiveParam(&displacement_map_choice), choice("fit", "Displacement Map", {"Stretch To Fit", "Tile"}, 0),
          number("size", "Map Size", "px", 1, 500, 60), wrap_or_repeat(1)}},
        shear(),
    };
}

}  // namespace

// Built on the first call and kept for the life of the process; the function stored in the
// Displace row still reads the current names.
const std::vector<OpRow>& distort_rows() {
    static const std::vector<OpRow> rows = make_rows();
    return rows;
}

}  // namespace orvane
