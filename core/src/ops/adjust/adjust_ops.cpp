#include "ops/adjust/adjust_ops.h"

#include "ops/adjust/invert_pixel_pass.h"
#include "ops/op_table.h"

namespace orvane {

void register_adjust_ops() {
    OpSpec invert;
    invert.id = "image.adjust.invert";
    invert.title = "Invert";
    invert.scope = "pixels";
    register_op(fixed_op_entry(std::move(invert), PixelKernel([](float* rgba, size_t count, const ParamMap&,
                                                                     const OpContext&) {
                                   invert_pixel_pass(rgba, count);
                               })));
}

}  // namespace orvane
