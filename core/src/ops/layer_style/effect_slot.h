#pragma once
// The main slot of each of the ten effects in a layer style, by effect kind, carrying its
// record type, so that one generic function serves every effect.
#include <optional>

#include "model/layer_style.h"

namespace orvane {

template <class R>
struct EffectSlot {
    using Record = R;
    std::optional<R> LayerStyle::*member;
};

// Calls f(EffectSlot<R>) for the effect's slot: EffectSlot<Shadow> for either shadow,
// EffectSlot<Glow> for either glow, EffectSlot<Bevel> for bevel and emboss, and so on.
template <class F>
decltype(auto) with_effect_slot(EffectKind kind, F&& f) {
    switch (kind) {
        case EffectKind::DropShadow: return f(EffectSlot<Shadow>{&LayerStyle::drop_shadow});
        case EffectKind::InnerShadow: return f(EffectSlot<Shadow>{&LayerStyle::inner_shadow});
        case EffectKind::OuterGlow: return f(EffectSlot<Glow>{&LayerStyle::outer_glow});
        case EffectKind::InnerGlow: return f(EffectSlot<Glow>{&LayerStyle::inner_glow});
        case EffectKind::Bevel: return f(EffectSlot<Bevel>{&LayerStyle::bevel});
        case EffectKind::ColorOverlay: return f(EffectSlot<Overlay>{&LayerStyle::color_overlay});
        case EffectKind::GradientOverlay:
            return f(EffectSlot<GradientOverlay>{&LayerStyle::gradient_overlay});
        case EffectKind::Stroke: return f(EffectSlot<Stroke>{&LayerStyle::stroke});
        case EffectKind::Satin: return f(EffectSlot<Satin>{&LayerStyle::satin});
        case EffectKind::PatternOverlay: break;
    }
    return f(EffectSlot<PatternOverlay>{&LayerStyle::pattern_overlay});
}

}  // namespace orvane
