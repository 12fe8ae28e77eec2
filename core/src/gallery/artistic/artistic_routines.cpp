/*
 * Registers one factory per artistic filter id in the gallery engine's table. A factory reads its
 * settings from the GalleryCall once and returns a routine that later runs the filter on whatever
 * buffer it is given. The routines capture copies of what they need instead of the call, so they
 * do not depend on the call object staying alive. Every factory here returns a routine, so the
 * optional is never empty.
 */
#include "gallery/artistic/artistic_routines.h"

#include "gallery/artistic/cutout.h"
#include "gallery/artistic/dry_brush.h"
#include "gallery/artistic/film_grain.h"
#include "gallery/artistic/neon_glow.h"
#include "gallery/artistic/paint_daubs.h"
#include "gallery/artistic/palette_knife.h"
#include "gallery/artistic/plastic_wrap.h"
#include "gallery/artistic/poster_edges.h"
#include "gallery/artistic/rough_pastels.h"
#include "gallery/artistic/smudge_stick.h"
#include "gallery/artistic/sponge.h"
#include "gallery/artistic/underpainting.h"
#include "gallery/gallery_engine.h"

namespace orvane {

void register_artistic_gallery_routines() {
    set_gallery_routine("filter.artistic.paint_daubs", [](const GalleryCall& call) -> std::optional<GalleryRoutine> {
        const uint32_t size = call.values.get_unsigned("size");
        // Read as signed because the filter takes an int32_t, while size goes through the unsigned
        // reader.
        const int32_t sharpness = call.values.get_signed("sharpness");
        return [=](const GalleryBuffer& b) { return apply_paint_daubs(b, size, sharpness); };
    });
    set_gallery_routine("filter.artistic.palette_knife", [](const GalleryCall& call) -> std::optional<GalleryRoutine> {
        const uint32_t size = call.values.get_unsigned("stroke_size"), detail = call.values.get_unsigned("stroke_detail"),
                       softness = call.values.get_unsigned("softness");
        return [=](const GalleryBuffer& b) { return apply_palette_knife(b, size, detail, softness); };
    });
    set_gallery_routine("filter.artistic.poster_edges", [](const GalleryCall& call) -> std::optional<GalleryRoutine> {
        // The settings struct is filled by position, so the order of these reads has to follow the
        // order of its fields.
        const PosterEdgesSettings s{call.values.get_unsigned("r"), call.values.get_unsigned("thickness"),
                                    call.values.get("intensity"), call.values.get_unsigned("posterization")};
        // The selection is captured beside the settings because the routine itself receives
        // nothing but the buffer.
        return [s, selection = call.selection](const GalleryBuffer& b) { return apply_poster_edges(b, selection, s); };
    });
    set_gallery_routine("filter.artistic.plastic_wrap", [](const GalleryCall& call) -> std::optional<GalleryRoutine> {
        // The call's work and context rectangle travel inside the settings, which is how the
        // filter gets them in addition to the buffer it is handed.
        const PlasticWrapSettings s{call.values.get("highlight"), call.values.get_unsigned("detail"),
                                    call.values.get_unsigned("smoothness"), call.work, call.context.rect};
        return [s](const GalleryBuffer& b) { return apply_plastic_wrap(b, s); };
    });
    set_gallery_routine("filter.artistic.dry_brush", [](const GalleryCall& call) -> std::optional<GalleryRoutine> {
        const uint32_t size = call.values.get_unsigned("size"), detail = call.values.get_unsigned("detail");
        const int32_t texture = call.values.get_signed("texture");
        return [=](const GalleryBuffer& b) { return apply_dry_brush(b, size, detail, texture); };
    });
    set_gallery_routine("filter.artistic.neon_glow", [](const GalleryCall& call) -> std::optional<GalleryRoutine> {
        // This reference into the call is used only while the factory runs; the routine captures
        // s, not v.
        const GalleryValues& v = call.values;
        // The glow colour comes from the filter's own values as three floats, the foreground and
        // background from the call's context.
        const NeonGlowSettings s{v.get("size"), v.get("brightness"),
                                 Rgb{v.get_float("glow_r"), v.get_float("glow_g"), v.get_float("glow_b")},
                                 call.context.foreground, call.context.background};
        return [s](const GalleryBuffer& b) { return apply_neon_glow(b, s); };
    });
    set_gallery_routine("filter.artistic.sponge", [](const GalleryCall& call) -> std::optional<GalleryRoutine> {
        // Here work is the first field, unlike in the plastic wrap settings, where it follows the
        // three values.
        const SpongeSettings s{call.work, call.values.get_float("brush_size"), call.values.get_float("definition"),
                               call.values.get_float("smoothness")};
        return [s](const GalleryBuffer& b) { return apply_sponge(b, s); };
    });
    set_gallery_routine("filter.artistic.rough_pastels", [](const GalleryCall& call) -> std::optional<GalleryRoutine> {
        const float length = call.values.get_float("length"), detail = call.values.get_float("detail");
        // The texture handle is captured now but dereferenced only when the routine runs.
        return [length, detail, texture = call.texture](const GalleryBuffer& b) {
            return apply_rough_pastels(b, *texture, length, detail);
        };
    });
    set_gallery_routine("filter.artistic.underpainting", [](const GalleryCall& call) -> std::optional<GalleryRoutine> {
        const float brush = call.values.get_float("brush"), coverage = call.values.get_float("coverage");
        // The texture is the last argument of this filter, whereas the rough pastels take it right
        // after the buffer.
        return [brush, coverage, texture = call.texture](const GalleryBuffer& b) {
            return apply_underpainting(b, brush, coverage, *texture);
        };
    });
    set_gallery_routine("filter.artistic.smudge_stick", [](const GalleryCall& call) -> std::optional<GalleryRoutine> {
        // The stroke length is read as unsigned, the other two as floats, each matching the type
        // of its field.
        const SmudgeStickSettings s{call.work, call.values.get_unsigned("stroke_length"), call.values.get_float("area"),
                                    call.values.get_float("intensity")};
        return [s](const GalleryBuffer& b) { return apply_smudge_stick(b, s); };
    });
    set_gallery_routine("filter.artistic.film_grain", [](const GalleryCall& call) -> std::optional<GalleryRoutine> {
        const double grain = call.values.get("grain"), area = call.values.get("area"), intensity = call.values.get("intensity");
        // The init capture copies just the selection member; naming call inside the routine would
        // make the default capture copy the whole GalleryCall.
        return [=, selection = call.selection](const GalleryBuffer& b) {
            return apply_film_grain(b, selection, grain, area, intensity);
        };
    });
    // "fidelity" is offered by the catalogue but changes nothing.
    set_gallery_routine("filter.artistic.cutout", [](const GalleryCall& call) -> std::optional<GalleryRoutine> {
        const uint32_t levels = call.values.get_unsigned("levels");
        const int32_t simplicity = call.values.get_signed("simplicity");
        return [=](const GalleryBuffer& b) { return apply_cutout(b, levels, simplicity); };
    });
}

}  // namespace orvane
