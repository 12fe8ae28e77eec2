/*
 * Connects the command ids for layers, masks, artboards and some selections to the functions that
 * carry them out. A plain row runs directly on the session. Some ids are registered a second time
 * with work that can run beside the frames: it checks the live session first, computes on a copy
 * of the document, and records the outcome in a closure that is given the session again. Both
 * registrations of an id must therefore choose the same operation and lead to the same change.
 */
#include "commands/layer_command_rows.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "base/cancel_flag.h"
#include "commands/artboard_commands.h"
#include "commands/document_commands.h"
#include "commands/layer_arrangement.h"
#include "commands/layer_insertion.h"
#include "commands/layer_merging.h"
#include "image/canvas_change.h"
#include "image/invert_layer.h"
#include "image/layer_toggles.h"
#include "layers/alpha_channels.h"
#include "layers/combine_shapes.h"
#include "layers/grow_selection.h"
#include "layers/layer_masks.h"
#include "layers/mask_all_objects.h"
#include "layers/layer_tree_commands.h"

namespace orvane {
namespace {

using Handler = std::function<Status(EditSession&)>;

// A result's value is not the command's answer: only whether it failed.
template <class T>
Status status_of(Result<T> result) {
    if (!result) return std::move(result).error();
    return {};
}

// Rows added this way ignore the parameter map, so a command that needs parameters has to be
// registered directly.
void add(std::string id, Handler run) {
    register_document_command(std::move(id), {[run = std::move(run)](EditSession& session, const ParamMap&) { return run(session); }, {}});
}

// One target runs the command on the active layer, several the command on all targets.
void add_by_target_count(std::string id, Handler single, Handler several) {
    add(std::move(id), [single = std::move(single), several = std::move(several)](EditSession& session) {
        // The targets are counted at each run, not at registration. No target at all also goes to
        // the single command.
        return session.target_layer_ids().size() <= 1 ? single(session) : several(session);
    });
}

// Merge Layers hands back to Merge Down when fewer than two raster targets remain.
Status merge_targets(EditSession& session) {
    Result<bool> merged = merge_layers(session);
    if (!merged) return std::move(merged).error();
    // True means the layers were merged and the command is done; false is no failure but the sign
    // to try Merge Down.
    return *merged ? Status{} : merge_down(session);
}

Result<CanvasChangeWork> layer_mask_addition_work(const EditSession& session, std::string keyword) {
    // The check runs on the live session before the document is copied, so a refused mask costs
    // neither the copy nor the work.
    Result<LayerId> target = check_mask_addition(session, keyword);
    ORVANE_TRY(target);
    // The copy, the target and the keyword are all held by value, because the session may change
    // while the work runs.
    return CanvasChangeWork([doc = canvas_change_copy(session), target = *target,
                             keyword = std::move(keyword)]() -> Result<CanvasChange> {
        Result<NewMaskTiles> made = new_mask_tiles(*doc, target, keyword);
        ORVANE_TRY(made);
        // The stop is looked at once the tiles exist: a stopped run answers an error instead of a
        // change, and nothing has been recorded by then.
        if (stop_raised()) return CoreError::stopped();
        // The shared pointer lets the closure below move the tiles out, although what a closure
        // captures is const by default. The tiles can be given away only once, so the closure
        // serves a single run.
        auto tiles = std::make_shared<NewMaskTiles>(std::move(made).value());
        CanvasChange change{"Add Layer Mask", nullptr, nullptr};
        change.after = [target, keyword, tiles](EditSession& s) -> Status {
            return status_of(record_mask_addition(s, target, keyword, std::move(*tiles)));
        };
        return change;
    });
}

// Follows the same three stages as adding a mask: check the live session, compute the masked
// pixels on the copy, record them on the session.
Result<CanvasChangeWork> layer_mask_application_work(const EditSession& session) {
    Result<LayerId> target = check_mask_application(session);
    ORVANE_TRY(target);
    return CanvasChangeWork([doc = canvas_change_copy(session), target = *target]() -> Result<CanvasChange> {
        Result<TileMap> pixels = pixels_through_mask(*doc, target);
        ORVANE_TRY(pixels);
        if (stop_raised()) return CoreError::stopped();
        auto applied = std::make_shared<TileMap>(std::move(pixels).value());
        CanvasChange change{"Apply Layer Mask", nullptr, nullptr};
        change.after = [target, applied](EditSession& s) -> Status {
            // Only here does the session change; the pixels are moved out, so this too serves a
            // single run.
            return record_mask_application(s, target, std::move(*applied));
        };
        return change;
    });
}

void add_mask(std::string id, Handler run) { add("layer.mask." + id, std::move(run)); }

Status new_group(EditSession& session) {
    return status_of(insert_layer_above_active(session, session.document.new_group_layer("Group 1")));
}

// Named after the layer count less one, whatever the active layer is.
Status layer_from_background(EditSession& session) {
    // The test for 0 keeps the unsigned subtraction from wrapping to a huge number. Four layers
    // give "Layer 3", one gives "Layer 0".
    const size_t count = session.document.layer_count();
    return rename_active_layer(session, "Layer " + std::to_string(count == 0 ? 0 : count - 1));
}

}  // namespace

// The plain row of an id holds the complete command; the canvas change registered for the same id
// is the second way to run it. When one of the two is altered, the other has to follow.
void register_layer_commands() {
    add("layer.new.group", new_group);
    add("layer.new.from_background", layer_from_background);
    add("layer.duplicate", [](EditSession& s) { return status_of(duplicate_active_layer(s)); });
    for (const char* id : {"layer.group", "layer.new.group_from_layers"})
        add_by_target_count(
            id, [](EditSession& s) { return status_of(group_active_layers(s)); },
            [](EditSession& s) { return status_of(group_layers(s)); });
    add("layer.ungroup", ungroup_active_group);
    // With several targets this id means Merge Layers, which can still fall back to Merge Down.
    add_by_target_count("layer.merge_down", merge_down, merge_targets);
    add("layer.merge_visible", merge_visible);
    add("layer.stamp_visible", [](EditSession& s) { return status_of(stamp_visible(s)); });
    add("layer.flatten", flatten_image);
    // Their composite is worked out from a copy, so on a large picture beside the frames;
    // Merge Layers (several targets) stays in its frame.
    register_canvas_change("layer.merge_down", "Merge Down",
                           [](const EditSession& s, const ParamMap&) -> Result<CanvasChangeWork> {
                               // Empty work leaves the command to its plain row. The test has to
                               // mirror the one in add_by_target_count, or several targets would
                               // get the work of a plain Merge Down.
                               if (s.target_layer_ids().size() > 1) return CanvasChangeWork();
                               return merge_down_work(s);
                           });
    register_canvas_change("layer.merge_visible", "Merge Visible",
                           [](const EditSession& s, const ParamMap&) { return merge_visible_work(s); });
    register_canvas_change("layer.stamp_visible", "Stamp Visible",
                           [](const EditSession& s, const ParamMap&) { return stamp_visible_work(s); });
    register_canvas_change("layer.flatten", "Flatten Image",
                           [](const EditSession& s, const ParamMap&) { return flatten_image_work(s); });
    add_by_target_count("layer.delete.layer", delete_active_layer, delete_layers);
    add("layer.link", link_layers);
    add("layer.select_linked", select_linked_layers);
    add("layer.clipping_mask", toggle_clipping_mask);
    add("select.all_layers", [](EditSession& s) {
        select_all_layers(s, true);
        return Status{};
    });
    // Each row keeps its keyword as a string of its own, and the same word ends the command id and
    // tells add_layer_mask what to do.
    for (const char* keyword : {"hide_all", "reveal_all", "hide_selection", "reveal_selection", "from_transparency"})
        add_mask(keyword, [word = std::string(keyword)](EditSession& s) { return status_of(add_layer_mask(s, word)); });
    add_mask("apply", apply_layer_mask);
    // The masks made from pixels or the selection, and Apply, are worked out beside the
    // frames from a copy of the document.
    for (const char* keyword : {"hide_selection", "reveal_selection", "from_transparency"})
        register_canvas_change("layer.mask." + std::string(keyword), "Add Layer Mask",
                               [word = std::string(keyword)](const EditSession& s, const ParamMap&) {
                                   return layer_mask_addition_work(s, word);
                               });
    register_canvas_change("layer.mask.apply", "Apply Layer Mask",
                           [](const EditSession& s, const ParamMap&) { return layer_mask_application_work(s); });
    add_mask("delete", delete_layer_mask);
    add_mask("disable", toggle_layer_mask);
    add_mask("unlink", toggle_layer_mask_link);
    add_mask("invert", invert_layer_mask);
    add_mask("load_selection", mask_to_selection);
    // Invert with a layer mask active inverts the mask's values, its default too.
    register_document_command(
        "image.adjust.invert",
        {[](EditSession& s, const ParamMap&) {
             // The active id can belong to a mask instead of a layer, so the mask's owner is
             // looked up first and the layer is inverted only when there is none.
             if (s.active_layer && s.document.find_mask_owner(*s.active_layer)) return invert_layer_mask(s);
             return invert_active_layer(s);
         },
         {},
         [](const EditSession& s, const ParamMap&) -> Result<std::optional<DetachedLayerRun>> {
             // This repeats the test of the handler above. A mask answers success without a
             // detached run, which leaves it to that handler; without the test the mask would be
             // treated as a layer.
             if (s.active_layer && s.document.find_mask_owner(*s.active_layer)) return std::optional<DetachedLayerRun>();
             Result<DetachedLayerRun> run = detach_invert_active_layer(s);
             ORVANE_TRY(run);
             return std::optional<DetachedLayerRun>(std::move(run).value());
         }});
    add("layer.hide", toggle_active_layer_visibility);
    add("layer.lock", toggle_active_layer_lock);
    add("select.quick_mask", toggle_quick_mask);
    add("layer.mask_all_objects", mask_all_objects);
    add("layer.new.artboard", [](EditSession& s) { return status_of(new_artboard_at_selection(s)); });
    add("layer.new.artboard_from_group", [](EditSession& s) { return status_of(artboard_from_group(s, std::nullopt)); });
    add("layer.new.artboard_from_layers",
        [](EditSession& s) { return status_of(artboard_from_layers(s, std::nullopt)); });
    // One row serves every id with this prefix: what follows it arrives as the rest and goes
    // unchanged to combine_shapes, so a new way of combining needs no row here.
    register_document_prefix("layer.combine.", {[](EditSession& s, std::string_view rest, const ParamMap&) {
                                                     return combine_shapes(s, rest);
                                                 },
                                                 {}});
    // Both look for colours within 32 levels of the selected ones.
    add("select.grow", [](EditSession& s) { return grow_selection_by_color(s, true, 32.f / 255.f); });
    // The flag is what separates the two commands, true for Grow and false for Similar. The
    // tolerance is written on the 0 to 1 scale, where 32 of 255 levels is about 0.125.
    add("select.similar", [](EditSession& s) { return grow_selection_by_color(s, false, 32.f / 255.f); });
    add("layer.delete.hidden", delete_hidden_layers);
    for (const char* word : {"front", "forward", "backward", "back"})
        add("layer.arrange." + std::string(word),
            [word = std::string(word)](EditSession& s) { return arrange_active_layer(s, word); });
    // Reverse needs a function of its own, because arrange_active_layer knows only the four words
    // above and answers an error for another.
    add("layer.arrange.reverse", reverse_layer_order);
    add("layer.rasterize.fill", [](EditSession& s) { return status_of(active_raster_layer_id(s)); });
}

}  // namespace orvane
