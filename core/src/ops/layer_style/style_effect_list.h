#pragma once
// The effect instances of a layer style: their ids, listing and counting them, taking
// one out, copying, removing, deleting and reordering them, keeping the main slot
// filled, and the operations on a style as a whole (emptiness, scaling, global light,
// pattern parameters, the small preview). None records history.
//
// Ids: "layer.style.bevel_emboss", "layer.style.stroke", … in the order of the Layer
// Style dialog. Stroke, inner shadow, colour overlay, gradient overlay and drop shadow
// may occur several times: instance 1 is the main slot, instance k + 2 is element k of
// its copies list, and instance n ≥ 2 is addressed as the effect id, "#" and n.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/layer_style.h"
#include "model/param_map.h"
#include "pixels/rgb.h"

namespace orvane {

// At most this many instances of one effect are made by adding one.
inline constexpr uint64_t kMaxEffectInstances = 10;

struct EffectInstanceRef {
    std::string_view effect_id;  // the text before the first "#", or the whole text
    uint64_t number = 1;         // at least 1
};

// Splits at the first "#": after it an optional "+" and decimal digits; a missing
// number, any other character, an overflow and 0 all give instance 1.
EffectInstanceRef split_effect_instance_id(std::string_view instance_id);

// The shared text of an instance id: for the repeatable effects instances 0 and 1 give
// the effect id, 2 … 10 the id with "#" and the number, larger numbers the text of
// instance 10; the other effects their id whatever the number; any other text
// "layer.style.stroke". The texts live until the process ends.
const std::string& canonical_effect_id(std::string_view effect_id, uint64_t number);

// The display name of an effect id ("Drop Shadow"); empty for any other text.
std::string_view effect_display_name(std::string_view effect_id);

// Whether the id is one of the five repeatable effect ids exactly.
bool is_repeatable_effect_id(std::string_view effect_id);

struct StyleEffectEntry {
    std::string_view instance_id;  // a shared text of canonical_effect_id
    std::string_view display_name;
};

// Every instance present, effects in dialog order, instances in number order.
std::vector<StyleEffectEntry> list_style_effects(const LayerStyle& style);

// A repeatable effect id: its copies plus 1 when the main slot is filled. Any other
// text: how many listed instance ids equal it (0 or 1).
uint64_t count_effect_instances(const LayerStyle& style, std::string_view id);

// A new style holding only that instance, in its main slot (nothing when it is absent).
LayerStyle style_with_single_effect(const LayerStyle& style, std::string_view instance_id);

// The target's main slot of the effect becomes the source's (its copies stay as they
// are, for the repeatable effects); the id leaves `off`, and is put back when
// `switched_off` is set.
void copy_effect_into_style(LayerStyle& target, const LayerStyle& source,
                            std::string_view effect_id, bool switched_off);

// Sets one instance from dialog parameters. A further instance past the existing ones
// is appended, unless the effect already has kMaxEffectInstances instances.
void set_effect_instance_params(LayerStyle& style, std::string_view instance_id,
                                const ParamMap& params, const Rgb& foreground,
                                const Rgb& background);

// Takes one instance out; removing instance 1 moves the first copy up. `off` stays.
void remove_effect_instance(LayerStyle& style, std::string_view instance_id);

// Takes one instance out together with its switch state; later instances move down
// one number, and their `off` entries with them.
void delete_effect_instance(LayerStyle& style, std::string_view instance_id);

// Rebuilds the instances of a repeatable effect from the given numbers, in order
// (numbers outside 1 … count are ignored; one given twice yields two instances), with
// their `off` entries. Every instance named is kept; only repeated numbers that would
// raise the count above both kMaxEffectInstances and the present count are dropped.
void reorder_effect_instances(LayerStyle& style, std::string_view effect_id,
                              std::span<const uint64_t> numbers);

// For each repeatable effect whose main slot is empty while copies exist: the first
// copy becomes the main slot and the effect's `off` entries are renumbered.
void promote_first_copies(LayerStyle& style);

// True when nothing but `hidden` and `off` could differ from the empty style.
bool style_is_empty(const LayerStyle& style);

// Multiplies the sizes and distances of every instance by the factor (shadow distance
// and size, glow size, stroke size, gradient and pattern overlay scale, bevel size and
// soften, satin distance and size); nothing is clamped.
void scale_style_effects(LayerStyle& style, float factor);

// Gives the global light to every shadow instance and the bevel that use it; whether
// anything changed.
bool set_style_global_light(LayerStyle& style, float angle, float altitude);

struct GlobalLight {
    float angle = 120.f;
    float altitude = 30.f;
};

// The document's "global_light" entry: comma-separated numbers, angle then altitude;
// pieces that do not read are skipped; (120, 30) for whatever is missing.
GlobalLight lookup_global_light(const std::map<std::string, std::string>& info);

// The pattern name a parameter selects by its index into the pattern library's names;
// the default name when the key is missing or the index lies past the end.
std::string pattern_name_param(const ParamMap& params, std::string_view key,
                               std::string_view default_name);

}  // namespace orvane
