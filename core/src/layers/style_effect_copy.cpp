/*
 * Copies one effect, named by its text id, from one layer style to another and leaves the target's
 * other effects alone. The id is first resolved to a kind; an id that resolves to none changes
 * nothing.
 */
#include "layers/style_effect_copy.h"

namespace orvane {

void copy_style_effect(const LayerStyle& source, LayerStyle& target, std::string_view effect_id) {
    const std::optional<EffectKind> kind = effect_kind_from_id(effect_id);
    if (!kind) return;
    switch (*kind) {
        case EffectKind::DropShadow:
            target.drop_shadow = source.drop_shadow;
            // The entry under `copies` must travel with the effect itself, or the target would
            // pair the source's effect with its own old entry. The same holds for the four kinds
            // that follow.
            target.copies.drop_shadow = source.copies.drop_shadow;
            break;
        case EffectKind::InnerShadow:
            target.inner_shadow = source.inner_shadow;
            target.copies.inner_shadow = source.copies.inner_shadow;
            break;
        case EffectKind::ColorOverlay:
            target.color_overlay = source.color_overlay;
            target.copies.color_overlay = source.copies.color_overlay;
            break;
        case EffectKind::GradientOverlay:
            target.gradient_overlay = source.gradient_overlay;
            target.copies.gradient_overlay = source.copies.gradient_overlay;
            break;
        case EffectKind::Stroke:
            target.stroke = source.stroke;
            target.copies.stroke = source.copies.stroke;
            break;
        // These five kinds are carried by a single field.
        case EffectKind::OuterGlow: target.outer_glow = source.outer_glow; break;
        case EffectKind::InnerGlow: target.inner_glow = source.inner_glow; break;
        case EffectKind::Bevel: target.bevel = source.bevel; break;
        case EffectKind::Satin: target.satin = source.satin; break;
        case EffectKind::PatternOverlay: target.pattern_overlay = source.pattern_overlay; break;
    }
}

}  // namespace orvane
