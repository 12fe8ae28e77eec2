/*
 * Describes the Filter Gallery's filters as one static table and turns that table into registry
 * entries on request. The table is built on the first call of gallery_rows and holds fixed
 * parameters, except for the texture pattern, which is stored as a function.
 * build_gallery_op_specs walks the rows in order and has op_spec_of call that function, so each
 * build sees the pattern library as it is then. Small helpers supply the shared option lists and
 * the texture parameters that five rows have in common.
 */
#include "ops/registry/gallery_specs.h"

#include <utility>

#include "model/pattern_library.h"

namespace orvane {
namespace {

using namespace op_rows;

// Leaves out the unit and takes number's default step of 1, so a call reads as minimum, maximum,
// default: "detail", 1, 24, 7 runs from 1 to 24 and starts at 7.
ParamSpec level(const char* key, const char* label, float min, float max, float default_value) {
    return number(key, label, "", min, max, default_value);
}

// Graphic Pen and Sprayed Strokes share this list, and both start at 0, "Right Diagonal". A
// parameter's value is a position in the list, so reordering the labels would change what a given
// number selects.
const OptionList& stroke_directions() {
    static const OptionList list = make_option_list({"Right Diagonal", "Horizontal", "Left Diagonal", "Vertical"});
    return list;
}
// Five rows offer this list under the key "texture", each starting at 2, "Canvas". Dry Brush uses
// the same key for a plain level from 1 to 3, so a key has meaning only together with its row's
// id.
const OptionList& textures() {
    static const OptionList list = make_option_list({"Brick", "Burlap", "Canvas", "Sandstone", "Pattern"});
    return list;
}
// The labels go clockwise in steps of 45 degrees, starting at the bottom, so value 0 is "Bottom",
// 4 is "Top" and 6 is "Right". The defaults in the table are these positions: a label inserted in
// front would shift them all. The "light" of Ink Outlines and Stained Glass is an intensity and
// does not use this list.
const OptionList& light_directions() {
    static const OptionList list = make_option_list(
        {"Bottom", "Bottom Left", "Left", "Top Left", "Top", "Top Right", "Right", "Bottom Right"});
    return list;
}

// Texture 4 ("Pattern") takes the pattern this chooses: by default the newest one.
ParamSpec texture_pattern() { return pattern_choice_param("texture_pattern", "Texture Pattern"); }

// The texture group that Texturizer, Conté Crayon, Rough Pastels and Underpainting carry
// after their own parameters (Glass carries it without relief and light).
void append_texture_group(std::vector<ParamRow>& params, float relief, float light) {
    // The order of these six calls is the order of the parameters in the entry, behind the row's
    // own. Only relief and light differ in their defaults from row to row, which is why they are
    // arguments.
    params.push_back(choice("texture", "Texture", textures(), 2));
    // Pushed as a function, not as its result: the table is built once, and a ParamSpec made here
    // would keep the patterns that existed at that moment. The parameter is present whatever
    // texture is chosen, though the default texture, 2, is "Canvas" and not "Pattern".
    params.push_back(LiveParam(&texture_pattern));
    params.push_back(number("scaling", "Scaling", "%", 50, 200, 100));
    params.push_back(level("relief", "Relief", 0, 50, relief));
    params.push_back(choice("light", "Light", light_directions(), light));
    params.push_back(no_yes("invert", "Invert Texture", 0));
}

// Conté Crayon passes two parameters of its own and gets eight in all; Texturizer passes none and
// has just the six of the group. The arguments 4, 4 mean relief 4 and light "Top", while Rough
// Pastels' 20, 0 means relief 20 and light "Bottom".
OpRow textured(const char* id, const char* title, std::vector<ParamRow> own, float relief, float light) {
    OpRow row{id, title, std::move(own)};
    append_texture_group(row.params, relief, light);
    return row;
}

// Written out instead of going through textured, since that would add "relief" and "light". The
// texture, pattern, scaling and invert parameters repeat the group's keys, ranges and defaults, so
// a change to those in append_texture_group has to be made here too if they are to stay alike.
OpRow glass() {
    return {"filter.distort.glass",
            "Glass…",
            {level("distortion", "Distortion", 0, 20, 5), level("smoothness", "Smoothness", 1, 15, 3),
             choice("texture", "Texture", textures(), 2), LiveParam(&texture_pattern),
             number("scaling", "Scaling", "%", 50, 200, 100), no_yes("invert", "Invert Texture", 0)}};
}

// Position in this list is the order in which the entries come out, and it does not follow the id
// prefixes: sketch, artistic, texture and distort filters are mixed, and De-Interlace has a
// "filter.video." id. A braced list of labels makes an option list for that one parameter, while
// stroke_directions, textures and light_directions pass a shared one. The number after a choice is
// a position counted from 0: Halftone Pattern's 1 is "Dot" and De-Interlace's 1 for "create" is
// "Interpolation".
std::vector<OpRow> make_rows() {
    return {
        {"filter.sketch.photocopy", "Photocopy…", {level("detail", "Detail", 1, 24, 7), level("darkness", "Darkness", 1, 50, 8)}},
        {"filter.stylize.glowing_edges", "Glowing Edges…",
         {level("width", "Edge Width", 1, 14, 2), level("brightness", "Edge Brightness", 0, 20, 6),
          level("smoothness", "Smoothness", 1, 15, 5)}},
        {"filter.sketch.stamp", "Stamp…",
         {level("light_dark", "Light/Dark Balance", 1, 50, 25), level("smoothness", "Smoothness", 1, 50, 5)}},
        {"filter.artistic.poster_edges", "Poster Edges…",
         {level("thickness", "Edge Thickness", 0, 10, 2), level("intensity", "Edge Intensity", 0, 10, 1),
          level("posterization", "Posterization", 0, 6, 2)}},
        {"filter.artistic.cutout", "Cutout…",
         {level("levels", "Number of Levels", 2, 8, 4), level("simplicity", "Edge Simplicity", 0, 10, 4),
          level("fidelity", "Edge Fidelity", 1, 3, 2)}},
        {"filter.brush_strokes.accented_edges", "Accented Edges…",
         {level("width", "Edge Width", 1, 14, 2), level("brightness", "Edge Brightness", 0, 50, 38),
          level("smoothness", "Smoothness", 1, 15, 5)}},
        {"filter.artistic.neon_glow", "Neon Glow…",
         {level("size", "Glow Size", -24, 24, 5), level("brightness", "Glow Brightness", 0, 50, 15),
          level("glow_r", "Glow Red", 0, 255, 0), level("glow_g", "Glow Green", 0, 255, 0),
          level("glow_b", "Glow Blue", 0, 255, 255)}},
        {"filter.sketch.graphic_pen", "Graphic Pen…",
         {level("length", "Stroke Length", 1, 15, 15), level("balance", "Light/Dark Balance", 0, 100, 50),
          choice("direction", "Stroke Direction", stroke_directions(), 0)}},
        {"filter.sketch.torn_edges", "Torn Edges…",
         {level("balance", "Image Balance", 0, 50, 25), level("smoothness", "Smoothness", 1, 15, 11),
          level("contrast", "Contrast", 1, 25, 17)}},
        {"filter.sketch.halftone_pattern", "Halftone Pattern…",
         {level("size", "Size", 1, 12, 1), level("contrast", "Contrast", 0, 50, 5),
          choice("pattern", "Pattern Type", {"Circle", "Dot", "Line"}, 1)}},
        {"filter.brush_strokes.angled_strokes", "Angled Strokes…",
         {level("balance", "Direction Balance", 0, 100, 50), level("length", "Stroke Length", 3, 50, 15),
          level("sharpness", "Sharpness", 0, 10, 3)}},
        {"filter.brush_strokes.crosshatch", "Crosshatch…",
         {level("length", "Stroke Length", 3, 50, 9), level("sharpness", "Sharpness", 0, 20, 6),
          level("strength", "Strength", 1, 3, 1)}},
        {"filter.video.de_interlace", "De-Interlace…",
         {choice("eliminate", "Eliminate", {"Odd Fields", "Even Fields"}, 0),
          choice("create", "Create New Fields by", {"Duplication", "Interpolation"}, 1)}},
        {"filter.brush_strokes.sprayed_strokes", "Sprayed Strokes…",
         {level("length", "Stroke Length", 0, 20, 12), level("radius", "Spray Radius", 0, 25, 7),
          choice("direction", "Stroke Dir.", stroke_directions(), 0)}},
        {"filter.brush_strokes.spatter", "Spatter…",
         {level("radius", "Spray Radius", 0, 25, 10), level("smoothness", "Smoothness", 1, 15, 5)}},
        {"filter.brush_strokes.dark_strokes", "Dark Strokes…",
         {level("balance", "Balance", 0, 10, 5), level("black", "Black Intensity", 0, 10, 6),
          level("white", "White Intensity", 0, 10, 2)}},
        {"filter.brush_strokes.ink_outlines", "Ink Outlines…",
         {level("length", "Stroke Length", 1, 50, 4), level("dark", "Dark Intensity", 0, 50, 20),
          level("light", "Light Intensity", 0, 50, 10)}},
        {"filter.sketch.note_paper", "Note Paper…",
         {level("balance", "Image Balance", 0, 50, 25), level("graininess", "Graininess", 0, 20, 0),
          level("relief", "Relief", 0, 25, 11)}},
        {"filter.texture.stained_glass", "Stained Glass…",
         {level("cell_size", "Cell Size", 2, 50, 10), level("border", "Border Thickness", 1, 20, 4),
          level("light", "Light Intensity", 0, 10, 3)}},
        {"filter.texture.craquelure", "Craquelure…",
         {level("spacing", "Crack Spacing", 2, 100, 15), level("depth", "Crack Depth", 0, 10, 6),
          level("brightness", "Crack Brightness", 0, 10, 9)}},
        {"filter.texture.mosaic_tiles", "Mosaic Tiles…",
         {level("tile_size", "Tile Size", 2, 100, 12), level("grout", "Grout Width", 1, 15, 3),
          level("lighten", "Lighten Grout", 0, 10, 9)}},
        {"filter.texture.patchwork", "Patchwork…",
         {level("square_size", "Square Size", 0, 10, 4), level("relief", "Relief", 0, 25, 8)}},
        textured("filter.texture.texturizer", "Texturizer…", {}, 4, 4),
        {"filter.sketch.reticulation", "Reticulation…",
         {level("density", "Density", 0, 50, 12), level("foreground_level", "Foreground Level", 0, 50, 40),
          level("background_level", "Background Level", 0, 50, 5)}},
        {"filter.sketch.chrome", "Chrome…", {level("detail", "Detail", 0, 10, 4), level("smoothness", "Smoothness", 0, 10, 7)}},
        {"filter.sketch.bas_relief", "Bas Relief…",
         {level("detail", "Detail", 1, 15, 13), level("smoothness", "Smoothness", 1, 15, 3),
          choice("light", "Light", light_directions(), 0)}},
        {"filter.sketch.chalk_charcoal", "Chalk & Charcoal…",
         {level("charcoal", "Charcoal Area", 0, 20, 6), level("chalk", "Chalk Area", 0, 20, 6),
          level("pressure", "Stroke Pressure", 0, 5, 1)}},
        textured("filter.sketch.conte_crayon", "Conté Crayon…",
                 {level("fg_level", "Foreground Level", 1, 15, 11), level("bg_level", "Background Level", 1, 15, 7)}, 4,
                 4),
        {"filter.sketch.plaster", "Plaster…",
         {level("balance", "Image Balance", 0, 50, 20), level("smoothness", "Smoothness", 1, 15, 2),
          choice("light", "Light", light_directions(), 4)}},
        {"filter.distort.ocean_ripple", "Ocean Ripple…",
         {level("size", "Ripple Size", 1, 15, 9), level("magnitude", "Ripple Magnitude", 0, 20, 9)}},
        glass(),
        {"filter.distort.diffuse_glow", "Diffuse Glow…",
         {level("graininess", "Graininess", 0, 10, 6), level("glow", "Glow Amount", 0, 20, 10),
          level("clear", "Clear Amount", 0, 20, 15)}},
        {"filter.artistic.dry_brush", "Dry Brush…",
         {level("size", "Brush Size", 0, 10, 2), level("detail", "Brush Detail", 0, 10, 8),
          level("texture", "Texture", 1, 3, 1)}},
        textured("filter.artistic.rough_pastels", "Rough Pastels…",
                 {level("length", "Stroke Length", 0, 40, 6), level("detail", "Stroke Detail", 1, 20, 4)}, 20, 0),
        textured("filter.artistic.underpainting", "Underpainting…",
                 {level("brush", "Brush Size", 0, 40, 6), level("coverage", "Texture Coverage", 0, 40, 16)}, 4, 4),
        {"filter.artistic.paint_daubs", "Paint Daubs…",
         {level("size", "Brush Size", 1, 50, 8), level("sharpness", "Sharpness", 0, 40, 7)}},
        {"filter.artistic.film_grain", "Film Grain…",
         {level("grain", "Grain", 0, 20, 4), level("area", "Highlight Area", 0, 20, 0),
          level("intensity", "Intensity", 0, 10, 10)}},
        {"filter.artistic.sponge", "Sponge…",
         {level("brush_size", "Brush Size", 0, 10, 2), level("definition", "Definition", 0, 25, 12),
          level("smoothness", "Smoothness", 1, 15, 5)}},
        {"filter.artistic.palette_knife", "Palette Knife…",
         {level("stroke_size", "Stroke Size", 1, 50, 25), level("stroke_detail", "Stroke Detail", 1, 3, 3),
          level("softness", "Softness", 0, 10, 0)}},
        {"filter.artistic.smudge_stick", "Smudge Stick…",
         {level("stroke_length", "Stroke Length", 0, 10, 2), level("area", "Highlight Area", 0, 20, 0),
          level("intensity", "Intensity", 0, 10, 10)}},
        {"filter.sketch.water_paper", "Water Paper…",
         {level("fiber_length", "Fiber Length", 3, 50, 15), level("brightness", "Brightness", 0, 100, 60),
          level("contrast", "Contrast", 0, 100, 80)}},
        {"filter.artistic.plastic_wrap", "Plastic Wrap…",
         {level("highlight", "Highlight Strength", 0, 20, 15), level("detail", "Detail", 1, 15, 9),
          level("smoothness", "Smoothness", 1, 15, 7)}},
        {"filter.texture.grain", "Grain…",
         {level("intensity", "Intensity", 0, 100, 40), level("contrast", "Contrast", 0, 100, 50),
          choice("grain", "Grain Type",
                 {"Regular", "Soft", "Sprinkles", "Clumped", "Contrasty", "Enlarged", "Stippled", "Horizontal", "Vertical",
                  "Speckle"},
                 0)}},
    };
}

}  // namespace

// The static is initialised once even when several threads make the first call, and the reference
// stays valid until static objects are destroyed at exit. Caching does not freeze the pattern
// options, since the rows with a texture pattern hold the function and not its result.
const std::vector<OpRow>& gallery_rows() {
    static const std::vector<OpRow> rows = make_rows();
    return rows;
}

std::vector<OpSpec> build_gallery_op_specs() {
    std::vector<OpSpec> specs;
    specs.reserve(gallery_rows().size());
    // op_spec_of resolves the row's live parameter, so two builds can differ in the
    // "texture_pattern" parameter when the pattern library has changed between them; ids, order
    // and the fixed parameters stay the same.
    for (const OpRow& row : gallery_rows()) specs.push_back(op_spec_of(row, "pixels"));
    return specs;
}

}  // namespace orvane
