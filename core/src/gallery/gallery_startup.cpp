#include "gallery/gallery_startup.h"

#include "gallery/gallery_engine.h"
#include "gallery/gallery_stack_reader.h"
#include "gallery/grain_streaks.h"
#include "gallery/texture/texture_gallery_routines.h"
#include "gallery/texturizer.h"
#include "ops/apply_op.h"
#include "ops/gallery_stack.h"

namespace orvane {
namespace {

constexpr uint32_t kGrainHorizontal = 4, kGrainVertical = 5;

void attach_texture_routines() {
    set_gallery_routine("filter.texture.texturizer", [](const GalleryCall& call) -> std::optional<GalleryRoutine> {
        return [texture = call.texture](const GalleryBuffer& buffer) { return apply_texturizer(buffer, *texture); };
    });
    // The other grain kinds come with their own routines; until then they are not ours.
    set_gallery_routine("filter.texture.grain", [](const GalleryCall& call) -> std::optional<GalleryRoutine> {
        const uint32_t kind = call.values.get_unsigned("kind");
        if (kind != kGrainHorizontal && kind != kGrainVertical) return std::nullopt;
        const double intensity = call.values.get("intensity"), gain = call.values.get("gain");
        return [vertical = kind == kGrainVertical, intensity, gain](const GalleryBuffer& buffer) {
            return grain_streaks(buffer, vertical, intensity, gain);
        };
    });
}

}  // namespace

void register_gallery_engine() {
    set_op_engine(OpEngineSlot::Gallery, run_gallery_op);
    set_gallery_stack_reader(read_gallery_stack);
    attach_texture_routines();
    register_texture_gallery_routines();
}

}  // namespace orvane
