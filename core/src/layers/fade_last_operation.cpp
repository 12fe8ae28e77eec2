#include "layers/fade_last_operation.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "model/fade_record.h"
#include "model/undo_steps_pixels.h"
#include "ops/dialog_command_runner.h"
#include "ops/layer_style/style_param_conversion.h"

namespace orvane {

CoreError nothing_to_fade_error() { return CoreError::message("nothing to fade"); }

bool can_fade(const EditSession& session) { return current_fade_record(session) != nullptr; }

const TileMap* fade_source_pixels(const EditSession& session) {
    const FadeRecord* record = current_fade_record(session);
    return record ? &record->pixels : nullptr;
}

FadeSettings read_fade_settings(const ParamMap& params) {
    FadeSettings out;
    if (auto it = params.find("opacity"); it != params.end()) out.opacity = it->second / 100.f;
    if (auto it = params.find("mode"); it != params.end()) out.mode = blend_mode_from_option(it->second);
    return out;
}

Status fade_last_operation(EditSession& session, float opacity, BlendMode mode) {
    if (!current_fade_record(session)) return nothing_to_fade_error();
    // Taken out first: from here on there is nothing left to fade, whatever happens.
    FadeRecord record = std::move(*session.tool_state<FadeRecord>());
    session.tool_state<FadeRecord>().reset();
    Result<const TileMap*> now = session.document.layer_tiles(record.layer);
    ORVANE_TRY(now);
    TileMap result = fade_blend(record.pixels, **now, opacity, mode);
    return session.execute(std::make_unique<ReplaceLayerTiles>(record.layer, std::move(result), "Fade " + record.label));
}

TileMap fade_blend(const TileMap& source, const TileMap& now, float opacity, BlendMode mode) {
    const float clamped = opacity == opacity ? std::clamp(opacity, 0.f, 1.f) : 0.f;
    return source.blend_onto(now, clamped, mode);
}

void register_fade_command() {
    register_dialog_command("edit.fade", [](EditSession& session, const ParamMap& resolved, const ParamMap&) {
        const FadeSettings settings = read_fade_settings(resolved);
        return fade_last_operation(session, settings.opacity, settings.mode);
    });
}

}  // namespace orvane
