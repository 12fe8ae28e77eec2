#pragma once
// The parameter lists shared by the two shadow effects and by the two glow effects.
#include <string>

#include "model/param_spec.h"

namespace orvane {

// A shadow effect: exactly "layer.style.drop_shadow" gets the label "Spread" and the
// final entry `knocks_out`; every other id gets "Choke" and no `knocks_out`.
OpSpec shadow_effect_param_specs(const std::string& id, const std::string& title);

// A glow effect: inner gives the label "Choke" (else "Spread") and inserts `source`
// after `technique`.
OpSpec glow_effect_param_specs(const std::string& id, const std::string& title, bool inner);

}  // namespace orvane
