#include "layers/blending_options_command.h"

#include <algorithm>
#include <memory>

#include "layers/layer_tree_commands.h"
#include "model/undo_steps_layers.h"
#include "ops/dialog_command_runner.h"

namespace orvane {

Status set_blending_options(EditSession& session, const BlendingOptions& options) {
    Result<LayerId> target = active_target_layer_id(session);
    if (!target) return target.error();
    const Layer* layer = session.document.find_layer(*target);
    if (layer == nullptr) return CoreError::layer_not_found(*target);
    LayerProps props = layer->props;
    props.blend_if = options.blend_if;
    props.blend_interior = options.blend_interior;
    props.blend_clipped = options.blend_clipped;
    props.transparency_shapes = options.transparency_shapes;
    props.mask_hides_effects = options.mask_hides_effects;
    props.vector_mask_hides_effects = options.vector_mask_hides_effects;
    props.channels = uint8_t(options.channels & 7u);
    props.blend_mode = options.blend_mode;
    props.knockout = std::min<uint8_t>(options.knockout, kKnockoutDeep);
    props.opacity = std::clamp(options.opacity, 0.f, 1.f);
    props.fill = std::clamp(options.fill, 0.f, 1.f);
    ORVANE_TRY(session.execute(std::make_unique<SetLayerProps>(*target, std::move(props))));
    session.merge_last_steps(1, "Blending Options");
    return {};
}

void register_blending_options_command() {
    register_dialog_command("layer.style.blending_options", [](EditSession& s, const ParamMap& resolved, const ParamMap&) {
        return set_blending_options(s, blending_options_from_params(resolved));
    });
}

}  // namespace orvane
