// The render filters. "seed" ("Randomize", 0 … 999) is each one's random seed.
#include "ops/registry/family_rows.h"

namespace orvane {
namespace {

using namespace op_rows;

// Gives the seed the same key, label and range wherever it is used. The default is left to the
// caller because it differs: 0 for fibers, 1 for flame, picture frame and tree.
ParamSpec seed(float default_value) { return number("seed", "Randomize", "", 0, 999, default_value); }

// Makes the family's rows for render_rows(); their place in the registry comes from kOwnOrder, not
// from the order here.
std::vector<OpRow> make_rows() {
    // A key has its meaning only together with the row's id. "height" is 5 … 100 with default 45
    // in the tree but 0 … 100 with default 0 in lighting, and "x" starts at 50 in one and 35 in
    // the other. Choices name their default by zero-based index, so the picture frame's 1 selects
    // "Wood"; reordering the labels would change the default.
    return {
        {"filter.render.clouds", "Clouds", {}},
        {"filter.render.difference_clouds", "Difference Clouds", {}},
        {"filter.render.fibers", "Fibers…",
         {number("variance", "Variance", "", 1, 64, 16), number("strength", "Strength", "", 1, 64, 4), seed(0)}},
        {"filter.render.lens_flare", "Lens Flare…",
         {number("brightness", "Brightness", "%", 10, 300, 100), number("cx", "Flare Center X", "%", 0, 100, 30),
          number("cy", "Flare Center Y", "%", 0, 100, 30),
          choice("lens", "Lens Type", {"50-300mm Zoom", "35mm Prime", "105mm Prime", "Movie Prime"}, 0)}},
        {"filter.render.flame", "Flame…",
         {number("length", "Length", "%", 10, 100, 40), number("width", "Width", "px", 2, 200, 40),
          number("turbulence", "Turbulence", "", 0, 100, 50), number("base", "Base", "%", 0, 100, 100),
          choice("color", "Color", {"Natural", "Blue", "Foreground Color"}, 0), seed(1)}},
        {"filter.render.picture_frame", "Picture Frame…",
         {choice("style", "Frame", {"Simple", "Wood", "Gold", "Double Line", "Foreground Color"}, 1),
          number("size", "Size", "px", 2, 400, 40), number("bevel", "Bevel", "%", 0, 100, 60), seed(1)}},
        {"filter.render.tree", "Tree…",
         {number("x", "Base X", "%", 0, 100, 50), number("y", "Base Y", "%", 0, 100, 95),
          number("height", "Height", "%", 5, 100, 45), number("thickness", "Branch Thickness", "", 1, 100, 40),
          number("angle", "Branch Angle", "°", 5, 80, 28), number("levels", "Branches", "", 3, 10, 7),
          number("leaves", "Leaves Amount", "", 0, 100, 60),
          choice("leaf_color", "Leaves", {"Green", "Autumn", "Blossom", "None"}, 0), seed(1)}},
        {"filter.render.lighting", "Lighting Effects…",
         {choice("light", "Light Type", {"Spot", "Point", "Infinite"}, 0), number("x", "Light X", "%", 0, 100, 35),
          number("y", "Light Y", "%", 0, 100, 30), number("intensity", "Intensity", "", 0, 200, 100),
          number("radius", "Radius", "%", 5, 200, 70), number("ambience", "Ambience", "", 0, 100, 20),
          number("gloss", "Gloss", "", 0, 100, 30), number("height", "Texture Height", "", 0, 100, 0),
          choice("color", "Color", {"White", "Warm", "Cool", "Foreground Color"}, 0)}},
    };
}

}  // namespace

// Returns the one shared list by reference, which lets the registration hold pointers into it
// while it works.
const std::vector<OpRow>& render_rows() {
    // Filled by the first call; later calls return the same rows.
    static const std::vector<OpRow> rows = make_rows();
    return rows;
}

}  // namespace orvane
