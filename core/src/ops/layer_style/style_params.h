#pragma once
// The parameter lists of the ten layer effects: the vocabulary of the Layer Style
// dialog (keys, labels, units, option labels, ranges, defaults and steps), also
// entries of the operation registry; built from the effect records' parameter tables
// (effect_param_tables.h).
#include <string>
#include <vector>

#include "model/param_spec.h"

namespace orvane {

// The ten effect entries, scope "pixels", in the order bevel & emboss, stroke, inner
// shadow, inner glow, colour overlay, gradient overlay, satin, pattern overlay, outer
// glow, drop shadow. Built afresh on every call; only the gradient and pattern option
// lists are shared between calls.
std::vector<OpSpec> layer_style_param_specs();

// The shared option lists of the effect parameters.
// The 27 blend modes of the effects ("Normal", "Dissolve", … "Luminosity"; no Pass Through).
const OptionList& effect_blend_options();
// "Black", "White", "Foreground", "Background", "Red", "Pale Yellow", "Custom…".
const OptionList& color_choice_options();
// The twelve contour presets, "Linear" … "Sawtooth 1".
const OptionList& contour_options();
// "No", "Yes".
const OptionList& no_yes_options();

// A numeric entry.
ParamSpec numeric_param(std::string key, std::string label, std::string unit, float min,
                        float max, float default_value, float step = 1.f);
// A choice entry over `options`: range 0 … count − 1, step 1.
ParamSpec choice_param(std::string key, std::string label, const OptionList& options,
                       float default_value);
// "Current" followed by every library gradient: range 0 … count, default 0.
ParamSpec gradient_choice_param(std::string key, std::string label);
// A colour: the choice entry `key` with `label`, then the three components r, g, b
// (empty label, 0 … 1, step 0.001) all defaulting to `component_default`.
void append_color_params(std::vector<ParamSpec>& out, const std::string& key,
                         const std::string& label, float choice_default,
                         const std::string& r_key, const std::string& g_key,
                         const std::string& b_key, float component_default);

}  // namespace orvane
