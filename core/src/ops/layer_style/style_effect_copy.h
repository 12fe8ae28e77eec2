#pragma once
// Copying one effect, named by its id, from one layer style into another.
#include <string_view>

#include "model/layer_style.h"

namespace orvane {

// Replaces the target's slot of the effect with a copy of the source's (emptying it
// when the source has none); for the five repeatable effects the target's further
// instances become a copy of the source's too. hidden, off and the other effects stay.
// An id that is not exactly one of the ten effect ids changes nothing.
void copy_style_effect(const LayerStyle& source, LayerStyle& target, std::string_view effect_id);

}  // namespace orvane
