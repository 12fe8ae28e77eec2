// The blurs and the blur gallery. "cx", "cy", "rx", "ry" are percentages along the
// horizontal and the vertical axis; "bokeh" and "bokeh_range" recur with one meaning.
#include "ops/registry/family_rows.h"

namespace orvane {
namespace {

using namespace op_rows;

// Shared by the field, iris and tilt-shift rows, so that key, range and default can't drift apart
// between them. The path and spin rows don't have it.
ParamSpec bokeh() { return number("bokeh", "Light Bokeh", "%", 0, 100, 0); }
// Goes with bokeh() in the same three rows and directly follows it there. Its default is 75, while
// the amount itself starts at 0.
ParamSpec bokeh_range() { return number("bokeh_range", "Light Range", "", 0, 100, 75); }

// A key has its meaning only within its row: "radius" is in pixels from 0.1 to 250 for the
// Gaussian blur, but a percentage from 1 to 100 for the spin blur. Defaults of choices are
// positions counted from 0: 3 in the lens blur's "shape" is "Hexagon (6)", since the list begins
// at three sides, and 1 in "quality" is "Good" for the radial and "Medium" for the smart blur. A
// reordered list needs its default adjusted. The first three rows have no parameters.
std::vector<OpRow> make_rows() {
    return {
        {"filter.blur.average", "Average", {}},
        {"filter.blur.blur", "Blur", {}},
        {"filter.blur.blur_more", "Blur More", {}},
        {"filter.blur.gaussian", "Gaussian Blur…", {number("radius", "Radius", "px", 0.1f, 250, 1, 0.1f)}},
        {"filter.blur.box", "Box Blur…", {number("radius", "Radius", "px", 1, 250, 4)}},
        {"filter.blur.motion", "Motion Blur…",
         {number("angle", "Angle", "°", -90, 90, 0), number("distance", "Distance", "px", 1, 999, 20)}},
        {"filter.blur.radial", "Radial Blur…",
         {number("amount", "Amount", "", 1, 100, 10), choice("method", "Blur Method", {"Spin", "Zoom"}, 0),
          choice("quality", "Quality", {"Draft", "Good", "Best"}, 1), number("cx", "Center X", "%", 0, 100, 50),
          number("cy", "Center Y", "%", 0, 100, 50)}},
        {"filter.blur.surface", "Surface Blur…",
         {number("radius", "Radius", "px", 1, 100, 5), number("threshold", "Threshold", "levels", 2, 255, 15)}},
        {"filter.blur.smart", "Smart Blur…",
         {number("radius", "Radius", "px", 0.1f, 100, 3, 0.1f), number("threshold", "Threshold", "", 0.1f, 100, 25, 0.1f),
          choice("quality", "Quality", {"Low", "Medium", "High"}, 1),
          choice("mode", "Mode", {"Normal", "Edge Only", "Overlay Edge"}, 0)}},
        {"filter.blur_gallery.field", "Field Blur…",
         {number("top", "Blur (Top)", "px", 0, 500, 15), number("bottom", "Blur (Bottom)", "px", 0, 500, 15), bokeh(),
          bokeh_range()}},
        {"filter.blur_gallery.iris", "Iris Blur…",
         {number("blur", "Blur", "px", 0, 500, 15), number("cx", "Center X", "%", 0, 100, 50),
          number("cy", "Center Y", "%", 0, 100, 50), number("rx", "Radius X", "%", 1, 100, 30),
          number("ry", "Radius Y", "%", 1, 100, 30), number("feather", "Sharp Area", "%", 0, 100, 50), bokeh(),
          bokeh_range()}},
        {"filter.blur_gallery.tilt_shift", "Tilt-Shift…",
         {number("blur", "Blur", "px", 0, 500, 15), number("cy", "Center", "%", 0, 100, 50),
          number("angle", "Angle", "°", -90, 90, 0), number("focus", "Focus Width", "%", 0, 100, 15),
          number("transition", "Transition", "%", 1, 100, 20), bokeh(), bokeh_range()}},
        {"filter.blur_gallery.path", "Path Blur…",
         {number("speed", "Speed", "px", 0, 300, 50), number("start", "Start Angle", "°", -180, 180, 0),
          number("end", "End Angle", "°", -180, 180, 30), number("taper", "Taper", "%", 0, 100, 0)}},
        {"filter.blur_gallery.spin", "Spin Blur…",
         {number("angle", "Blur Angle", "°", 0, 360, 15), number("cx", "Center X", "%", 0, 100, 50),
          number("cy", "Center Y", "%", 0, 100, 50), number("radius", "Radius", "%", 1, 100, 30)}},
        {"filter.blur.lens", "Lens Blur…",
         {number("radius", "Radius", "px", 0, 100, 15),
          choice("shape", "Iris Shape",
                 {"Triangle (3)", "Square (4)", "Pentagon (5)", "Hexagon (6)", "Heptagon (7)", "Octagon (8)"}, 3),
          number("curvature", "Blade Curvature", "", 0, 100, 0), number("rotation", "Rotation", "°", 0, 360, 0),
          number("brightness", "Specular Brightness", "", 0, 100, 0), number("threshold", "Threshold", "", 0, 255, 255),
          number("noise", "Noise Amount", "", 0, 100, 0), choice("distribution", "Distribution", {"Uniform", "Gaussian"}, 0),
          no_yes("mono", "Monochromatic", 0)}},
        {"filter.blur.shape", "Shape Blur…",
         {number("radius", "Radius", "px", 1, 100, 10),
          choice("shape", "Shape", {"Circle", "Square", "Star", "Heart", "Ring", "Diamond"}, 2)}},
    };
}

}  // namespace

// Hands out the one shared list by reference, in the order written above; nothing is copied, and
// the reference holds until the program shuts down.
const std::vector<OpRow>& blur_rows() {
    // Filled by the first call only. The make_rows called here is this file's own: the unnamed
    // namespace keeps it apart from the functions of the same name in the other registry files.
    static const std::vector<OpRow> rows = make_rows();
    return rows;
}

}  // namespace orvane
