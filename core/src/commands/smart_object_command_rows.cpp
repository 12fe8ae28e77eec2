// The runner's rows of smart objects and rasterizing: Convert to Smart Object, Stack
// Mode, Rasterize, Convert to Layers and the rasterize family of type layers.
#include <string>
#include <utility>

#include "commands/document_command_rows.h"
#include "commands/document_commands.h"
#include "commands/type_layers.h"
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
}

}  // namespace orvane
