// The runner's rows of smart objects and rasterizing: Convert to Smart Object, Stack
// Mode, Rasterize, Convert to Layers, the rasterize family of type layers, the smart
// filters (the menu's four ids and the Layers panel's indexed forms) and linked contents.
#include <string>
#include <utility>

#include "commands/document_command_rows.h"
#include "commands/document_commands.h"
#include "commands/layer_insertion.h"
#include "commands/smart_object_contents.h"
#include "commands/type_layers.h"
#include "layers/smart_filters.h"
#include "layers/smart_objects.h"

namespace orvane {
namespace {

using Handler = Status (*)(EditSession&);

void add(std::string id, Handler run) {
    register_document_command(std::move(id), {[run](EditSession& session, const ParamMap&) { return run(session); }, {}});
}

Status convert(EditSession& session) {
    Result<LayerId> id = convert_to_smart_object(session);
    if (!id) return std::move(id).error();
    return {};
}

Status to_layers(EditSession& session) {
    Result<LayerId> id = convert_smart_object_to_layers(session);
    if (!id) return std::move(id).error();
    return {};
}

// "New Smart Object via Copy": the active layer duplicated, its smart object copied.
Status new_via_copy(EditSession& session) {
    if (Result<LayerId> raster = active_raster_layer_id(session); !raster) return std::move(raster).error();
    Result<LayerId> copy = duplicate_active_layer(session);
    if (!copy) return std::move(copy).error();
    return {};
}

Status rasterize_target(EditSession& session) { return rasterize_layers(session, false); }
Status rasterize_all(EditSession& session) { return rasterize_layers(session, true); }

}  // namespace

void register_smart_object_commands() {
    add("layer.smart.convert", convert);
    add("filter.convert_smart", convert);
    add("layer.smart.rasterize", rasterize_smart_object);
    add("layer.rasterize.smart_object", rasterize_smart_object);
    add("layer.smart.to_layers", to_layers);
    for (const char* id : {"type.rasterize", "layer.rasterize.type", "layer.rasterize.layer"}) add(id, rasterize_target);
    add("layer.rasterize.all", rasterize_all);
    register_document_prefix("layer.smart.stack.",
                             {[](EditSession& session, std::string_view word, const ParamMap&) {
                                  return set_smart_object_stack_mode(session, stack_mode_from_word(word));
                              },
                              {}});
    // Smart filters: the menu's ids are fixed rows, so the panel's prefix never takes them.
    add("layer.smart_filter.clear", clear_smart_filters);
    add("layer.smart_filter.disable", toggle_smart_filters);
    add("layer.smart_filter.delete_mask", delete_filter_mask);
    add("layer.smart_filter.disable_mask", toggle_filter_mask);
    // Linked contents; the ids that ask for a file are the application's.
    add("layer.smart.embed_linked", [](EditSession& s) { return embed_linked_smart_objects(s, false); });
    add("layer.smart.embed_all_linked", [](EditSession& s) { return embed_linked_smart_objects(s, true); });
    add("layer.smart.update_modified", [](EditSession& s) { return update_modified_content(s, false); });
    add("layer.smart.update_all_modified", [](EditSession& s) { return update_modified_content(s, true); });
    add("layer.smart.reset_transform", reset_smart_object_transform);
    add("layer.smart.new_via_copy", new_via_copy);
    register_document_prefix("layer.smart_filter.",
                             {[](EditSession& session, std::string_view rest, const ParamMap&) {
                                  return run_smart_filter_command(session, rest);
                              },
                              {}});
}

}  // namespace orvane
