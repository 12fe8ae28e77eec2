/*
 * Resolves the effect id to its kind and hands both styles to the slot copy.
 */
#include "ops/layer_style/style_effect_copy.h"

namespace orvane {

void copy_style_effect(const LayerStyle& source, LayerStyle& target, std::string_view effect_id) {
    if (const std::optional<EffectKind> kind = effect_kind_from_id(effect_id)) copy_effect_slots(source, target, *kind);
}

}  // namespace orvane
