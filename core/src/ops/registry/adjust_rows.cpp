// The adjustments' parameters. Tone values are on the 0 … 255 scale; stored colour
// components are fractions with step 0.001; hidden keys hold every channel's or range's
// values, the labelled ones those of the channel or range on show.
#include <string>

#include "model/gradient_library.h"
#include "ops/layer_style/style_params.h"
#include "ops/registry/family_rows.h"

namespace orvane {
namespace {

using namespace op_rows;

// Builds the gradient list from three fixed options followed by those interned_gradient_choices
// adds. The rows take this function's address, wrapped in LiveParam, instead of a finished
// ParamSpec, because the rows themselves are built only once.
ParamSpec gradient_map_choice() {
    // The order counts: the default is given as position 0, which is "Foreground to Background".
    // An option put in front of it would change the default.
    static const std::vector<std::string> leading{"Foreground to Background", "Black, White", "Custom"};
    return choice_param("gradient", "Gradient", interned_gradient_choices(leading), 0.f);
}

// Holds 26 parameters: the channel choice, five labelled values for the channel on show, and five
// hidden values for each of the four channels. Each hidden group repeats the ranges, defaults and
// gamma step of the labelled group, so a change to one of them belongs in both places.
OpRow levels() {
    OpRow row{"image.adjust.levels", "Levels…",
              {choice("channel", "Channel", {"RGB", "Red", "Green", "Blue"}, 0),
               number("in_black", "Input Black", "", 0, 253, 0),
               number("gamma", "Gamma", "", 0.1f, 9.99f, 1, 0.01f),
               number("in_white", "Input White", "", 2, 255, 255),
               number("out_black", "Output Black", "", 0, 255, 0),
               number("out_white", "Output White", "", 0, 255, 255)}};
    // The prefixes are the "channel" options in lower case and in the same order, so option 1,
    // "Red", belongs to the keys "red_in_black" to "red_out_white". A new channel needs an entry
    // in both lists.
    for (const char* channel : {"rgb", "red", "green", "blue"}) {
        const std::string c = std::string(channel) + "_";
        row.params.push_back(hidden(c + "in_black", 0, 253, 0));
        row.params.push_back(hidden(c + "gamma", 0.1f, 9.99f, 1, 0.01f));
        row.params.push_back(hidden(c + "in_white", 2, 255, 255));
        row.params.push_back(hidden(c + "out_black", 0, 255, 0));
        row.params.push_back(hidden(c + "out_white", 0, 255, 255));
    }
    return row;
}

// Holds 121 parameters: five labelled outputs and 4 × (1 + 2 × 14) = 116 hidden ones. The labelled
// defaults form the straight line that leaves tones unchanged, rounded to whole values: 25% of 255
// is 63.75, hence 64, 50% gives 128 and 75% gives 191.
OpRow curves() {
    OpRow row{"image.adjust.curves", "Curves…",
              {number("p0", "Output at 0%", "", 0, 255, 0), number("p25", "Output at 25%", "", 0, 255, 64),
               number("p50", "Output at 50%", "", 0, 255, 128), number("p75", "Output at 75%", "", 0, 255, 191),
               number("p100", "Output at 100%", "", 0, 255, 255)}};
    // The composite curve, then red, green and blue: a count and 14 point pairs each.
    for (const char* prefix : {"", "r", "g", "b"}) {
        // The composite curve's empty prefix leaves the bare keys "n", "x0", "y0", while red has
        // "rn", "rx0", "ry0". The copy into a std::string is what lets + join the parts, as two
        // plain character pointers can't be added.
        const std::string p = prefix;
        // The upper limit of 14 is the same number as the loop bound below; raise both together,
        // or the count could name points that have no keys. The default of 0 means that no point
        // is set, although all 28 coordinate keys exist.
        row.params.push_back(hidden(p + "n", 0, 14, 0));
        for (int i = 0; i < 14; ++i) {
            row.params.push_back(hidden(p + "x" + std::to_string(i), 0, 255, 0));
            row.params.push_back(hidden(p + "y" + std::to_string(i), 0, 255, 0));
        }
    }
    return row;
}

// Holds 51 parameters: six for the dialog, 7 × 3 = 21 hidden adjustments for master and the six
// colour ranges, and 6 × 4 = 24 hidden hue limits. The limits exist only for the colour ranges, so
// there is no "master_r0".
OpRow hue_saturation() {
    OpRow row{"image.adjust.hue_saturation", "Hue/Saturation…",
              {number("hue", "Hue", "°", -180, 180, 0), number("saturation", "Saturation", "", -100, 100, 0),
               number("lightness", "Lightness", "", -100, 100, 0), no_yes("colorize", "Colorize", 0),
               no_yes("colorize_exact", "", 0),
               choice("edit", "Edit", {"Master", "Reds", "Yellows", "Greens", "Cyans", "Blues", "Magentas"}, 0)}};
    // These prefixes follow the options of "edit" in lower case and in the same order, so option
    // 2, "Yellows", goes with "yellows_hue". The three ranges repeat those of the labelled
    // sliders.
    for (const char* range : {"master", "reds", "yellows", "greens", "cyans", "blues", "magentas"}) {
        const std::string r = range;
        row.params.push_back(hidden(r + "_hue", -180, 180, 0));
        row.params.push_back(hidden(r + "_saturation", -100, 100, 0));
        row.params.push_back(hidden(r + "_lightness", -100, 100, 0));
    }
    // Each range's four hue limits: 45 and 15 degrees below and 15 and 45 above its
    // centre (0, 60 … 300), modulo 360.
    struct Limits {
        // The key prefix, which has to be spelled as in the loop above for a range's limits and
        // adjustments to belong together.
        const char* range;
        float r0, r1, r2, r3;
    };
    // For reds, centred on 0, the limits are −45, −15, 15 and 45, stored as 315, 345, 15 and 45.
    // The four numbers therefore don't always ascend, and code that tests a hue against them has
    // to allow for the wrap at 360. Neighbouring ranges share limits: the last two of reds, 15 and
    // 45, are the first two of yellows.
    const Limits limits[] = {{"reds", 315, 345, 15, 45},     {"yellows", 15, 45, 75, 105},
                             {"greens", 75, 105, 135, 165},  {"cyans", 135, 165, 195, 225},
                             {"blues", 195, 225, 255, 285},  {"magentas", 255, 285, 315, 345}};
    for (const Limits& l : limits) {
        const std::string r = l.range;
        // The step of 1 is written out only because the unit comes after it in the argument list.
        row.params.push_back(hidden(r + "_r0", 0, 360, l.r0, 1, "°"));
        row.params.push_back(hidden(r + "_r1", 0, 360, l.r1, 1, "°"));
        row.params.push_back(hidden(r + "_r2", 0, 360, l.r2, 1, "°"));
        row.params.push_back(hidden(r + "_r3", 0, 360, l.r3, 1, "°"));
    }
    return row;
}

// Opens on "Midtones", option 1. The three sliders are repeated as hidden keys for each tone, nine
// in all, whereas "preserve" exists once and so applies to the adjustment as a whole.
OpRow color_balance() {
    OpRow row{"image.adjust.color_balance", "Color Balance…",
              {choice("tone", "Tone", {"Shadows", "Midtones", "Highlights"}, 1),
               number("cyan_red", "Cyan – Red", "", -100, 100, 0),
               number("magenta_green", "Magenta – Green", "", -100, 100, 0),
               number("yellow_blue", "Yellow – Blue", "", -100, 100, 0),
               no_yes("preserve", "Preserve Luminosity", 1)}};
    // The prefixes are the "tone" options in lower case, giving keys such as "shadows_cyan_red".
    for (const char* tone : {"shadows", "midtones", "highlights"}) {
        const std::string t = tone;
        row.params.push_back(hidden(t + "_cyan_red", -100, 100, 0));
        row.params.push_back(hidden(t + "_magenta_green", -100, 100, 0));
        row.params.push_back(hidden(t + "_yellow_blue", -100, 100, 0));
    }
    return row;
}

// Holds 22 parameters: six labelled ones and a hidden 4 × 4 table. The labelled defaults 100, 0,
// 0, 0 equal the table's first row, since "output" starts on "Red"; change the two together.
OpRow channel_mixer() {
    OpRow row{"image.adjust.channel_mixer", "Channel Mixer…",
              {choice("output", "Output Channel", {"Red", "Green", "Blue", "Gray"}, 0),
               number("red", "Red", "%", -200, 200, 100), number("green", "Green", "%", -200, 200, 0),
               number("blue", "Blue", "%", -200, 200, 0), number("constant", "Constant", "%", -200, 200, 0),
               no_yes("monochrome", "Monochrome", 0)}};
    // Per output (red, green, blue, the grey of "monochrome"): the red, green and blue
    // source percentages and the constant.
    struct MixRow {
        // The first letter of the key. The second letter names the source, so "rg" is the green
        // source in the red output and "gr" the red source in the green output.
        const char* output;
        float r, g, b, c;
    };
    // The first three rows pass each channel through unchanged. The grey row adds up to 40 + 40 +
    // 20 = 100, so a neutral pixel keeps its value. Its prefix is "m" because "g" is already taken
    // by green.
    const MixRow mix[] = {{"r", 100, 0, 0, 0}, {"g", 0, 100, 0, 0}, {"b", 0, 0, 100, 0}, {"m", 40, 40, 20, 0}};
    for (const MixRow& m : mix) {
        const std::string o = m.output;
        row.params.push_back(hidden(o + "r", -200, 200, m.r, 1, "%"));
        row.params.push_back(hidden(o + "g", -200, 200, m.g, 1, "%"));
        row.params.push_back(hidden(o + "b", -200, 200, m.b, 1, "%"));
        row.params.push_back(hidden(o + "c", -200, 200, m.c, 1, "%"));
    }
    return row;
}

// Holds 42 parameters: six labelled ones and 9 × 4 = 36 hidden ink values. "method" has no copy
// per colour, so one setting covers all nine.
OpRow selective_color() {
    OpRow row{"image.adjust.selective_color", "Selective Color…",
              {choice("colors", "Colors",
                      {"Reds", "Yellows", "Greens", "Cyans", "Blues", "Magentas", "Whites", "Neutrals", "Blacks"}, 0),
               number("cyan", "Cyan", "%", -100, 100, 0), number("magenta", "Magenta", "%", -100, 100, 0),
               number("yellow", "Yellow", "%", -100, 100, 0), number("black", "Black", "%", -100, 100, 0),
               choice("method", "Method", {"Relative", "Absolute"}, 0)}};
    // The order is that of the "colors" options. The ink names below bring their own underscore,
    // so "reds" and "_cyan" join to "reds_cyan".
    for (const char* color :
         {"reds", "yellows", "greens", "cyans", "blues", "magentas", "whites", "neutrals", "blacks"}) {
        const std::string c = color;
        for (const char* ink : {"_cyan", "_magenta", "_yellow", "_black"}) row.params.push_back(hidden(c + ink, -100, 100, 0));
    }
    return row;
}

// Puts the rows in their published order, the larger ones coming from the functions above. The
// last number of a choice is the position of its default, so 2 in the gradient map's "method" is
// "Classic", and an option inserted before it would shift that. Rows with empty braces have no
// parameters. In "Replace Color…" the −1 lies outside the fractions 0 … 1, which keeps an
// unsampled colour apart from a sampled black of 0, 0, 0.
std::vector<OpRow> make_rows() {
    return {
        {"image.adjust.brightness_contrast", "Brightness/Contrast…",
         {number("brightness", "Brightness", "", -150, 150, 0), number("contrast", "Contrast", "", -50, 100, 0),
          no_yes("use_legacy", "Use Legacy", 0)}},
        levels(),
        curves(),
        {"image.adjust.exposure", "Exposure…",
         {number("exposure", "Exposure", "", -20, 20, 0, 0.01f), number("offset", "Offset", "", -0.5f, 0.5f, 0, 0.0001f),
          number("gamma", "Gamma Correction", "", 0.01f, 9.99f, 1, 0.01f)}},
        {"image.adjust.vibrance", "Vibrance…",
         {number("vibrance", "Vibrance", "", -100, 100, 0), number("saturation", "Saturation", "", -100, 100, 0)}},
        hue_saturation(),
        color_balance(),
        {"image.adjust.black_white", "Black & White…",
         {number("reds", "Reds", "%", -200, 300, 40), number("yellows", "Yellows", "%", -200, 300, 60),
          number("greens", "Greens", "%", -200, 300, 40), number("cyans", "Cyans", "%", -200, 300, 60),
          number("blues", "Blues", "%", -200, 300, 20), number("magentas", "Magentas", "%", -200, 300, 80),
          no_yes("tint", "Tint", 0), number("tint_hue", "Hue", "°", 0, 360, 42),
          number("tint_saturation", "Saturation", "%", 0, 100, 20), hidden("tint_brightness", 0, 100, 88, 1, "%")}},
        {"image.adjust.photo_filter", "Photo Filter…",
         {choice("color", "Filter",
                 {"Warming Filter (85)", "Warming Filter (LBA)", "Warming Filter (81)", "Cooling Filter (80)",
                  "Cooling Filter (LBB)", "Cooling Filter (82)", "Red", "Orange", "Yellow", "Green", "Cyan", "Blue",
                  "Violet", "Magenta", "Sepia", "Deep Red", "Deep Blue", "Deep Emerald", "Deep Yellow", "Underwater",
                  "Custom…"},
                 0),
          number("density", "Density", "%", 1, 100, 25), no_yes("preserve", "Preserve Luminosity", 1),
          hidden("color_r", 0, 1, 0.925f, 0.001f), hidden("color_g", 0, 1, 0.541f, 0.001f),
          hidden("color_b", 0, 1, 0, 0.001f)}},
        channel_mixer(),
        {"image.adjust.posterize", "Posterize…", {number("levels", "Levels", "", 2, 255, 4)}},
        {"image.adjust.threshold", "Threshold…", {number("level", "Threshold Level", "", 1, 255, 128)}},
        {"image.adjust.gradient_map", "Gradient Map…",
         {LiveParam(&gradient_map_choice), choice("method", "Method", {"Perceptual", "Linear", "Classic", "Smooth"}, 2),
          no_yes("dither", "Dither", 0), no_yes("reverse", "Reverse", 0)}},
        {"image.adjust.shadows_highlights", "Shadows/Highlights…",
         {number("shadows", "Shadows", "%", 0, 100, 35), number("shadows_width", "Shadows Tonal Width", "%", 0, 100, 50),
          number("shadows_radius", "Shadows Radius", "px", 0, 2500, 30),
          number("highlights", "Highlights", "%", 0, 100, 0),
          number("highlights_width", "Highlights Tonal Width", "%", 0, 100, 50),
          number("highlights_radius", "Highlights Radius", "px", 0, 2500, 30),
          number("color", "Color", "", -100, 100, 20), number("midtone", "Midtone", "", -100, 100, 0),
          number("black_clip", "Black Clip", "%", 0, 50, 0.01f, 0.01f),
          number("white_clip", "White Clip", "%", 0, 50, 0.01f, 0.01f)}},
        {"image.adjust.equalize", "Equalize", {}},
        {"image.auto_tone", "Auto Tone", {}},
        {"image.auto_contrast", "Auto Contrast", {}},
        {"image.auto_color", "Auto Color", {}},
        selective_color(),
        // The sampled colour as fractions; -1 in all three: nothing sampled yet.
        {"image.adjust.replace_color", "Replace Color…",
         {number("fuzziness", "Fuzziness", "", 0, 200, 40), number("hue", "Hue", "", -180, 180, 0),
          number("saturation", "Saturation", "", -100, 100, 0), number("lightness", "Lightness", "", -100, 100, 0),
          hidden("sample_r", -1, 1, -1, 0.001f), hidden("sample_g", -1, 1, -1, 0.001f),
          hidden("sample_b", -1, 1, -1, 0.001f)}},
        {"image.adjust.hdr_toning", "HDR Toning…",
         {number("radius", "Radius", "px", 1, 500, 60), number("strength", "Strength", "", 0.1f, 4, 0.6f, 0.05f),
          number("gamma", "Gamma", "", 0.1f, 2, 1, 0.01f), number("exposure", "Exposure", "", -5, 5, 0, 0.05f),
          number("detail", "Detail", "%", -100, 300, 30), number("shadow", "Shadow", "%", -100, 100, 0),
          number("highlight", "Highlight", "%", -100, 100, 0), number("vibrance", "Vibrance", "%", -100, 100, 0),
          number("saturation", "Saturation", "%", -100, 100, 20)}},
    };
}

}  // namespace

// The reference stays valid until the program shuts down, and the rows behind it are const, so
// callers can keep pointers into them.
const std::vector<OpRow>& adjustment_rows() {
    // Built on the first call and reused afterwards; C++ guarantees that this happens once even if
    // several threads call at the same time.
    static const std::vector<OpRow> rows = make_rows();
    return rows;
}

}  // namespace orvane
