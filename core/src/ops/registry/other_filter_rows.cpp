// The "Other" filters, the camera-raw, lens-correction and wide-angle filters, and the
// Filter Gallery's own entry (whose filters keep their parameters in its effect stack).
#include <string>

#include "ops/registry/family_rows.h"

namespace orvane {
namespace {

using namespace op_rows;

// Built in code because its nine kernel parameters follow a pattern. They are pushed first, row by
// row, then scale and offset, so the row ends with eleven parameters: "k00" at index 0, "scale" at
// 9 and "offset" at 10.
OpRow custom_kernel() {
    // The 3 × 3 kernel row by row ("k" + row + column), by default 5 in the centre and -1
    // at the four edge neighbours.
    const float kernel[3][3] = {{0, -1, 0}, {-1, 5, -1}, {0, -1, 0}};
    // The parameter list starts empty and is filled below. The id has to match its entry in
    // kOwnOrder letter for letter, because registration finds rows by id.
    OpRow row{"filter.other.custom", "Custom…", {}};
    // Keys count from 0 but labels from 1: r = 1, c = 2 gives key "k12", label "Row 2, Column 3",
    // default -1 and index 1 · 3 + 2 = 5.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            row.params.push_back(number("k" + std::to_string(r) + std::to_string(c),
                                        "Row " + std::to_string(r + 1) + ", Column " + std::to_string(c + 1), "", -999,
                                        999, kernel[r][c]));
    // The range starts at 1, so a scale within it can be neither zero nor negative. The default 1
    // equals the sum of the default weights, 5 - 4.
    row.params.push_back(number("scale", "Scale", "", 1, 9999, 1));
    row.params.push_back(number("offset", "Offset", "", -9999, 9999, 0));
    return row;
}

// Shorthand for the many sliders that share a range of -100 … 100 around a default of 0, without a
// unit. A parameter with another range, such as exposure (-5 … 5), calls number() directly.
ParamSpec minus_to_plus_100(const char* key, const char* label) { return number(key, label, "", -100, 100, 0); }

// Builds the whole family by value; other_filter_rows() calls it once and keeps the result.
std::vector<OpRow> make_rows() {
    // The order here does not decide the registry's order, which kOwnOrder sets. The last argument
    // of a choice is the zero-based index of its default, so "edges" with 2 starts at "Wrap
    // Around" and "order" with 1 at "HSB"; inserting a label before the default means moving that
    // index too.
    return {
        {"filter.other.high_pass", "High Pass…", {number("radius", "Radius", "px", 0.1f, 250, 10, 0.1f)}},
        {"filter.other.maximum", "Maximum…",
         {number("radius", "Radius", "px", 1, 500, 1), choice("shape", "Preserve", {"Squareness", "Roundness"}, 0)}},
        {"filter.other.minimum", "Minimum…",
         {number("radius", "Radius", "px", 1, 500, 1), choice("shape", "Preserve", {"Squareness", "Roundness"}, 0)}},
        {"filter.other.offset", "Offset…",
         {number("dx", "Horizontal", "px", -30000, 30000, 0), number("dy", "Vertical", "px", -30000, 30000, 0),
          choice("edges", "Undefined Areas", {"Set to Background", "Repeat Edge Pixels", "Wrap Around"}, 2)}},
        {"filter.other.hsb_hsl", "HSB/HSL",
         {choice("input", "Input Mode", {"RGB", "HSB", "HSL"}, 0), choice("order", "Row Order", {"RGB", "HSB", "HSL"}, 1)}},
        custom_kernel(),
        {"filter.camera_raw", "Camera Raw Filter…",
         {minus_to_plus_100("temperature", "Temperature"), minus_to_plus_100("tint", "Tint"),
          number("exposure", "Exposure", "", -5, 5, 0, 0.05f), minus_to_plus_100("contrast", "Contrast"),
          minus_to_plus_100("highlights", "Highlights"), minus_to_plus_100("shadows", "Shadows"),
          minus_to_plus_100("whites", "Whites"), minus_to_plus_100("blacks", "Blacks"),
          minus_to_plus_100("texture", "Texture"), minus_to_plus_100("clarity", "Clarity"),
          minus_to_plus_100("dehaze", "Dehaze"), minus_to_plus_100("vibrance", "Vibrance"),
          minus_to_plus_100("saturation", "Saturation"), minus_to_plus_100("vignette", "Vignette"),
          choice("profile", "Profile",
                 {"Color", "Neutral", "Vivid", "Landscape", "Portrait", "Monochrome", "B&W High Contrast", "Vintage",
                  "Matte"},
                 0),
          number("profile_amount", "Amount", "%", 0, 200, 100)}},
        // The hidden keys hold the chosen lens profile and four switches without options.
        {"filter.lens_correction", "Lens Correction…",
         {minus_to_plus_100("distortion", "Remove Distortion"), minus_to_plus_100("ca_rc", "Fix Red/Cyan Fringe"),
          minus_to_plus_100("ca_by", "Fix Blue/Yellow Fringe"), minus_to_plus_100("vignette", "Vignette Amount"),
          number("midpoint", "Vignette Midpoint", "", 0, 100, 50),
          minus_to_plus_100("vertical", "Vertical Perspective"),
          minus_to_plus_100("horizontal", "Horizontal Perspective"), number("angle", "Angle", "°", -180, 180, 0, 0.1f),
          number("scale", "Scale", "%", 50, 150, 100), hidden("profile_lens", 0, 1000000, 0),
          hidden("profile_camera", 0, 1000000, 0), hidden("profile_focal", 0, 5000, 0, 0.1f),
          hidden("profile_aperture", 0, 128, 0, 0.1f), hidden("auto_distortion", 0, 1, 1),
          hidden("auto_ca", 0, 1, 1), hidden("auto_vignette", 0, 1, 1), hidden("auto_scale", 0, 1, 1)}},
        {"filter.adaptive_wide_angle", "Adaptive Wide Angle…",
         {choice("correction", "Correction", {"Fisheye", "Perspective", "Full Spherical"}, 0),
          number("focal", "Focal Length", "%", 5, 200, 60), number("scale", "Scale", "%", 50, 200, 100)}},
        {"filter.gallery", "Filter Gallery…", {}},
    };
}

}  // namespace

// Hands out a reference to one shared list, so callers may keep pointers to its rows, as
// own_rows_by_id() does.
const std::vector<OpRow>& other_filter_rows() {
    // Built on the first call and kept until the program ends; C++ makes this initialization
    // happen once even when threads call together.
    static const std::vector<OpRow> rows = make_rows();
    return rows;
}

}  // namespace orvane
