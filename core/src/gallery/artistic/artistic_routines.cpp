#include "gallery/artistic/artistic_routines.h"

#include "gallery/artistic/paint_daubs.h"
#include "gallery/artistic/palette_knife.h"
#include "gallery/artistic/plastic_wrap.h"
#include "gallery/artistic/poster_edges.h"
#include "gallery/gallery_engine.h"

namespace orvane {

void register_artistic_gallery_routines() {
    set_gallery_routine("filter.artistic.paint_daubs", [](const GalleryCall& call) -> std::optional<GalleryRoutine> {
        const uint32_t size = call.values.get_unsigned("size");
        const int32_t sharpness = call.values.get_signed("sharpness");
        return [=](const GalleryBuffer& b) { return apply_paint_daubs(b, size, sharpness); };
    });
    set_gallery_routine("filter.artistic.palette_knife", [](const GalleryCall& call) -> std::optional<GalleryRoutine> {
        const uint32_t size = call.values.get_unsigned("stroke_size"), detail = call.values.get_unsigned("stroke_detail"),
                       softness = call.values.get_unsigned("softness");
        return [=](const GalleryBuffer& b) { return apply_palette_knife(b, size, detail, softness); };
    });
    set_gallery_routine("filter.artistic.poster_edges", [](const GalleryCall& call) -> std::optional<GalleryRoutine> {
        const PosterEdgesSettings s{call.values.get_unsigned("r"), call.values.get_unsigned("thickness"),
                                    call.values.get("intensity"), call.values.get_unsigned("posterization")};
        return [s, selection = call.selection](const GalleryBuffer& b) { return apply_poster_edges(b, selection, s); };
    });
    set_gallery_routine("filter.artistic.plastic_wrap", [](const GalleryCall& call) -> std::optional<GalleryRoutine> {
        const PlasticWrapSettings s{call.values.get("highlight"), call.values.get_unsigned("detail"),
                                    call.values.get_unsigned("smoothness"), call.work, call.context.rect};
        return [s](const GalleryBuffer& b) { return apply_plastic_wrap(b, s); };
    });
}

}  // namespace orvane
