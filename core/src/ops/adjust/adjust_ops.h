#pragma once

namespace orvane {

// Registers the kernels of the image adjustments into the operation table: today
// "image.adjust.invert", an entry without a description (the registry does not list it).
void register_adjust_ops();

}  // namespace orvane
