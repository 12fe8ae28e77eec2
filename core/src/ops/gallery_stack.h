#pragma once
// The filter-gallery stack that a "filter.gallery" parameter map carries, and its run.
#include <functional>
#include <string>
#include <vector>

#include "model/param_map.h"
#include "ops/op_kernel.h"

namespace orvane {

// One filter of a stack.
struct GalleryEffect {
    std::string op_id;
    bool enabled = true;
    ParamMap params;
};
using GalleryStack = std::vector<GalleryEffect>;

// Reads the stack out of the parameter map; the gallery installs it at start-up. Until
// then every map reads as an empty stack.
using GalleryStackReader = std::function<GalleryStack(const ParamMap& params)>;
void set_gallery_stack_reader(GalleryStackReader reader);

// Gives the described "filter.gallery" entry of the operation table its kernel:
// run_gallery_stack on the parameter map as given (start-up; skipped when undescribed).
void attach_gallery_stack_kernel();

// A clone of `tiles` through every enabled effect in stack order (apply_op, each on the
// previous result, with the same selection and context); the first error ends the stack.
ApplyOpResult run_gallery_stack(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                                const OpContext& context);

}  // namespace orvane
