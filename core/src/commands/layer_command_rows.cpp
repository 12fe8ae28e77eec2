#include "commands/layer_command_rows.h"

#include <functional>
#include <string>
#include <utility>

#include "commands/document_commands.h"
#include "commands/layer_arrangement.h"
#include "commands/layer_insertion.h"
#include "commands/layer_merging.h"

namespace orvane {
namespace {

using Handler = std::function<Status(EditSession&)>;

// A result's value is not the command's answer: only whether it failed.
template <class T>
Status status_of(Result<T> result) {
    if (!result) return std::move(result).error();
    return {};
}

void add(std::string id, Handler run) {
    register_document_command(std::move(id), {[run = std::move(run)](EditSession& session, const ParamMap&) { return run(session); }, {}});
}

// Several selected layers are the multi-layer commands' rows (grouping, merging and
// deleting the selection), registered with them; until then the id is not available.
void add_single_target(std::string id, Handler run) {
    register_document_command(
        std::move(id), {[run = std::move(run)](EditSession& session, const ParamMap&) { return run(session); },
             [](const EditSession& session) { return session.target_layer_ids().size() <= 1; }});
}

Status new_group(EditSession& session) {
    return status_of(insert_layer_above_active(session, session.document.new_group_layer("Group 1")));
}

// Named after the layer count less one, whatever the active layer is.
Status layer_from_background(EditSession& session) {
    const size_t count = session.document.layer_count();
    return rename_active_layer(session, "Layer " + std::to_string(count == 0 ? 0 : count - 1));
}

}  // namespace

void register_layer_commands() {
    add("layer.new.group", new_group);
    add("layer.new.from_background", layer_from_background);
    add("layer.duplicate", [](EditSession& s) { return status_of(duplicate_active_layer(s)); });
    add_single_target("layer.group", [](EditSession& s) { return status_of(group_active_layers(s)); });
    add_single_target("layer.new.group_from_layers", [](EditSession& s) { return status_of(group_active_layers(s)); });
    add("layer.ungroup", ungroup_active_group);
    add_single_target("layer.merge_down", merge_down);
    add("layer.merge_visible", merge_visible);
    add("layer.stamp_visible", [](EditSession& s) { return status_of(stamp_visible(s)); });
    add("layer.flatten", flatten_image);
    add_single_target("layer.delete.layer", delete_active_layer);
    add("layer.delete.hidden", delete_hidden_layers);
    for (const char* word : {"front", "forward", "backward", "back"})
        add("layer.arrange." + std::string(word),
            [word = std::string(word)](EditSession& s) { return arrange_active_layer(s, word); });
    add("layer.arrange.reverse", reverse_layer_order);
    add("layer.rasterize.fill", [](EditSession& s) { return status_of(active_raster_layer_id(s)); });
}

}  // namespace orvane
