// The runner's rows of smart objects and rasterizing: Convert to Smart Object, Stack
// Mode, Rasterize, Convert to Layers, the rasterize family of type layers, the smart
// filters (the menu's four ids and the Layers panel's indexed forms) and linked contents.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "commands/document_command_rows.h"
#include "commands/document_commands.h"
#include "commands/layer_insertion.h"
#include "commands/scratch_session_work.h"
#include "commands/smart_object_contents.h"
#include "commands/type_layers.h"
#include "base/cancel_flag.h"
#include "image/canvas_change.h"
#include "model/undo_steps_pixels.h"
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

// A pixel layer's conversion renders the new object from a copy of its tiles, so beside
// the frames on a large picture.
Result<CanvasChangeWork> convert_in_place_work(const EditSession& session) {
    if (!converts_in_place(session)) return CanvasChangeWork();
    const Layer& layer = *session.document.find_layer(*session.active_layer);
    const Rect canvas{0, 0, int32_t(session.document.width), int32_t(session.document.height)};
    return CanvasChangeWork([tiles = *layer.tiles(), name = layer.props.name, canvas, id = layer.id]() -> Result<CanvasChange> {
        Result<ConvertedLayer> converted = convert_layer_pixels(tiles, name, canvas);
        ORVANE_TRY(converted);
        if (stop_raised()) return CoreError::stopped();
        UndoCommandPtr step = std::make_unique<PixelStep>(id, std::make_unique<SmartObject>(std::move(converted->smart)),
                                                          std::move(converted->rendered), kConvertToSmartObjectLabel);
        return CanvasChange{kConvertToSmartObjectLabel, std::move(step), nullptr};
    });
}

// Several layers, or a group, type or fill layer, made one object: the copies composited
// beside the frames; the new layer's id is taken when it is recorded.
Result<CanvasChangeWork> convert_work(const EditSession& session) {
    if (converts_in_place(session)) return convert_in_place_work(session);
    std::optional<SmartObjectFromLayers> from = smart_object_from_layers(session);
    if (!from) return CanvasChangeWork();
    return CanvasChangeWork([from = std::make_shared<const SmartObjectFromLayers>(std::move(*from))]() -> Result<CanvasChange> {
        Result<Layer> layer = make_smart_object_layer(*from);
        ORVANE_TRY(layer);
        if (stop_raised()) return CoreError::stopped();
        auto made = std::make_shared<Layer>(std::move(layer).value());
        return CanvasChange{kConvertToSmartObjectLabel, nullptr, [from, made](EditSession& s) -> Status {
                                Result<LayerId> id = add_smart_object_layer(s, *from, std::move(*made));
                                if (!id) return std::move(id).error();
                                return {};
                            }};
    });
}

// The commands whose one step re-renders the active smart object (its filters or filter
// mask switched or cleared, its transform reset, its stack mode): on a large picture they
// run on a scratch session beside the frames.
struct RenderingCommand {
    std::string id;
    ScratchCommand run;
    CanvasChangeLabel label;
};

// The active smart object's switch: on (or no smart object) gives `off_label`.
CanvasChangeLabel switch_label(bool SmartObject::*on, const char* off_label, const char* on_label) {
    return [on, off_label, on_label](const EditSession& s) {
        const Layer* layer = s.active_layer ? s.document.find_layer(*s.active_layer) : nullptr;
        return std::string(!layer || !layer->smart || (*layer->smart).*on ? off_label : on_label);
    };
}

CanvasChangeLabel fixed(const char* label) {
    return [label](const EditSession&) { return std::string(label); };
}

std::vector<RenderingCommand> rendering_commands() {
    std::vector<RenderingCommand> rows = {
        {"layer.smart_filter.clear", clear_smart_filters, fixed("Clear Smart Filters")},
        {"layer.smart_filter.disable", toggle_smart_filters,
         switch_label(&SmartObject::filters_enabled, "Disable Smart Filters", "Enable Smart Filters")},
        {"layer.smart_filter.delete_mask", delete_filter_mask, fixed("Delete Filter Mask")},
        {"layer.smart_filter.disable_mask", toggle_filter_mask,
         switch_label(&SmartObject::filter_mask_enabled, "Disable Filter Mask", "Enable Filter Mask")},
        {"layer.smart.reset_transform", reset_smart_object_transform, fixed("Reset Transform")},
    };
    for (const char* word : {"none", "mean", "median", "maximum", "minimum"})
        rows.push_back({std::string("layer.smart.stack.") + word, [mode = stack_mode_from_word(word)](EditSession& s) {
                            return set_smart_object_stack_mode(s, mode);
                        },
                        fixed("Stack Mode")});
    return rows;
}

}  // namespace

void register_smart_object_commands() {
    add("layer.smart.convert", convert);
    add("filter.convert_smart", convert);
    for (const char* id : {"layer.smart.convert", "filter.convert_smart"})
        register_canvas_change(id, kConvertToSmartObjectLabel,
                               [](const EditSession& s, const ParamMap&) { return convert_work(s); });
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
    for (const RenderingCommand& row : rendering_commands())
        register_canvas_change(row.id, row.label, [id = row.id, run = row.run](const EditSession& s, const ParamMap&) {
            return scratch_session_work(s, id, run);
        });
    register_document_prefix("layer.smart_filter.",
                             {[](EditSession& session, std::string_view rest, const ParamMap&) {
                                  return run_smart_filter_command(session, rest);
                              },
                              {}});
}

}  // namespace orvane
