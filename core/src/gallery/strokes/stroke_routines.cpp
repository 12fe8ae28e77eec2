/*
 * Connects gallery filter ids to the stroke filters. Each registered function reads its settings
 * from the call by name and returns a closure that needs nothing but a buffer, so one call's
 * settings can serve many tiles. The closures copy what they capture and keep no reference to the
 * call; the ink outlines one copies a mask pointer, though, so that mask has to outlive it. The
 * strings must match the ids and value names used by the rest of the gallery.
 */
#include "gallery/strokes/stroke_routines.h"

#include "gallery/gallery_engine.h"
#include "gallery/strokes/stroke_filters.h"

namespace orvane {

void register_stroke_gallery_routines() {
    using Maker = std::optional<GalleryRoutine>;
    set_gallery_routine("filter.brush_strokes.accented_edges", [](const GalleryCall& call) -> Maker {
        const GalleryValues& v = call.values;
        return [w = v.get_unsigned("width"), b = v.get("brightness"), s = v.get_unsigned("smoothness")](
                   const GalleryBuffer& buffer) { return apply_accented_edges(buffer, w, b, s); };
    });
    set_gallery_routine("filter.brush_strokes.angled_strokes", [](const GalleryCall& call) -> Maker {
        const GalleryValues& v = call.values;
        return [b = v.get("balance"), l = v.get_unsigned("length"), s = v.get_signed("sharpness")](
                   const GalleryBuffer& buffer) { return apply_angled_strokes(buffer, b, l, s); };
    });
    set_gallery_routine("filter.brush_strokes.crosshatch", [](const GalleryCall& call) -> Maker {
        const GalleryValues& v = call.values;
        // The third value is the number of passes, so the cost grows in proportion to it and 0
        // leaves the channel values without hatching.
        return [l = v.get_unsigned("length"), s = v.get_signed("sharpness"), k = v.get_unsigned("strength")](
                   const GalleryBuffer& buffer) { return apply_crosshatch(buffer, l, s, k); };
    });
    set_gallery_routine("filter.brush_strokes.dark_strokes", [](const GalleryCall& call) -> Maker {
        const GalleryValues& v = call.values;
        // The rectangle travels with the values because the filter takes its statistics from the
        // pixels inside it and changes no others. The captures b, k and w stand for balance, black
        // and white, in the order of the filter's parameters.
        return [work = call.work, b = v.get_unsigned("balance"), k = v.get_unsigned("black"),
                w = v.get_unsigned("white")](const GalleryBuffer& buffer) {
            return apply_dark_strokes(buffer, work, b, k, w);
        };
    });
    set_gallery_routine("filter.brush_strokes.ink_outlines", [](const GalleryCall& call) -> Maker {
        const GalleryValues& v = call.values;
        // The value named "r" becomes the inset, the border on each side of the buffer that the
        // percentiles leave out. A null selection is passed on as it is and means that every pixel
        // of the inset counts.
        return [inset = v.get_unsigned("r"), selection = call.selection, l = v.get_unsigned("length"),
                d = v.get("dark"), li = v.get("light")](const GalleryBuffer& buffer) {
            return apply_ink_outlines(buffer, inset, selection, l, d, li);
        };
    });
    set_gallery_routine("filter.stylize.glowing_edges", [](const GalleryCall& call) -> Maker {
        const GalleryValues& v = call.values;
        // Brightness is read as a float to match this filter's parameter, whereas accented edges
        // takes a double.
        return [w = v.get_unsigned("width"), b = v.get_float("brightness"), s = v.get_unsigned("smoothness")](
                   const GalleryBuffer& buffer) { return apply_glowing_edges(buffer, w, b, s); };
    });
    set_gallery_routine("filter.brush_strokes.spatter", [](const GalleryCall& call) -> Maker {
        const GalleryValues& v = call.values;
        // The limit here is the context's rectangle, not the work rectangle dark strokes uses: it
        // bounds where pixels may be copied from, so the scatter pulls nothing in from outside it.
        return [r = v.get_unsigned("radius"), s = v.get_unsigned("smoothness"), target = call.context.rect](
                   const GalleryBuffer& buffer) { return apply_spatter(buffer, r, s, target); };
    });
    set_gallery_routine("filter.brush_strokes.sprayed_strokes", [](const GalleryCall& call) -> Maker {
        const GalleryValues& v = call.values;
        // The direction is passed on unchecked; a number other than 1, 2 or 3 selects the right
        // diagonal in stroke_step.
        return [l = v.get_unsigned("length"), r = v.get("radius"), d = v.get_unsigned("direction"),
                target = call.context.rect](const GalleryBuffer& buffer) {
            return apply_sprayed_strokes(buffer, l, r, d, target);
        };
    });
}

}  // namespace orvane
