/*
 * Connects the gallery to the operation table. Each gallery id gets a kernel that forwards to
 * run_gallery_op with that id, the stack operation gets its reader and kernel, and then the
 * routines are installed family by family. The Texturizer routine is set here directly.
 */
#include "gallery/gallery_startup.h"

#include <string_view>
#include <vector>

#include "gallery/artistic/artistic_routines.h"
#include "gallery/gallery_engine.h"
#include "gallery/gallery_stack_reader.h"
#include "gallery/sketch/sketch_startup.h"
#include "gallery/strokes/stroke_routines.h"
#include "gallery/texture/texture_gallery_routines.h"
#include "gallery/texturizer.h"
#include "ops/gallery_stack.h"
#include "ops/op_table.h"

namespace orvane {
namespace {

void attach_texture_routines() {
    set_gallery_routine("filter.texture.texturizer", [](const GalleryCall& call) -> std::optional<GalleryRoutine> {
        // The routine keeps its own copy of the call's texture handle and dereferences it when a
        // buffer arrives, after the call itself may be gone.
        return [texture = call.texture](const GalleryBuffer& buffer) { return apply_texturizer(buffer, *texture); };
    });
}

// Each gallery id's kernel: the engine, asked with that id.
std::vector<OpKernelRow> gallery_kernels() {
    std::vector<OpKernelRow> rows;
    // Each kernel captures its id as a string_view, so the characters behind it must live as long
    // as the kernel does.
    for (std::string_view id : gallery_filter_ids())
        rows.push_back({id, [id](const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                                 const OpContext& context) {
                            return run_gallery_op(id, tiles, selection, params, context);
                        }});
    return rows;
}

}  // namespace

void register_gallery_engine() {
    attach_op_kernels(gallery_kernels());
    set_gallery_stack_reader(read_gallery_stack);
    attach_gallery_stack_kernel();
    attach_texture_routines();
    register_sketch_gallery_routines();
    register_stroke_gallery_routines();
    register_artistic_gallery_routines();
    register_texture_gallery_routines();
}

}  // namespace orvane
