#pragma once

namespace orvane {

// Registers the image adjustments into the operation table ("image.adjust.invert").
void register_adjust_ops();

}  // namespace orvane
