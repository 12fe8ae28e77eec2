/*
 * Builds the rows of the Layer Style dialog from the effect records' parameter tables.
 * layer_style_param_specs walks kDialogEntries, effect_spec finds the record type and variant
 * behind a kind, and append_rows turns each listed parameter into rows through the small builders
 * at the top. The fixed option lists are function-local statics, made on first use and returned by
 * reference.
 */
#include "ops/layer_style/style_params.h"

#include <iterator>
#include <utility>
#include <variant>

#include "base/overloaded.h"
#include "model/gradient_library.h"
#include "model/pattern_library.h"
#include "ops/layer_style/effect_param_tables.h"
#include "ops/layer_style/effect_slot.h"

namespace orvane {

// The value of a blend parameter is its position here: 0 is Normal, 3 Multiply, 26 Luminosity.
// blend_mode_from_option reads the same numbering, so an entry put in the middle would give every
// later mode another meaning.
const OptionList& effect_blend_options() {
    static const OptionList list = make_option_list(
        {"Normal", "Dissolve", "Darken", "Multiply", "Color Burn", "Linear Burn", "Darker Color",
         "Lighten", "Screen", "Color Dodge", "Linear Dodge (Add)", "Lighter Color", "Overlay",
         "Soft Light", "Hard Light", "Vivid Light", "Linear Light", "Pin Light", "Hard Mix",
         "Difference", "Exclusion", "Subtract", "Divide", "Hue", "Saturation", "Color",
         "Luminosity"});
    return list;
}

// Again the position is the value, from 0 for Black to 6 for "Custom…".
const OptionList& color_choice_options() {
    static const OptionList list = make_option_list(
        {"Black", "White", "Foreground", "Background", "Red", "Pale Yellow", "Custom…"});
    return list;
}

const OptionList& contour_options() {
    static const OptionList list = make_option_list(
        {"Linear", "Cone", "Cone - Inverted", "Cove - Deep", "Cove - Shallow", "Gaussian",
         "Half Round", "Ring", "Ring - Double", "Rolling Slope - Descending", "Rounded Steps",
         "Sawtooth 1"});
    return list;
}

const OptionList& no_yes_options() {
    static const OptionList list = make_option_list({"No", "Yes"});
    return list;
}

// Leaves the options member as ParamSpec creates it; choice_param builds on this and fills it in.
ParamSpec numeric_param(std::string key, std::string label, std::string unit, float min,
                        float max, float default_value, float step) {
    ParamSpec p;
    p.key = std::move(key);
    p.label = std::move(label);
    p.unit = std::move(unit);
    p.min = min;
    p.max = max;
    p.default_value = default_value;
    p.step = step;
    return p;
}

// A choice is stored as an index, so the twelve contours give the range 0 … 11. The default is
// taken as given, not clamped, so the caller must pass an index the list has.
ParamSpec choice_param(std::string key, std::string label, const OptionList& options,
                       float default_value) {
    // An empty list (a library emptied by the user) keeps min <= max.
    const float last = options->empty() ? 0.f : float(options->size() - 1);
    ParamSpec p = numeric_param(std::move(key), std::move(label), "", 0.f, last, default_value, 1.f);
    p.options = options;
    return p;
}

// "Current" takes index 0, which moves library gradient n (counted from 0) to n + 1: three
// gradients give the range 0 … 3. Only the leading label is static; the full list is asked for on
// each call.
ParamSpec gradient_choice_param(std::string key, std::string label) {
    static const std::vector<std::string> leading{"Current"};
    return choice_param(std::move(key), std::move(label), interned_gradient_choices(leading), 0.f);
}

// Appends to `out` without clearing it, and always in the order choice, r, g, b.
void append_color_params(std::vector<ParamSpec>& out, const std::string& key,
                         const std::string& label, float choice_default,
                         const std::string& r_key, const std::string& g_key,
                         const std::string& b_key, float component_default) {
    out.push_back(choice_param(key, label, color_choice_options(), choice_default));
    // Pointers let one loop walk the three references without copying the strings.
    for (const std::string* k : {&r_key, &g_key, &b_key})
        out.push_back(numeric_param(*k, "", "", 0.f, 1.f, component_default, 0.001f));
}

namespace {

// Any unit but Degrees is shown as pixels. Percentages do not pass through here, as append_rows
// gives their sign directly.
std::string unit_text(NumberUnit unit) { return unit == NumberUnit::Degrees ? "°" : "px"; }

// The rows one parameter puts into its effect's list (a colour puts four).
template <class R>
void append_rows(std::vector<ParamSpec>& out, const EffectParam<R>& p, EffectVariant variant) {
    const std::string key(p.key);
    // One record type can serve several effects, as Shadow does for the drop and the inner shadow,
    // so the label is asked for by variant.
    const std::string label(p.label_in(variant));
    // std::visit needs a lambda for every alternative of the binding, so a new binding type stops
    // the build until its rows are defined here. Gradient, pattern and part bindings carry no
    // default into their rows; a part starts at its first option.
    std::visit(Overloaded{
                   [&](const NumberBinding<R>& b) {
                       // No step is passed, so numbers and percentages move in whole steps of 1.
                       out.push_back(numeric_param(key, label, unit_text(b.unit), b.range.min, b.range.max,
                                                   b.range.default_value));
                   },
                   [&](const PercentBinding<R>& b) {
                       out.push_back(
                           numeric_param(key, label, "%", b.range.min, b.range.max, b.range.default_value));
                   },
                   [&](const FlagBinding<R>& b) {
                       out.push_back(choice_param(key, label, b.options(), b.default_option));
                   },
                   [&](const BlendBinding<R>& b) {
                       out.push_back(choice_param(key, label, effect_blend_options(), b.default_option));
                   },
                   [&](const OptionBinding<R>& b) {
                       out.push_back(choice_param(key, label, b.options(), b.default_option));
                   },
                   [&](const ColorBinding<R>& b) {
                       append_color_params(out, key, label, b.default_choice, std::string(b.component_keys[0]),
                                           std::string(b.component_keys[1]), std::string(b.component_keys[2]),
                                           b.component_default);
                   },
                   [&](const GradientBinding<R>&) { out.push_back(gradient_choice_param(key, label)); },
                   [&](const PatternBinding<R>&) { out.push_back(pattern_choice_param(key, label)); },
                   [&](const PartBinding<R>& b) { out.push_back(choice_param(key, label, b.options(), 0.f)); },
               },
               p.binding);
}

// Id, variant and record type all come from the one `kind`, so they cannot disagree; only the
// title is handed in separately.
OpSpec effect_spec(EffectKind kind, std::string title) {
    OpSpec spec;
    spec.id = std::string(effect_kind_id(kind));
    spec.title = std::move(title);
    spec.scope = "pixels";
    const EffectVariant variant = effect_variant(kind);
    // Turns the run-time kind into a compile-time type: the slot is used only for its Record type,
    // which selects the table to read.
    with_effect_slot(kind, [&](auto slot) {
        using R = typename decltype(slot)::Record;
        // Rows follow the table's order, and a parameter not listed in this variant adds none.
        for (const EffectParam<R>& p : effect_params<R>())
            if (p.listed_in(variant)) append_rows(spec.params, p, variant);
    });
    return spec;
}

// The titles are string literals, so the plain pointer stays valid for the whole run.
struct DialogEntry {
    EffectKind kind;
    const char* title;
};

// The effects in the order of the operation table.
constexpr DialogEntry kDialogEntries[] = {
    {EffectKind::Bevel, "Bevel & Emboss…"},
    {EffectKind::Stroke, "Stroke…"},
    {EffectKind::InnerShadow, "Inner Shadow…"},
    {EffectKind::InnerGlow, "Inner Glow…"},
    {EffectKind::ColorOverlay, "Color Overlay…"},
    {EffectKind::GradientOverlay, "Gradient Overlay…"},
    {EffectKind::Satin, "Satin…"},
    {EffectKind::PatternOverlay, "Pattern Overlay…"},
    {EffectKind::OuterGlow, "Outer Glow…"},
    {EffectKind::DropShadow, "Drop Shadow…"},
};

}  // namespace

std::vector<OpSpec> layer_style_param_specs() {
    std::vector<OpSpec> out;
    out.reserve(std::size(kDialogEntries));
    for (const DialogEntry& e : kDialogEntries) out.push_back(effect_spec(e.kind, e.title));
    return out;
}

}  // namespace orvane
