/*
 * Describes the parameters of the document's dialogs and turns them into OpSpec values with
 * op_spec_of. Small helpers supply shared option lists and recurring parameters, from which
 * make_rows assembles one list that dialog_rows keeps for the rest of the run. The full registry
 * and the lookup by id both read that list and convert its rows anew on every call. The tail and
 * fill-layer lists are part of it too, but can also be had on their own, in which case their rows
 * are built afresh. Gradients and patterns enter the rows as functions wrapped in LiveParam.
 */
#include "ops/registry/dialog_command_specs.h"

#include <string>
#include <utility>

#include "model/gradient_library.h"
#include "model/pattern_library.h"
#include "ops/layer_style/style_params.h"
#include "ops/registry/op_rows.h"

namespace orvane {
namespace {

using namespace op_rows;

// Given to each spec made here. It is a namespace-level object set up at program start, so the
// public functions below shouldn't be called from another file's static initialiser, which may run
// earlier.
const std::string kScope = "document";

// The 27 blend modes (no Pass Through), and for fill and stroke the same with "Behind"
// and "Clear".
const OptionList& blend_modes() { return effect_blend_options(); }
// Puts the two extra modes at the end, so a position in the plain blend list means the same mode
// here: 0 to 26 agree, "Behind" is 27 and "Clear" 28.
const OptionList& fill_modes() {
    // The lambda runs on the first call only; later calls return the same list.
    static const OptionList list = [] {
        // Makes a copy, because blend_modes() hands the original to other dialogs, which must not
        // gain the two extra modes.
        std::vector<std::string> modes = *effect_blend_options();
        modes.push_back("Behind");
        modes.push_back("Clear");
        return make_option_list(std::move(modes));
    }();
    return list;
}
// Used by both profile dialogs, so a position names the same space when converting and when
// assigning. Both start at 0, "sRGB IEC61966-2.1".
const OptionList& working_spaces() {
    static const OptionList list =
        make_option_list({"sRGB IEC61966-2.1", "Display P3", "Adobe RGB (1998)", "ProPhoto RGB"});
    return list;
}
// Used by "Apply Image…" and for both sources of "Calculations…". "Match Color…" writes out its
// own list, as it needs a fourth option, "None", which is its default.
const OptionList& layer_sources() {
    static const OptionList list = make_option_list({"Merged", "Layer Below", "Top Layer"});
    return list;
}
// Both channels of "Calculations…" start at position 3, "Gray". The list of "Apply Image…" has
// "RGB" in front, so there "Gray" is 4; positions can't be carried from one to the other.
const OptionList& calculation_channels() {
    static const OptionList list = make_option_list({"Red", "Green", "Blue", "Gray", "Transparency"});
    return list;
}

// A source layer's id; 0 names none.
ParamSpec layer_id(const char* key) { return hidden(key, 0, 16000000, 0); }
// A colour the dialog picked; -1 in all three: none picked.
void append_picked_color(std::vector<ParamRow>& params, const char* prefix) {
    // Adds three keys, such as "color_r", "color_g" and "color_b", at the end of the list as it
    // stands, so the place of the call decides their order. As real components run from 0 to 1, a
    // picked black of 0, 0, 0 stays distinct from no pick.
    for (const char* c : {"_r", "_g", "_b"}) params.push_back(hidden(std::string(prefix) + c, -1, 1, -1, 0.001f));
}
// Shared by the five "select.modify" rows and off by default.
ParamSpec canvas_bounds() { return no_yes("canvas_bounds", "Apply effect at canvas bounds", 0); }

// The list for a new gradient fill. It takes no argument and returns a ParamSpec, the form in
// which the functions wrapped in LiveParam are written.
ParamSpec library_gradient() {
    // With no leading options, position 0 is the first entry interned_gradient_choices supplies,
    // unlike in the gradient map adjustment, where three fixed options come first.
    return choice_param("gradient", "Gradient", interned_gradient_choices({}), 0.f);
}
// The counterpart of library_gradient for the content options of an existing fill layer. Both use
// the key "gradient", so the two dialogs differ in the choices offered, not in the key.
ParamSpec current_or_library_gradient() { return gradient_choice_param("gradient", "Gradient"); }
// Serves new pattern fills and the content options alike, through pattern_fill.
ParamSpec library_pattern() { return pattern_choice_param("pattern", "Pattern"); }

// Builds the row for both gradient dialogs; only the id and the source of the gradient list vary,
// so a changed range or default reaches both. "method" starts at 0, "Perceptual", whereas the
// gradient map adjustment starts at "Classic".
OpRow gradient_fill(const char* id, LiveParam gradient) {
    return {id,
            "Gradient Fill",
            {gradient, choice("style", "Style", {"Linear", "Radial", "Angle", "Reflected", "Diamond"}, 0),
             number("angle", "Angle", "°", -180, 180, 90), number("scale", "Scale", "%", 10, 1000, 100),
             no_yes("reverse", "Reverse", 0), no_yes("dither", "Dither", 1),
             choice("method", "Method", {"Perceptual", "Linear", "Classic", "Smooth"}, 0)}};
}
// As above for patterns, though the numbers aren't the same: the scale goes down to 1% instead of
// 10%, and the angle starts at 0 instead of 90.
OpRow pattern_fill(const char* id) {
    return {id,
            "Pattern Fill",
            {LiveParam(&library_pattern), number("angle", "Angle", "°", -180, 180, 0),
             number("scale", "Scale", "%", 1, 1000, 100)}};
}

// Holds seven parameters, the last three being the hidden picked colour. "mode" uses the longer
// list with "Behind" and "Clear".
OpRow fill() {
    OpRow row{"edit.fill",
              "Fill…",
              {choice("contents", "Contents",
                      {"Foreground Color", "Background Color", "Content-Aware", "Pattern", "History", "Black",
                       "50% Gray", "White", "Color…"},
                      0),
               choice("mode", "Mode", fill_modes(), 0), number("opacity", "Opacity", "%", 1, 100, 100),
               no_yes("preserve_transparency", "Preserve Transparency", 0)}};
    // Done after the row is constructed because the helper appends to an existing list and can't
    // stand inside the braces.
    append_picked_color(row.params, "color");
    return row;
}

// Holds eight parameters, ending like fill() with the hidden picked colour. "location" starts at
// 1, "Center".
OpRow stroke() {
    OpRow row{"edit.stroke",
              "Stroke…",
              {number("width", "Width", "px", 1, 250, 3), choice("location", "Location", {"Inside", "Center", "Outside"}, 1),
               choice("mode", "Mode", fill_modes(), 0), number("opacity", "Opacity", "%", 1, 100, 100),
               no_yes("preserve_transparency", "Preserve Transparency", 0)}};
    append_picked_color(row.params, "color");
    return row;
}

// Holds 14 parameters. The default tone limits leave equal gaps: shadows end at 65, midtones run
// from 105 to 150 and highlights begin at 190, so 40 levels lie between neighbours on either side.
OpRow color_range() {
    OpRow row{"select.color_range",
              "Color Range…",
              {choice("source", "Select",
                      {"Sampled Colors", "Reds", "Yellows", "Greens", "Cyans", "Blues", "Magentas", "Highlights",
                       "Midtones", "Shadows"},
                      0),
               number("fuzziness", "Fuzziness", "", 0, 200, 40),
               number("tone_fuzziness", "Tone Fuzziness", "%", 0, 100, 20),
               number("midtones_fuzziness", "Midtones Fuzziness", "%", 0, 100, 40),
               number("highlights", "Highlights From", "", 0, 255, 190),
               number("midtones_low", "Midtones From", "", 0, 255, 105),
               number("midtones_high", "Midtones To", "", 0, 255, 150), number("shadows", "Shadows To", "", 0, 255, 65),
               no_yes("invert", "Invert", 0)}};
    // Adds "sample_r", "sample_g" and "sample_b". The two parameters after it are pushed
    // separately to keep their place behind the sampled colour.
    append_picked_color(row.params, "sample");
    row.params.push_back(no_yes("localized", "Localized Color Clusters", 0));
    row.params.push_back(number("range", "Range", "%", 0, 100, 100));
    return row;
}

// These rows reach callers in two ways, within the full registry and through
// dialog_param_specs_tail. A row added here therefore appears in both.
std::vector<OpRow> tail_rows() {
    return {
        {"edit.auto_blend", "Auto-Blend Layers…", {choice("method", "Blend Method", {"Panorama", "Stack Images"}, 0)}},
        {"image.trap", "Trap…", {number("width", "Width", "px", 1, 10, 1)}},
        {"filter.neural", "Neural Filters…",
         {choice("filter", "Filter",
                 {"Skin Smoothing", "JPEG Artifacts Removal", "Super Zoom (2×)", "Depth Blur", "Colorize"}, 0),
          number("strength", "Strength", "%", 0, 100, 50)}},
    };
}

// The five fill-layer dialogs: new gradient and pattern fills, and the content options
// of the three kinds.
std::vector<OpRow> fill_layer_rows() {
    // Builds a new list on every call, so a caller may move the rows out without affecting anyone
    // else.
    std::vector<OpRow> rows;
    // The function's address converts to the LiveParam that gradient_fill expects. This row and
    // the content-options one below differ in the function given here and in the id.
    rows.push_back(gradient_fill("layer.fill.gradient", &library_gradient));
    rows.push_back(pattern_fill("layer.fill.pattern"));
    rows.push_back(gradient_fill("layer.content_options.gradient", &current_or_library_gradient));
    rows.push_back(pattern_fill("layer.content_options.pattern"));
    // The choice has a single option; the colour itself is in the three hidden fractions. They
    // begin at 0 rather than −1, so this dialog has no "none picked" state and starts from black.
    rows.push_back({"layer.content_options.solid",
                    "Solid Color",
                    {choice("color", "Color", {"Custom…"}, 0), hidden("color_r", 0, 1, 0, 0.001f),
                     hidden("color_g", 0, 1, 0, 0.001f), hidden("color_b", 0, 1, 0, 0.001f)}});
    return rows;
}

// The complete list: the rows written here, then the tail, then the fill layers. Defaults of
// choices are positions: the canvas size's anchor counts a 3 × 3 grid row by row, so the centre is
// 3 × 1 + 1 = 4. In the blending options, the four limits for each layer are listed from dark to
// light, with defaults 0, 0, 255, 255, the full range. The image and canvas sizes start at width
// and height 0, as does the content-aware scale.
std::vector<OpRow> make_rows() {
    std::vector<OpRow> rows = {
        {"layer.style.blending_options", "Blending Options…",
         {number("opacity", "Opacity", "%", 0, 100, 100), number("fill", "Fill Opacity", "%", 0, 100, 100),
          choice("blend", "Blend Mode", blend_modes(), 0),
          choice("knockout", "Knockout", {"None", "Shallow", "Deep"}, 0),
          choice("blend_if", "Blend If", {"Gray", "Red", "Green", "Blue"}, 0),
          number("this_black", "This Layer: Black", "", 0, 255, 0),
          number("this_black_split", "This Layer: Black (split)", "", 0, 255, 0),
          number("this_white_split", "This Layer: White (split)", "", 0, 255, 255),
          number("this_white", "This Layer: White", "", 0, 255, 255),
          number("under_black", "Underlying Layer: Black", "", 0, 255, 0),
          number("under_black_split", "Underlying Layer: Black (split)", "", 0, 255, 0),
          number("under_white_split", "Underlying Layer: White (split)", "", 0, 255, 255),
          number("under_white", "Underlying Layer: White", "", 0, 255, 255), no_yes("ch_r", "R", 1),
          no_yes("ch_g", "G", 1), no_yes("ch_b", "B", 1),
          no_yes("blend_interior", "Blend Interior Effects as Group", 0),
          no_yes("blend_clipped", "Blend Clipped Layers as Group", 1),
          no_yes("transparency_shapes", "Transparency Shapes Layer", 1),
          no_yes("mask_hides", "Layer Mask Hides Effects", 0), no_yes("vmask_hides", "Vector Mask Hides Effects", 0)}},
        {"type.warp", "Warp Text…",
         {choice("style", "Style",
                 {"Arc", "Arc Lower", "Arc Upper", "Arch", "Bulge", "Shell Lower", "Shell Upper", "Flag", "Wave", "Fish",
                  "Rise", "Fisheye", "Inflate", "Squeeze", "Twist"},
                 0),
          choice("vertical", "Orientation", {"Horizontal", "Vertical"}, 0), number("bend", "Bend", "%", -100, 100, 50),
          number("hdist", "Horizontal Distortion", "%", -100, 100, 0),
          number("vdist", "Vertical Distortion", "%", -100, 100, 0)}},
        {"select.select_and_mask", "Select and Mask…",
         {number("radius", "Radius", "px", 0, 500, 0), number("smooth", "Smooth", "px", 0, 100, 0),
          number("feather", "Feather", "px", 0, 250, 0, 0.1f), number("contrast", "Contrast", "%", 0, 100, 0),
          number("shift", "Shift Edge", "%", -100, 100, 0)}},
        {"select.transform", "Transform Selection…",
         {number("sx", "Width", "%", 1, 1000, 100), number("sy", "Height", "%", 1, 1000, 100),
          number("angle", "Angle", "°", -180, 180, 0, 0.1f), number("dx", "Move X", "px", -10000, 10000, 0),
          number("dy", "Move Y", "px", -10000, 10000, 0)}},
        // A width or height of 0, below the minimum, stands for "as the document is".
        {"edit.content_aware_scale", "Content-Aware Scale…",
         {number("width", "Width", "px", 1, 30000, 0), number("height", "Height", "px", 1, 30000, 0)}},
        {"layer.matting.defringe", "Defringe…", {number("width", "Width", "px", 1, 200, 1)}},
        {"select.focus_area", "Focus Area…", {number("range", "In-Focus Range", "", 0, 100, 50)}},
        {"layer.style.scale", "Scale Effects…", {number("scale", "Scale", "%", 1, 1000, 100)}},
        {"layer.style.global_light", "Global Light…",
         {number("angle", "Angle", "°", -180, 180, 120), number("altitude", "Altitude", "°", 0, 90, 30)}},
        {"layer.smart_filter.blending", "Blending Options…",
         {choice("mode", "Mode", blend_modes(), 0), number("opacity", "Opacity", "%", 0, 100, 100)}},
        {"edit.fade", "Fade…", {number("opacity", "Opacity", "%", 0, 100, 100), choice("mode", "Mode", blend_modes(), 0)}},
        {"image.size", "Image Size…",
         {number("width", "Width", "px", 1, 30000, 0), number("height", "Height", "px", 1, 30000, 0),
          no_yes("constrain", "Constrain Proportions", 1), number("resolution", "Resolution", "ppi", 0, 3000, 0, 0.01f),
          no_yes("do_resample", "Resample", 1),
          choice("resample", "Interpolation",
                 {"Automatic", "Preserve Details", "Bicubic Smoother", "Bicubic Sharper", "Bicubic (smooth gradients)",
                  "Nearest Neighbor (hard edges)", "Bilinear"},
                 0)}},
        {"image.canvas_size", "Canvas Size…",
         {number("width", "Width", "px", -30000, 30000, 0), number("height", "Height", "px", -30000, 30000, 0),
          no_yes("relative", "Relative", 0),
          choice("extension", "Canvas extension color",
                 {"Foreground", "Background", "White", "Black", "Gray", "Other", "Transparent"}, 1),
          number("ext_r", "Red", "", 0, 1, 1, 0.001f), number("ext_g", "Green", "", 0, 1, 1, 0.001f),
          number("ext_b", "Blue", "", 0, 1, 1, 0.001f),
          choice("anchor", "Anchor",
                 {"Top Left", "Top", "Top Right", "Left", "Center", "Right", "Bottom Left", "Bottom", "Bottom Right"},
                 4)}},
        {"image.rotate.arbitrary", "Arbitrary…", {number("angle", "Angle", "°", -359.99f, 359.99f, 0, 0.01f)}},
        {"image.trim", "Trim…",
         {choice("based", "Based On", {"Transparent Pixels", "Top Left Pixel Color", "Bottom Right Pixel Color"}, 0),
          no_yes("top", "Top", 1), no_yes("bottom", "Bottom", 1), no_yes("left", "Left", 1),
          no_yes("right", "Right", 1)}},
        fill(),
        stroke(),
        {"select.modify.border", "Border…", {number("width", "Width", "px", 1, 200, 5), canvas_bounds()}},
        {"select.modify.smooth", "Smooth…", {number("radius", "Sample Radius", "px", 1, 100, 2), canvas_bounds()}},
        {"select.modify.expand", "Expand…", {number("by", "Expand By", "px", 1, 500, 5), canvas_bounds()}},
        {"select.modify.contract", "Contract…", {number("by", "Contract By", "px", 1, 500, 5), canvas_bounds()}},
        {"select.modify.feather", "Feather…",
         {number("radius", "Feather Radius", "px", 0.1f, 1000, 5, 0.1f), canvas_bounds()}},
        color_range(),
        {"edit.transform.scale", "Scale",
         {number("sx", "Width", "%", 1, 1000, 100, 0.1f), number("sy", "Height", "%", 1, 1000, 100, 0.1f)}},
        {"edit.transform.rotate", "Rotate", {number("angle", "Angle", "°", -360, 360, 0, 0.1f)}},
        {"edit.free_transform", "Free Transform",
         {number("sx", "Width", "%", 1, 1000, 100, 0.1f), number("sy", "Height", "%", 1, 1000, 100, 0.1f),
          number("angle", "Angle", "°", -360, 360, 0, 0.1f), number("dx", "Move X", "px", -30000, 30000, 0),
          number("dy", "Move Y", "px", -30000, 30000, 0)}},
        // The image-wide dialogs; only "opacity" has a unit, every step is 1.
        {"image.adjust.match_color", "Match Color…",
         {choice("source", "Source", {"Merged", "Layer Below", "Top Layer", "None"}, 3), layer_id("source_id"),
          number("luminance", "Luminance", "", 1, 200, 100), number("intensity", "Color Intensity", "", 1, 200, 100),
          number("fade", "Fade", "", 0, 100, 0), no_yes("neutralize", "Neutralize", 0)}},
        {"image.apply_image", "Apply Image…",
         {choice("source", "Layer", layer_sources(), 0), layer_id("source_id"),
          choice("channel", "Channel", {"RGB", "Red", "Green", "Blue", "Gray", "Transparency"}, 0),
          no_yes("invert", "Invert", 0), choice("blend", "Blending", blend_modes(), 0),
          number("opacity", "Opacity", "%", 0, 100, 100)}},
        {"image.calculations", "Calculations…",
         {choice("source1", "Source 1", layer_sources(), 0), layer_id("source1_id"),
          choice("channel1", "Channel 1", calculation_channels(), 3), no_yes("invert1", "Invert 1", 0),
          choice("source2", "Source 2", layer_sources(), 0), layer_id("source2_id"),
          choice("channel2", "Channel 2", calculation_channels(), 3), no_yes("invert2", "Invert 2", 0),
          choice("blend", "Blending",
                 {"Multiply", "Screen", "Overlay", "Add", "Subtract", "Difference", "Lighten", "Darken", "Normal"}, 0),
          number("opacity", "Opacity", "%", 0, 100, 100), choice("result", "Result", {"New Channel", "Selection"}, 0)}},
        {"edit.sky_replacement", "Sky Replacement…",
         {choice("sky", "Sky", {"Blue Sky", "Sunset", "Dramatic Clouds", "Dusk", "Overcast"}, 0),
          number("shift", "Shift Edge", "", -100, 100, 0), number("fade", "Fade Edge", "", 0, 100, 20),
          number("brightness", "Brightness", "", -100, 100, 0), number("temperature", "Temperature", "", -100, 100, 0),
          number("lighting", "Foreground Lighting", "", 0, 100, 30)}},
        // The colour-mode and profile dialogs.
        {"image.mode.bitmap", "Bitmap…",
         {choice("method", "Method", {"50% Threshold", "Pattern Dither", "Diffusion Dither"}, 2),
          number("threshold", "Threshold", "", 1, 255, 128)}},
        {"image.mode.indexed", "Indexed Color…",
         {choice("palette", "Palette", {"Local (Adaptive)", "Uniform", "Web"}, 0), number("colors", "Colors", "", 2, 256, 256),
          no_yes("dither", "Dither", 1)}},
        {"image.mode.duotone", "Duotone…",
         {choice("inks", "Inks",
                 {"Black + Sepia", "Black + Blue", "Black + Red", "Black + Gold", "Foreground + Background"}, 0),
          number("contrast", "Contrast", "", -100, 100, 0)}},
        {"edit.convert_profile", "Convert to Profile…", {choice("profile", "Destination Space", working_spaces(), 0)}},
        {"edit.assign_profile", "Assign Profile…", {choice("profile", "Profile", working_spaces(), 0)}},
        {"image.analysis.set_scale", "Measurement Scale…",
         {number("pixels", "Pixel Length", "px", 1, 100000, 72), number("length", "Logical Length", "", 0.001f, 100000, 1, 0.001f),
          choice("units", "Logical Units", {"Pixels", "Inches", "Centimeters", "Millimeters", "Points", "Picas"}, 1)}},
    };
    // The temporary list lives until the loop ends, so its rows can be moved out instead of
    // copied. The const rows of dialog_rows() would not allow this.
    for (OpRow& row : tail_rows()) rows.push_back(std::move(row));
    // The fill-layer rows come last, which fixes their place in the registry.
    for (OpRow& row : fill_layer_rows()) rows.push_back(std::move(row));
    return rows;
}

// The kept list behind the registry and the lookup. Its rows don't change after the first call;
// lists that can change come in through the functions in LiveParam.
const std::vector<OpRow>& dialog_rows() {
    static const std::vector<OpRow> rows = make_rows();
    return rows;
}

}  // namespace

// Returns one spec per row, in row order. The vector belongs to the caller, who can alter it
// without touching the kept rows.
std::vector<OpSpec> build_dialog_command_registry() {
    std::vector<OpSpec> specs;
    // The number of specs is known beforehand, so the vector is allocated once. The first call to
    // dialog_rows() also builds the rows here.
    specs.reserve(dialog_rows().size());
    for (const OpRow& row : dialog_rows()) specs.push_back(op_spec_of(row, kScope));
    return specs;
}

// Converts just the five fill-layer rows. The same ids are in the full registry as well, so
// joining the two results would list them twice.
std::vector<OpSpec> fill_layer_param_specs() {
    std::vector<OpSpec> specs;
    for (const OpRow& row : fill_layer_rows()) specs.push_back(op_spec_of(row, kScope));
    return specs;
}

// The same for the three tail rows, which the full registry also contains.
std::vector<OpSpec> dialog_param_specs_tail() {
    std::vector<OpSpec> specs;
    for (const OpRow& row : tail_rows()) specs.push_back(op_spec_of(row, kScope));
    return specs;
}

// Searches the kept rows in order and converts only the one that matches, so a lookup doesn't pay
// for building the whole registry.
std::optional<OpSpec> find_dialog_command_spec(std::string_view id) {
    // Compares ids, not titles, since titles can repeat: "layer.style.blending_options" and
    // "layer.smart_filter.blending" are both called "Blending Options…".
    for (const OpRow& row : dialog_rows())
        if (row.id == id) return op_spec_of(row, kScope);
    // An id that no row has, such as that of a blur filter, is reported as an empty optional, so
    // callers have to test the result before using it.
    return std::nullopt;
}

}  // namespace orvane
