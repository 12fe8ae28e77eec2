/*
 * Reads an effect instance back by narrowing the style to a copy that holds just that instance,
 * then walking the parameter table of its record type and turning each bound member into a key and
 * a float. The writing direction in style_param_conversion.cpp walks the same tables, so the two
 * conversions must stay inverse to each other. The style passed in is left unchanged.
 */
#include "ops/layer_style/style_effect_params.h"

#include <variant>

#include "base/overloaded.h"
#include "model/pattern_library.h"
#include "ops/layer_style/effect_param_tables.h"
#include "ops/layer_style/effect_slot.h"
#include "ops/layer_style/style_effect_list.h"

namespace orvane {
namespace {

float flag(bool v) { return v ? 1.f : 0.f; }

// Every row of the record's table in dialog units; an absent part reads as a new one.
template <class R>
StyleEffectParamList record_params(const R& r) {
    StyleEffectParamList out;
    for (const EffectParam<R>& p : effect_params<R>()) {
        std::visit(Overloaded{
                       [&](const NumberBinding<R>& b) { out.emplace_back(p.key, b.member.get(r)); },
                       [&](const PercentBinding<R>& b) { out.emplace_back(p.key, b.member.get(r) * 100.f); },
                       [&](const FlagBinding<R>& b) {
                           const bool on = b.member.get(r);
                           out.emplace_back(p.key, flag(b.inverse ? !on : on));
                       },
                       [&](const BlendBinding<R>& b) { out.emplace_back(p.key, blend_option_of(b.member.get(r))); },
                       [&](const OptionBinding<R>& b) {
                           const uint8_t code = b.member.get(r);
                           // Without an option_of function the stored code is itself the option
                           // index.
                           out.emplace_back(p.key, b.option_of ? b.option_of(code) : float(code));
                       },
                       [&](const ColorBinding<R>& b) {
                           // A colour row gives four entries: the choice code, then the stored
                           // components unscaled. The components go out whatever the choice,
                           // although the writing direction reads them for choice 6 alone.
                           const Rgb c = b.color.get(r);
                           out.emplace_back(p.key, float(uint8_t(b.choice.get(r))));
                           out.emplace_back(b.component_keys[0], c.r);
                           out.emplace_back(b.component_keys[1], c.g);
                           out.emplace_back(b.component_keys[2], c.b);
                       },
                       [&](const GradientBinding<R>&) {},
                       [&](const PatternBinding<R>& b) {
                           out.emplace_back(p.key, pattern_index_by_name(b.member.get(r)));
                       },
                       [&](const PartBinding<R>& b) { out.emplace_back(p.key, flag(b.part.has(r))); },
                   },
                   p.binding);
    }
    return out;
}

}  // namespace

float blend_option_of(BlendMode mode) {
    if (mode == BlendMode::Normal || mode == BlendMode::PassThrough) return 0.f;
    // Code 2 gives option 1, which blend_mode_from_option turns back into code 2; Pass Through
    // does not survive the round trip and returns as Normal.
    return float(uint8_t(mode)) - 1.f;
}

std::optional<StyleEffectParamList> style_effect_params(const LayerStyle& style,
                                                        std::string_view instance_id) {
    // The copy has the instance in its main slot, so an id ending in "#3" needs no lookup among
    // the copies below.
    const LayerStyle single = style_with_single_effect(style, instance_id);
    const std::optional<EffectKind> kind =
        effect_kind_from_id(split_effect_instance_id(instance_id).effect_id);
    if (!kind) return std::nullopt;
    return with_effect_slot(*kind, [&](auto slot) -> std::optional<StyleEffectParamList> {
        const auto& effect = single.*slot.member;
        if (!effect) return std::nullopt;
        return record_params(*effect);
    });
}

ParamMap to_param_map(const StyleEffectParamList& list) {
    ParamMap out;
    // Should a key occur twice in the list, the later value wins.
    for (const auto& [key, value] : list) out[std::string(key)] = value;
    return out;
}

}  // namespace orvane
