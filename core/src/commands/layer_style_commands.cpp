/*
 * Edits layer styles and the document's global light, and registers these operations as commands.
 * Most operations follow one pattern: clone a style out of the document, change the clone, and
 * execute a step that puts it back, so the document changes only through undo steps. Operations
 * that touch several layers gather their steps into one compound. Copying fills a style clipboard
 * that lies outside the session, and pasting reads from it. Two helpers at the end serve effect
 * editing: they compute styles or light values and record nothing.
 */
#include "commands/layer_style_commands.h"

#include <memory>
#include <utility>
#include <vector>

#include "commands/document_commands.h"
#include "commands/layer_collection.h"
#include "commands/style_to_pixels.h"
#include "filters/filter_region.h"
#include "image/document_info_records.h"
#include "layers/layer_style_clipboard.h"
#include "layers/layer_tree_commands.h"
#include "model/undo_steps.h"
#include "model/undo_steps_document.h"
#include "model/undo_steps_layers.h"
#include "ops/dialog_command_runner.h"
#include "ops/layer_style/style_effect_list.h"
#include "ops/op_registry.h"

namespace orvane {
namespace {

const CoreError kNoStyle = CoreError::message("the layer has no style");

// A style of nullopt makes a step that takes the layer's style away.
UndoCommandPtr style_step(const std::string& name, LayerId id, std::optional<LayerStyle> style) {
    return std::make_unique<LayerStyleStep>(name, id, std::move(style));
}

// Wraps the steps so that one undo reverts them together; callers with possibly empty lists check
// for that first.
Status execute_compound(EditSession& session, const std::string& name, std::vector<UndoCommandPtr> steps) {
    return session.execute(std::make_unique<CompoundStep>(name, std::move(steps)));
}

// The target's style, copied; "the layer has no style" without one.
Result<std::pair<LayerId, LayerStyle>> target_style(const EditSession& session) {
    Result<LayerId> target = style_target_layer(session);
    if (!target) return std::move(target).error();
    const Layer* layer = session.document.find_layer(*target);
    if (!layer->style) return kNoStyle;
    // A clone, so callers may change or move it without touching the layer.
    return std::pair<LayerId, LayerStyle>{*target, layer->style->clone()};
}

// The text stored under "global_light" in the document info: angle first, then a comma without a
// space, then altitude.
std::string global_light_text(float angle, float altitude) {
    return shortest_decimal_text(angle) + "," + shortest_decimal_text(altitude);
}

}  // namespace

// Returns an id only if the document has that layer, which is why target_style can use the
// lookup's result without checking it again.
Result<LayerId> style_target_layer(const EditSession& session) {
    Result<LayerId> target = active_target_layer_id(session);
    if (!target) return target;
    if (!session.document.find_layer(*target)) return CoreError::layer_not_found(*target);
    return target;
}

Status copy_layer_style(EditSession& session) {
    Result<std::pair<LayerId, LayerStyle>> found = target_style(session);
    if (!found) return std::move(found).error();
    // Records no undo step: the document is unchanged, and undo does not bring back the previous
    // clipboard content.
    set_style_clipboard(std::move(found->second));
    return {};
}

Status paste_layer_style(EditSession& session) {
    const std::optional<LayerStyle> style = get_style_clipboard();
    if (!style) return CoreError::message("no copied layer style");
    const std::string name = "Paste Layer Style";
    std::vector<UndoCommandPtr> steps;
    // Every target gets a clone of its own because each step takes ownership of its style. An
    // existing style is replaced as a whole, not combined with the pasted one.
    for (LayerId id : collect_found_layers(session.document, session.target_layer_ids()))
        steps.push_back(style_step(name, id, style->clone()));
    if (steps.empty()) return {};  // no layer to paste onto: nothing changes
    return execute_compound(session, name, std::move(steps));
}

Status clear_layer_style(EditSession& session) {
    Result<std::pair<LayerId, LayerStyle>> found = target_style(session);
    if (!found) return std::move(found).error();
    // Having no style is already an error above, whereas committing nullopt directly to such a
    // layer would quietly succeed.
    return commit_layer_style(session, found->first, std::nullopt, "Clear Layer Style");
}

Status commit_layer_style(EditSession& session, LayerId layer_id, std::optional<LayerStyle> style,
                          const std::string& name) {
    // A style without effects is stored as no style. This has to happen before the comparison, so
    // that committing an empty style to a layer without one counts as no change.
    if (style && style_is_empty(*style)) style.reset();
    // An unchanged style returns success without a step, which keeps the history free of entries
    // that do nothing. An id with no layer skips the comparison and goes on to the step.
    if (const Layer* layer = session.document.find_layer(layer_id)) {
        const bool both_none = !layer->style && !style;
        const bool equal = layer->style && style && layer->style->eq(*style);
        if (both_none || equal) return {};
    }
    return session.execute(style_step(name, layer_id, std::move(style)));
}

Status drag_layer_effects(EditSession& session, LayerId source, LayerId target, bool copy) {
    const Layer* from = session.document.find_layer(source);
    if (!from) return CoreError::layer_not_found(source);
    if (!from->style) return kNoStyle;
    LayerStyle style = from->style->clone();
    const Layer* to = session.document.find_layer(target);
    if (!to) return CoreError::layer_not_found(target);
    // Must return here when moving onto the same layer: the first step would set the style and the
    // second would then clear it.
    if (from == to) return {};
    const std::string name = "Drag Layer Effects";
    std::vector<UndoCommandPtr> steps;
    steps.push_back(style_step(name, target, std::move(style)));
    // Only a move clears the source. The target's previous style is replaced entirely in both
    // cases.
    if (!copy) steps.push_back(style_step(name, source, std::nullopt));
    return execute_compound(session, name, std::move(steps));
}

Status drag_layer_effect(EditSession& session, LayerId source, std::string_view instance_id, LayerId target,
                         bool copy) {
    const Layer* from = session.document.find_layer(source);
    if (!from) return CoreError::layer_not_found(source);
    if (!from->style) return kNoStyle;
    // This clone serves twice: the dragged effect is read from it first, and after the deletion
    // below it is what the source keeps.
    LayerStyle reduced = from->style->clone();
    const LayerStyle single = style_with_single_effect(reduced, instance_id);
    // An id that matches nothing leaves an empty style, which is how an unknown effect is
    // detected.
    if (style_is_empty(single)) return CoreError::message("the layer has no such effect");
    const Layer* to = session.document.find_layer(target);
    if (!to) return CoreError::layer_not_found(target);
    if (from == to) return {};
    // Unlike dragging all effects, this keeps the target's other effects and adds to them; a
    // target without a style starts from a blank one.
    LayerStyle target_style = to->style ? to->style->clone() : LayerStyle{};
    bool switched_off = false;
    // The switched-off state is looked up before the instance is deleted from this same style, so
    // that a disabled effect arrives disabled.
    for (const std::string& entry : reduced.off) switched_off = switched_off || entry == instance_id;
    const EffectInstanceRef ref = split_effect_instance_id(instance_id);
    // Passes the effect id without its instance part, since the source's instance numbering need
    // not fit the target's.
    copy_effect_into_style(target_style, single, ref.effect_id, switched_off);
    delete_effect_instance(reduced, instance_id);
    const std::string name = "Drag Layer Effect";
    std::vector<UndoCommandPtr> steps;
    steps.push_back(style_step(name, target, std::move(target_style)));
    if (!copy) {
        // Stays nullopt when the last effect was moved away, so the source ends with no style
        // rather than an empty one.
        std::optional<LayerStyle> rest;
        if (!style_is_empty(reduced)) rest = std::move(reduced);
        steps.push_back(style_step(name, source, std::move(rest)));
    }
    return execute_compound(session, name, std::move(steps));
}

Status scale_layer_effects(EditSession& session, float percent) {
    Result<std::pair<LayerId, LayerStyle>> found = target_style(session);
    if (!found) return std::move(found).error();
    // A style that exists but holds no effects gives the same error as a missing one, so no step
    // is recorded for it.
    if (style_is_empty(found->second)) return kNoStyle;
    // Percent becomes a factor: 50 gives 0.5, and 100 gives 1.
    scale_style_effects(found->second, percent / 100.f);
    return session.execute(style_step("Scale Effects", found->first, std::move(found->second)));
}

Status set_global_light(EditSession& session, float angle, float altitude, const std::string& name) {
    std::vector<UndoCommandPtr> steps;
    for (const LayerAtDepth& at : session.document.collect_layers()) {
        if (!at.layer->style) continue;
        LayerStyle copy = at.layer->style->clone();
        // Only layers whose style reports a change get a step; the others keep their style and add
        // nothing to the compound.
        if (set_style_global_light(copy, angle, altitude)) steps.push_back(style_step(name, at.layer->id, std::move(copy)));
    }
    const GlobalLight current = lookup_global_light(session.document.info);
    // The document's own value is compared separately, so it is recorded even when no layer has a
    // style, and skipped when both numbers already match.
    if (!(angle == current.angle) || !(altitude == current.altitude)) {
        // The step takes the whole info map, so the other entries are copied along with the
        // changed one.
        DocumentInfo info = session.document.info;
        info["global_light"] = global_light_text(angle, altitude);
        steps.push_back(std::make_unique<DocInfoStep>(name, std::move(info)));
    }
    if (steps.empty()) return {};
    return execute_compound(session, name, std::move(steps));
}

Status toggle_effect_visibility(EditSession& session, LayerId layer_id, std::optional<std::string_view> instance_id,
                                bool visible) {
    const Layer* layer = session.document.find_layer(layer_id);
    if (!layer || !layer->style) return kNoStyle;
    LayerStyle copy = layer->style->clone();
    if (instance_id) {
        // Erasing first keeps an id from being listed twice when an effect is hidden again. With
        // off = {a, b}, hiding a gives {b, a} and showing a gives {b}.
        std::erase(copy.off, std::string(*instance_id));
        if (!visible) copy.off.emplace_back(*instance_id);
    } else {
        // Without an instance id only the flag of the whole style changes; the list of
        // switched-off effects is kept, so showing the style again does not turn those on.
        copy.hidden = !visible;
    }
    return session.execute(style_step(visible ? "Show Effects" : "Hide Effects", layer_id, std::move(copy)));
}

Status toggle_all_effects(EditSession& session) {
    std::vector<const Layer*> layers;
    for (const LayerAtDepth& at : session.document.collect_layers()) layers.push_back(at.layer);
    std::vector<StyledLayer> styled = collect_styled_layers(layers);
    if (styled.empty()) return CoreError::message("no layer has effects");
    bool any_shown = false;
    // One visible style is enough to hide them all; they are shown only when every one is hidden.
    // With two shown and one hidden, the first call hides all three and the next shows all three.
    for (const StyledLayer& s : styled) any_shown = any_shown || !s.style.hidden;
    const std::string name = any_shown ? "Hide All Effects" : "Show All Effects";
    std::vector<UndoCommandPtr> steps;
    for (StyledLayer& s : styled) {
        s.style.hidden = any_shown;
        steps.push_back(style_step(name, s.id, std::move(s.style)));
    }
    return execute_compound(session, name, std::move(steps));
}

// On true, angle is set, and altitude only for a bevel, since the shadows supply none. On false,
// angle keeps the caller's value; altitude is cleared either way.
bool effect_uses_global_light(const LayerStyle& style, std::string_view instance_id, float& angle,
                              std::optional<float>& altitude) {
    // Reduced to the one effect first, so that another effect using the global light cannot answer
    // for it.
    const LayerStyle single = style_with_single_effect(style, instance_id);
    altitude.reset();
    if (single.drop_shadow && single.drop_shadow->use_global) {
        angle = single.drop_shadow->angle;
        return true;
    }
    if (single.inner_shadow && single.inner_shadow->use_global) {
        angle = single.inner_shadow->angle;
        return true;
    }
    if (single.bevel && single.bevel->use_global) {
        angle = single.bevel->angle;
        altitude = single.bevel->altitude;
        return true;
    }
    return false;
}

// Builds the edited style without recording it; nullopt means that the effect id has no filter
// spec.
std::optional<LayerStyle> style_with_effect_params(const EditSession& session, std::string_view instance_id,
                                                   const std::optional<LayerStyle>& base, const ParamMap& params) {
    const EffectInstanceRef ref = split_effect_instance_id(instance_id);
    const std::optional<OpSpec> spec = find_filter_op_spec(ref.effect_id);
    if (!spec) return std::nullopt;
    const ParamMap resolved = resolve_op_params(spec->params, params);
    LayerStyle style = base ? base->clone() : LayerStyle{};
    set_effect_instance_params(style, instance_id, resolved, session.foreground, session.background);
    float angle = 0.f;
    std::optional<float> altitude;
    // Changing an effect that follows the global light moves the light for the whole style, so the
    // effects sharing it stay in agreement. A shadow gives only an angle: at 90 in a document with
    // altitude 30, the style gets 90 and 30.
    if (effect_uses_global_light(style, instance_id, angle, altitude))
        set_style_global_light(style, angle, altitude.value_or(lookup_global_light(session.document.info).altitude));
    return style;
}

void register_layer_style_commands() {
    // Adapts commands that need only the session to the registry's signature by dropping the
    // parameters.
    auto add = [](std::string id, Status (*run)(EditSession&)) {
        register_document_command(std::move(id),
                                  {[run](EditSession& session, const ParamMap&) { return run(session); }, {}});
    };
    add("layer.style.copy", copy_layer_style);
    add("layer.style.paste", paste_layer_style);
    add("layer.style.clear", clear_layer_style);
    add("layer.style.hide_all", toggle_all_effects);
    register_style_to_pixels_commands();
    register_dialog_command("layer.style.scale", [](EditSession& s, const ParamMap& resolved, const ParamMap&) {
        return scale_layer_effects(s, param_or_zero(resolved, "scale"));
    });
    register_dialog_command("layer.style.global_light", [](EditSession& s, const ParamMap& resolved, const ParamMap& given) {
        // A value the dialog did not send keeps the document's own.
        const GlobalLight current = lookup_global_light(s.document.info);
        const float angle = given.contains("angle") ? param_or_zero(resolved, "angle") : current.angle;
        const float altitude = given.contains("altitude") ? param_or_zero(resolved, "altitude") : current.altitude;
        // Sending only an angle of 45 when the document has 120 and 30 sets 45 and 30.
        return set_global_light(s, angle, altitude, "Global Light");
    });
}

}  // namespace orvane
