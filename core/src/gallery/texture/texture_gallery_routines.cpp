#include "gallery/texture/texture_gallery_routines.h"

#include "gallery/gallery_engine.h"
#include "gallery/texture/de_interlace.h"

namespace orvane {

void register_texture_gallery_routines() {
    set_gallery_routine("filter.video.de_interlace", [](const GalleryCall& call) -> std::optional<GalleryRoutine> {
        const DeInterlaceFlags flags{call.values.get("eliminate") >= 1.0, call.values.get("create") >= 1.0};
        return [work = call.work, flags](const GalleryBuffer& buffer) { return apply_de_interlace(buffer, work, flags); };
    });
}

}  // namespace orvane
