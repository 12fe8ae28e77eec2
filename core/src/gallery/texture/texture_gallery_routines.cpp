#include "gallery/texture/texture_gallery_routines.h"

#include "gallery/gallery_engine.h"
#include "gallery/texture/de_interlace.h"
#include "gallery/texture/diffuse_glow.h"
#include "gallery/texture/ocean_ripple.h"

namespace orvane {

void register_texture_gallery_routines() {
    set_gallery_routine("filter.video.de_interlace", [](const GalleryCall& call) -> std::optional<GalleryRoutine> {
        const DeInterlaceFlags flags{call.values.get("eliminate") >= 1.0, call.values.get("create") >= 1.0};
        return [work = call.work, flags](const GalleryBuffer& buffer) { return apply_de_interlace(buffer, work, flags); };
    });
    set_gallery_routine("filter.distort.diffuse_glow", [](const GalleryCall& call) -> std::optional<GalleryRoutine> {
        const float graininess = call.values.get_float("graininess");
        const int32_t glow = call.values.get_signed("glow"), clear = call.values.get_signed("clear");
        return [graininess, glow, clear, background = call.context.background](const GalleryBuffer& buffer) {
            return apply_diffuse_glow(buffer, graininess, glow, clear, background);
        };
    });
    set_gallery_routine("filter.distort.ocean_ripple", [](const GalleryCall& call) -> std::optional<GalleryRoutine> {
        const double size = call.values.get("size"), magnitude = call.values.get("magnitude");
        return [size, magnitude, work = call.work](const GalleryBuffer& buffer) {
            return apply_ocean_ripple(buffer, size, magnitude, work);
        };
    });
}

}  // namespace orvane
