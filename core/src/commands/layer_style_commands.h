#pragma once
// The commands that change layer styles as history: copy, paste and clear a style, drag
// a whole style or one effect to another layer, scale the effects, set the document's
// global light, show and hide effects, and the style a single effect's dialog makes.
// Every change is a LayerStyleStep (several under one CompoundStep); a failing command
// records nothing.
#include <optional>
#include <string>
#include <string_view>

#include "base/layer_id.h"
#include "base/result.h"
#include "model/edit_session.h"
#include "model/layer_style.h"
#include "model/param_map.h"

namespace orvane {

// The layer the one-layer style commands act on: the active layer, a mask's owner or a
// filter mask's smart object. "no active layer"; LayerNotFound when it is gone.
Result<LayerId> style_target_layer(const EditSession& session);

// Copy Layer Style: the target's style onto the style clipboard ("the layer has no
// style"); records nothing.
Status copy_layer_style(EditSession& session);
// Paste Layer Style: the clipboard's style ("no copied layer style") replaces the style
// of every target layer, one "Paste Layer Style" entry.
Status paste_layer_style(EditSession& session);
// Clear Layer Style: "the layer has no style" without one; else "Clear Layer Style".
Status clear_layer_style(EditSession& session);

// Gives the layer the style (an empty one counts as none) as one step named `name`;
// nothing when the layer already has exactly it. A missing layer fails in the step.
Status commit_layer_style(EditSession& session, LayerId layer, std::optional<LayerStyle> style,
                          const std::string& name);

// "Drag Layer Effects": the target gets a copy of the source's whole style; without
// `copy` the source loses it. Onto itself: nothing.
Status drag_layer_effects(EditSession& session, LayerId source, LayerId target, bool copy);
// "Drag Layer Effect": one effect instance (with its switch state) into the target's
// style; without `copy` it leaves the source ("the layer has no such effect").
Status drag_layer_effect(EditSession& session, LayerId source, std::string_view instance_id, LayerId target,
                         bool copy);

// "Scale Effects": the target's effects scaled by percent / 100.
Status scale_layer_effects(EditSession& session, float percent);

// Moves every style's global-light effects to the angle and altitude, and the
// document's "global_light" entry with them, as one entry named `name` (the style
// steps in layer order, the information step last); nothing when nothing changes.
Status set_global_light(EditSession& session, float angle, float altitude, const std::string& name);

// "Show Effects" / "Hide Effects" of one instance (its `off` entry) or of the whole
// style (`hidden`); recorded even when nothing changes. "the layer has no style" also
// for a missing layer.
Status toggle_effect_visibility(EditSession& session, LayerId layer, std::optional<std::string_view> instance_id,
                                bool visible);
// "Hide All Effects" while any styled layer shows its style, else "Show All Effects";
// "no layer has effects".
Status toggle_all_effects(EditSession& session);

// The style a single effect's dialog makes: `base` (or an empty style) with the instance
// set from the parameters, and the global light spread when the instance uses it. None
// when the effect id names no registry entry.
std::optional<LayerStyle> style_with_effect_params(const EditSession& session, std::string_view instance_id,
                                                   const std::optional<LayerStyle>& base, const ParamMap& params);

// Whether the effect instance takes its angle from the global light (the shadows' and
// the bevel's use_global); `angle`/`altitude` get its own values (altitude only for a
// bevel).
bool effect_uses_global_light(const LayerStyle& style, std::string_view instance_id, float& angle,
                              std::optional<float>& altitude);

// The runner's rows: "layer.style.copy", ".paste", ".clear", ".hide_all" and the dialog
// rows "layer.style.scale" and "layer.style.global_light" (start_core registers them).
void register_layer_style_commands();

}  // namespace orvane
