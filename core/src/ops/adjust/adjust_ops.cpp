#include "ops/adjust/adjust_ops.h"

#include "ops/adjust/invert_pixel_pass.h"
#include "ops/op_table.h"

namespace orvane {

void register_adjust_ops() {
    // Invert is a document command of the runner, not an entry of the registry (it has no
    // parameters and no dialog); adjustment layers run its kernel through the table.
    register_op(OpEntry{"image.adjust.invert", {}, PixelKernel([](float* rgba, size_t count, const ParamMap&,
                                                                    const OpContext&) {
                            invert_pixel_pass(rgba, count);
                        })});
}

}  // namespace orvane
