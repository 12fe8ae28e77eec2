/*
 * Inserts, duplicates and renames layers by recording undo steps on the edit session. New layers
 * and copies all pass through one insertion function, which picks the place, executes the step and
 * then makes the layer active. Commands that want another history label relabel the step just
 * recorded, so that must follow a successful insertion directly. Ids come from the session's
 * document, and a copy gets fresh ones before it goes in.
 */
#include "commands/layer_insertion.h"

#include <memory>
#include <optional>
#include <utility>

#include "base/rect.h"
#include "model/undo_steps_layers.h"
#include "pixels/mask_layer_tiles.h"

namespace orvane {
namespace {

// Every descendant of a group (not its mask layers) leaves its link group.
void clear_links(Layer& layer) {
    layer.props.link = 0;
    if (LayerChildren* kids = layer.children())
        for (Layer& child : *kids) clear_links(child);
}

}  // namespace

std::string add_layer_label(const std::string& layer_name) { return "Add " + layer_name; }

Result<LayerId> insert_layer_above_active(EditSession& session, Layer layer) {
    // Without a located active layer the index is the root list's size, one past its last entry.
    // With one, it is the active index plus one: active at 1 in its list puts the new layer at 2.
    LayerPlace place{std::nullopt, session.document.layers.size()};
    if (session.active_layer) {
        if (std::optional<LayerPlace> active = session.document.locate_layer(*session.active_layer)) {
            place = *active;
            ++place.index;
        }
    }
    // The id and label are read here because the layer is moved into the step below.
    const LayerId id = layer.id;
    std::string label = add_layer_label(layer.props.name);
    ORVANE_TRY(session.execute(std::make_unique<AddLayer>(std::move(label), place, std::move(layer))));
    // Reached only when the step succeeded; a failure returns above with the old active layer.
    session.active_layer = id;
    return id;
}

Result<LayerId> add_new_layer(EditSession& session, std::string name) {
    return insert_layer_above_active(session, session.document.new_raster_layer(std::move(name)));
}

Layer copy_layer_with_fresh_ids(Document& doc, const Layer& source, bool rename) {
    Layer copy = source.clone();
    copy.renumber_ids(doc);
    if (rename) copy.props.name += " copy";
    return copy;
}

Result<LayerId> duplicate_active_layer(EditSession& session) {
    Result<LayerId> active = session.active_layer_id();
    if (!active) return active.error();
    Layer copy = copy_layer_with_fresh_ids(session.document, *session.document.find_layer(*active), true);
    return insert_layer_above_active(session, std::move(copy));
}

Result<LayerId> duplicate_layer_command(EditSession& session, const Layer& source) {
    Layer copy = copy_layer_with_fresh_ids(session.document, source, false);
    clear_links(copy);
    if (copy.props.name == "Background") {
        // The copy is not in the document yet, so it is not counted: with three layers it becomes
        // "Layer 4".
        copy.props.name = "Layer " + std::to_string(session.document.layer_count() + 1);
        copy.props.locked = false;
        copy.props.lock_transparency = false;
        copy.props.lock_pixels = false;
        copy.props.lock_position = false;
    }
    Result<LayerId> id = insert_layer_above_active(session, std::move(copy));
    // A failure must return before the relabelling, which would otherwise hit an earlier step.
    if (!id) return id.error();
    session.merge_last_steps(1, "Duplicate Layer");
    return *id;
}

Status rename_active_layer(EditSession& session, std::string name) {
    Result<LayerId> active = session.active_layer_id();
    if (!active) return active.error();
    // The step takes a whole set of properties, so the current ones are copied and only the name
    // differs.
    LayerProps props = session.document.find_layer(*active)->props;
    props.name = std::move(name);
    return session.execute(std::make_unique<SetLayerProps>(*active, std::move(props), "Rename Layer"));
}

Result<LayerId> active_raster_layer_id(const EditSession& session) {
    Result<LayerId> active = session.active_layer_id();
    if (!active) return active.error();
    if (session.document.find_layer(*active)->is_group()) return CoreError::is_group(*active);
    return *active;
}

std::optional<TileMap> selection_mask_tiles(const std::optional<MaskTiles>& selection, uint32_t width,
                                            uint32_t height) {
    if (!selection) return std::nullopt;
    return mask_layer_tiles_from_selection(*selection, 1.f, 0.f, Rect{0, 0, int32_t(width), int32_t(height)});
}

Result<LayerId> insert_layer_with_selection_mask(EditSession& session, Layer layer, const std::string& kind_label,
                                                 std::optional<TileMap> mask_tiles) {
    Layer mask_layer = session.document.new_raster_layer("Layer Mask");
    const LayerId mask_id = mask_layer.id;
    // With tiles, the mask is 0 (hidden) wherever no tile exists; without them it is 1 everywhere.
    const float default_value = mask_tiles ? 0.f : 1.f;
    if (mask_tiles) mask_layer.content = std::move(*mask_tiles);
    layer.mask = LayerMask(std::move(mask_layer), default_value);
    Result<LayerId> id = insert_layer_above_active(session, std::move(layer));
    ORVANE_TRY(id);
    session.merge_last_steps(1, "New " + kind_label + " Layer");
    // Must come after the insertion, which makes the layer itself active. The returned id is still
    // the layer's, not the mask's.
    session.active_layer = mask_id;
    return id;
}

}  // namespace orvane
