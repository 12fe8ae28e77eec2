/*
 * Connects filter ids to the gallery engine. Registration stores one factory per id; given a call,
 * the factory reads that filter's settings and returns a closure that needs nothing but the pixel
 * buffer. The closures copy the numbers, colours and rectangles they use instead of referring back
 * to the call, and the pixel work itself is left to the apply functions. A factory can also answer
 * with no routine, as Glass does when its texture is absent.
 */
#include "gallery/texture/texture_gallery_routines.h"

#include "gallery/gallery_engine.h"
#include "gallery/grain_streaks.h"
#include "gallery/texture/craquelure.h"
#include "gallery/texture/de_interlace.h"
#include "gallery/texture/diffuse_glow.h"
#include "gallery/texture/glass.h"
#include "gallery/texture/grain_noise.h"
#include "gallery/texture/grain_scatter.h"
#include "gallery/texture/grain_speckle.h"
#include "gallery/texture/mosaic_tiles.h"
#include "gallery/texture/patchwork.h"
#include "gallery/texture/stained_glass.h"
#include "gallery/texture/ocean_ripple.h"

namespace orvane {
namespace {

// Grain's routine for its kind: the streaks, the scattering kinds, Speckle or the noise.
GalleryRoutine grain_routine(const GalleryCall& call) {
    // The kind is read once and also handed on by the default branch, so a value not listed in the
    // switch is not rejected here.
    const uint32_t kind = call.values.get_unsigned("kind");
    const double intensity = call.values.get("intensity"), gain = call.values.get("gain");
    const Rgb foreground = call.context.foreground, background = call.context.background;
    switch (kind) {
        case kGrainHorizontal:
        case kGrainVertical:
            // Both streak directions share one closure. The comparison is made now and stored as a
            // flag, so the closure needn't carry the kind.
            return [vertical = kind == kGrainVertical, intensity, gain](const GalleryBuffer& buffer) {
                return grain_streaks(buffer, vertical, intensity, gain);
            };
        // Sprinkles is given the background colour alone, while Stippled below takes both colours.
        case kGrainSprinkles:
            return [=](const GalleryBuffer& buffer) { return apply_grain_sprinkles(buffer, background, intensity, gain); };
        case kGrainStippled:
            return [=](const GalleryBuffer& buffer) {
                return apply_grain_stippled(buffer, foreground, background, intensity, gain);
            };
        // The braces give the local gain a scope of its own; without them the jump to the default
        // label would cross its initialisation, which C++ does not allow.
        case kGrainSpeckle: {
            // Contrast 0 passes no gain: the specks keep their eroded values.
            const std::optional<double> speckle_gain =
                call.values.get("contrast") > 0.0 ? std::optional<double>(gain) : std::nullopt;
            return [=](const GalleryBuffer& buffer) { return apply_grain_speckle(buffer, intensity, speckle_gain); };
        }
        default:
            // Takes every kind without a case above and passes it on, since the noise function
            // covers several kinds and tells them apart itself.
            return [=](const GalleryBuffer& buffer) { return apply_grain_noise(buffer, kind, intensity, gain); };
    }
}

}  // namespace

void register_texture_gallery_routines() {
    // The lambda states the optional return type because grain_routine returns a plain routine;
    // this factory always yields one.
    set_gallery_routine("filter.texture.grain",
                        [](const GalleryCall& call) -> std::optional<GalleryRoutine> { return grain_routine(call); });
    set_gallery_routine("filter.video.de_interlace", [](const GalleryCall& call) -> std::optional<GalleryRoutine> {
        // Each switch counts as on from 1.0 upward, so 0.5 leaves it off, whereas Glass's invert
        // below turns on at 0.5.
        const DeInterlaceFlags flags{call.values.get("eliminate") >= 1.0, call.values.get("create") >= 1.0};
        return [work = call.work, flags](const GalleryBuffer& buffer) { return apply_de_interlace(buffer, work, flags); };
    });
    set_gallery_routine("filter.texture.craquelure", [](const GalleryCall& call) -> std::optional<GalleryRoutine> {
        // Spacing is read as a signed integer to match the parameter it feeds; Patchwork's square
        // size is read unsigned for the same reason.
        const int32_t spacing = call.values.get_signed("spacing");
        const float depth = call.values.get_float("depth"), brightness = call.values.get_float("brightness");
        return [work = call.work, spacing, depth, brightness](const GalleryBuffer& buffer) {
            return apply_craquelure(buffer, work, spacing, depth, brightness);
        };
    });
    set_gallery_routine("filter.texture.mosaic_tiles", [](const GalleryCall& call) -> std::optional<GalleryRoutine> {
        const int32_t tile = call.values.get_signed("tile_size"), grout = call.values.get_signed("grout");
        const float lighten = call.values.get_float("lighten");
        return [work = call.work, tile, grout, lighten](const GalleryBuffer& buffer) {
            return apply_mosaic_tiles(buffer, work, tile, grout, lighten);
        };
    });
    set_gallery_routine("filter.texture.patchwork", [](const GalleryCall& call) -> std::optional<GalleryRoutine> {
        const uint32_t size = call.values.get_unsigned("square_size");
        const float relief = call.values.get_float("relief");
        return [work = call.work, size, relief](const GalleryBuffer& buffer) {
            return apply_patchwork(buffer, work, size, relief);
        };
    });
    set_gallery_routine("filter.texture.stained_glass", [](const GalleryCall& call) -> std::optional<GalleryRoutine> {
        const int32_t cell = call.values.get_signed("cell_size"), border = call.values.get_signed("border");
        const float light = call.values.get_float("light");
        // Of the two context colours only the foreground is captured, as it draws both the lead
        // lines and the frame.
        return [work = call.work, cell, border, light, fg = call.context.foreground](const GalleryBuffer& buffer) {
            return apply_stained_glass(buffer, work, cell, border, light, fg);
        };
    });
    set_gallery_routine("filter.distort.glass", [](const GalleryCall& call) -> std::optional<GalleryRoutine> {
        // This test must come before the closure is built, because the closure dereferences the
        // texture without checking it again.
        if (!call.glass_texture) return std::nullopt;
        const uint32_t distortion = call.values.get_unsigned("distortion");
        const uint32_t smoothness = call.values.get_unsigned("smoothness");
        const bool invert = call.values.get("invert") >= 0.5;
        // The closure keeps the pointer, not the texture's contents, and follows it on each run.
        // The target is the context's rectangle rather than the call's work rectangle.
        return [texture = call.glass_texture, distortion, smoothness, invert,
                target = call.context.rect](const GalleryBuffer& buffer) {
            return apply_glass(buffer, *texture, distortion, smoothness, invert, target);
        };
    });
    set_gallery_routine("filter.distort.diffuse_glow", [](const GalleryCall& call) -> std::optional<GalleryRoutine> {
        const float graininess = call.values.get_float("graininess");
        const int32_t glow = call.values.get_signed("glow"), clear = call.values.get_signed("clear");
        // No rectangle is captured: the glow gets the whole buffer, with the background as its
        // only colour.
        return [graininess, glow, clear, background = call.context.background](const GalleryBuffer& buffer) {
            return apply_diffuse_glow(buffer, graininess, glow, clear, background);
        };
    });
    set_gallery_routine("filter.distort.ocean_ripple", [](const GalleryCall& call) -> std::optional<GalleryRoutine> {
        // Both settings stay in double precision, unlike the float settings of the neighbouring
        // filters.
        const double size = call.values.get("size"), magnitude = call.values.get("magnitude");
        // The ripple's rectangle is the target, not W: its row asks for no W, which stays empty.
        return [size, magnitude, target = call.context.rect](const GalleryBuffer& buffer) {
            return apply_ocean_ripple(buffer, size, magnitude, target);
        };
    });
}

}  // namespace orvane
