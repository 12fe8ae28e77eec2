#include "gallery/gallery_startup.h"

#include "gallery/artistic/artistic_routines.h"
#include "gallery/gallery_engine.h"
#include "gallery/gallery_stack_reader.h"
#include "gallery/sketch/sketch_startup.h"
#include "gallery/strokes/stroke_routines.h"
#include "gallery/texture/texture_gallery_routines.h"
#include "gallery/texturizer.h"
#include "ops/apply_op.h"
#include "ops/gallery_stack.h"

namespace orvane {
namespace {

void attach_texture_routines() {
    set_gallery_routine("filter.texture.texturizer", [](const GalleryCall& call) -> std::optional<GalleryRoutine> {
        return [texture = call.texture](const GalleryBuffer& buffer) { return apply_texturizer(buffer, *texture); };
    });
}

}  // namespace

void register_gallery_engine() {
    set_op_engine(OpEngineSlot::Gallery, run_gallery_op);
    set_gallery_stack_reader(read_gallery_stack);
    attach_texture_routines();
    register_sketch_gallery_routines();
    register_stroke_gallery_routines();
    register_artistic_gallery_routines();
    register_texture_gallery_routines();
}

}  // namespace orvane
