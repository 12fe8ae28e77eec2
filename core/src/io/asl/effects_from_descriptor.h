#pragma once
// An effects descriptor ("Lefx" of a style file, "lfx2"/"lmfx" of a PSD layer) read
// leniently into a LayerStyle: a missing or mistyped item gives its field's default and
// the conversion never fails. An effect whose "enab" is false is not imported at all, so
// the style shows what the file's owner saw.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "io/descriptor/descriptor.h"
#include "io/pat/pattern_record.h"
#include "model/layer_style.h"

namespace orvane {

// A pattern-reference object → the pattern name it stands for, or none.
using PatternResolver = std::function<std::optional<std::string>(const Descriptor&)>;

LayerStyle layer_style_from_lfx2(const Descriptor& effects, const PatternResolver& resolve_pattern);

// By "Idnt" in the file's patterns, else by the part of "Nm  " after its last "=".
std::optional<std::string> resolve_pattern_reference(std::span<const DescItem> items,
                                                     std::span<const PatternRecord> patterns);

// The effect objects of a "…Multi" list that are switched on, in list order (elements
// that are not objects skipped).
std::vector<const Descriptor*> enabled_effect_objects(const DescValue::List& list);

// Whether an effect object is switched on: only an "enab" that is the Bool false turns it off.
bool effect_object_enabled(const Descriptor& object);

Shadow shadow_from_descriptor(std::span<const DescItem> items);
Glow glow_from_descriptor(std::span<const DescItem> items, bool center);
GradientOverlay gradient_overlay_from_descriptor(std::span<const DescItem> items);
Stroke stroke_from_descriptor(std::span<const DescItem> items, const PatternResolver& resolve_pattern);

// The colour and opacity stops of the object's "Grad", each sorted stably by position.
struct EffectStops {
    std::vector<ColorStop> stops;
    std::vector<AlphaStop> alpha_stops;
};
EffectStops gradient_stops_from_descriptor(std::span<const DescItem> items);

}  // namespace orvane
