#pragma once
// The parameter tables of the layer effects: one table per effect record, its rows in the
// order of the effect's list in the Layer Style dialog. Drop and inner shadow share the
// Shadow table, outer and inner glow the Glow table (rows kept to one variant say so).
//
// To walk an effect's parameters (as the parameter lists, the conversions and the style
// file coders do): find its record type with with_effect_slot (effect_slot.h), then visit
// each row's binding:
//
//     with_effect_slot(kind, [&](auto slot) {
//         using R = typename decltype(slot)::Record;
//         for (const EffectParam<R>& p : effect_params<R>())
//             std::visit([&](const auto& binding) { /* p.key, binding.member … */ }, p.binding);
//     });
//
// Rows whose key the other variant's list leaves out (an inner shadow's knocks_out) are
// still record members: the conversions read and write them for both variants.
#include <span>

#include "ops/layer_style/effect_param.h"

namespace orvane {

template <class R>
std::span<const EffectParam<R>> effect_params();

template <>
std::span<const EffectParam<Shadow>> effect_params<Shadow>();
template <>
std::span<const EffectParam<Glow>> effect_params<Glow>();
template <>
std::span<const EffectParam<Bevel>> effect_params<Bevel>();
template <>
std::span<const EffectParam<Satin>> effect_params<Satin>();
template <>
std::span<const EffectParam<Overlay>> effect_params<Overlay>();
template <>
std::span<const EffectParam<GradientOverlay>> effect_params<GradientOverlay>();
template <>
std::span<const EffectParam<Stroke>> effect_params<Stroke>();
template <>
std::span<const EffectParam<PatternOverlay>> effect_params<PatternOverlay>();

}  // namespace orvane
