/*
 * Registers a factory under the id of each of thirteen Sketch filters. A factory reads its
 * parameters out of the call once and returns a routine that needs only a buffer; the routine then
 * passes the captured values to the filter's apply function. The captures are made when the
 * factory runs, so the routine does not go back to the call's values. Parameters are fetched by
 * string key, and the getter used decides the type that is captured. No factory declines a call:
 * each returns a filled optional.
 */
#include "gallery/sketch/sketch_startup.h"

#include "gallery/gallery_engine.h"
#include "gallery/gallery_params.h"
#include "gallery/sketch/bas_relief.h"
#include "gallery/sketch/chalk_charcoal.h"
#include "gallery/sketch/chrome.h"
#include "gallery/sketch/conte_crayon.h"
#include "gallery/sketch/graphic_pen.h"
#include "gallery/sketch/halftone_pattern.h"
#include "gallery/sketch/note_paper.h"
#include "gallery/sketch/photocopy.h"
#include "gallery/sketch/plaster.h"
#include "gallery/sketch/reticulation.h"
#include "gallery/sketch/stamp.h"
#include "gallery/sketch/torn_edges.h"
#include "gallery/sketch/water_paper.h"

namespace orvane {

// The ids and parameter keys are plain strings that the compiler cannot check, so renaming one
// here has to be matched wherever the same name is declared.
void register_sketch_gallery_routines() {
    set_gallery_routine("filter.sketch.bas_relief", [](const GalleryCall& call) -> std::optional<GalleryRoutine> {
        const uint32_t detail = call.values.get_unsigned("detail"), smoothness = call.values.get_unsigned("smoothness");
        // The default copy capture takes detail and smoothness, read just above. Naming call
        // inside the routine would make it copy the whole call as well. The light goes through
        // light_step here, once, so each run of the routine gets the converted value.
        return [=, light = light_step(call.values.get_unsigned("light")), work = call.work,
                context = call.context](const GalleryBuffer& buffer) {
            return apply_bas_relief(buffer, detail, smoothness, light, work, context);
        };
    });
    set_gallery_routine("filter.sketch.photocopy", [](const GalleryCall& call) -> std::optional<GalleryRoutine> {
        return [detail = call.values.get_unsigned("detail"), darkness = call.values.get_float("darkness"),
                context = call.context](const GalleryBuffer& buffer) {
            return apply_photocopy(buffer, detail, darkness, context);
        };
    });
    set_gallery_routine("filter.sketch.halftone_pattern", [](const GalleryCall& call) -> std::optional<GalleryRoutine> {
        const GalleryValues& v = call.values;
        // v only refers to the call's values. The init captures read it now, while the call is
        // alive, and the routine itself must not use v.
        return [inset = v.get_signed("inset"), size = v.get_signed("size"), contrast = v.get_float("contrast"),
                pattern = v.get_signed("pattern"), work = call.work,
                context = call.context](const GalleryBuffer& buffer) {
            return apply_halftone_pattern(buffer, inset, size, contrast, pattern, work, context);
        };
    });
    set_gallery_routine("filter.sketch.stamp", [](const GalleryCall& call) -> std::optional<GalleryRoutine> {
        // The balance is read as a whole number because stamp_threshold picks its level by integer
        // comparisons. Its key is light_dark, not balance.
        return [balance = call.values.get_signed("light_dark"), smoothness = call.values.get_float("smoothness"),
                context = call.context](const GalleryBuffer& buffer) {
            return apply_stamp(buffer, balance, smoothness, context);
        };
    });
    set_gallery_routine("filter.sketch.note_paper", [](const GalleryCall& call) -> std::optional<GalleryRoutine> {
        const GalleryValues& v = call.values;
        // This balance is a float, while Stamp and Plaster read theirs as signed whole numbers, so
        // the captures cannot be moved between these filters unchanged.
        return [balance = v.get_float("balance"), graininess = v.get_float("graininess"),
                relief = v.get_unsigned("relief"), context = call.context](const GalleryBuffer& buffer) {
            return apply_note_paper(buffer, balance, graininess, relief, context);
        };
    });
    set_gallery_routine("filter.sketch.plaster", [](const GalleryCall& call) -> std::optional<GalleryRoutine> {
        const GalleryValues& v = call.values;
        return [balance = v.get_signed("balance"), smoothness = v.get_unsigned("smoothness"),
                light = light_step(v.get_unsigned("light")), work = call.work,
                context = call.context](const GalleryBuffer& buffer) {
            return apply_plaster(buffer, balance, smoothness, light, work, context);
        };
    });
    set_gallery_routine("filter.sketch.torn_edges", [](const GalleryCall& call) -> std::optional<GalleryRoutine> {
        const GalleryValues& v = call.values;
        // Balance and contrast go through the plain get instead of get_float, as apply_torn_edges
        // takes both as doubles.
        return [balance = v.get("balance"), smoothness = v.get_unsigned("smoothness"), contrast = v.get("contrast"),
                context = call.context](const GalleryBuffer& buffer) {
            return apply_torn_edges(buffer, balance, smoothness, contrast, context);
        };
    });
    set_gallery_routine("filter.sketch.graphic_pen", [](const GalleryCall& call) -> std::optional<GalleryRoutine> {
        const GalleryValues& v = call.values;
        // Of the filters here, only this one and reticulation are handed the selection as well as
        // the buffer.
        return [selection = call.selection, length = v.get_unsigned("length"), balance = v.get("balance"),
                direction = v.get_unsigned("direction"), context = call.context](const GalleryBuffer& buffer) {
            return apply_graphic_pen(buffer, selection, length, balance, direction, context);
        };
    });
    set_gallery_routine("filter.sketch.chalk_charcoal", [](const GalleryCall& call) -> std::optional<GalleryRoutine> {
        const GalleryValues& v = call.values;
        return [charcoal = v.get_float("charcoal"), chalk = v.get_float("chalk"), pressure = v.get_float("pressure"),
                context = call.context](const GalleryBuffer& buffer) {
            return apply_chalk_charcoal(buffer, charcoal, chalk, pressure, context);
        };
    });
    set_gallery_routine("filter.sketch.conte_crayon", [](const GalleryCall& call) -> std::optional<GalleryRoutine> {
        const GalleryValues& v = call.values;
        // The routine dereferences the texture without a test, so a call for this filter has to
        // carry one.
        return [texture = call.texture, fg_level = v.get_float("fg_level"), bg_level = v.get_float("bg_level"),
                context = call.context](const GalleryBuffer& buffer) {
            return apply_conte_crayon(buffer, *texture, fg_level, bg_level, context);
        };
    });
    set_gallery_routine("filter.sketch.water_paper", [](const GalleryCall& call) -> std::optional<GalleryRoutine> {
        const GalleryValues& v = call.values;
        // No context is captured: the filter recolours each pixel from its own hue and saturation,
        // so the foreground and background colours play no part.
        return [work = call.work, length = v.get_float("fiber_length"), brightness = v.get_float("brightness"),
                contrast = v.get_float("contrast")](const GalleryBuffer& buffer) {
            return apply_water_paper(buffer, work, length, brightness, contrast);
        };
    });
    set_gallery_routine("filter.sketch.chrome", [](const GalleryCall& call) -> std::optional<GalleryRoutine> {
        return [detail = call.values.get_unsigned("detail"), smoothness = call.values.get_unsigned("smoothness"),
                work = call.work](const GalleryBuffer& buffer) {
            return apply_chrome(buffer, detail, smoothness, work);
        };
    });
    set_gallery_routine("filter.sketch.reticulation", [](const GalleryCall& call) -> std::optional<GalleryRoutine> {
        const GalleryValues& v = call.values;
        // The level keys are spelled foreground_level and background_level here, unlike the
        // fg_level and bg_level of conte_crayon.
        return [work = call.work, selection = call.selection, density = v.get_float("density"),
                fg_level = v.get_float("foreground_level"), bg_level = v.get_float("background_level"),
                context = call.context](const GalleryBuffer& buffer) {
            // Takes just the two colours out of the context, foreground before background.
            return apply_reticulation(buffer, work, selection, density, fg_level, bg_level, context.foreground,
                                      context.background);
        };
    });
}

}  // namespace orvane
