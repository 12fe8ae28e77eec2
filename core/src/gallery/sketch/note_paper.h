#pragma once
// Note Paper: dark parts in the foreground colour pressed into grained paper of the
// background colour.
#include <cstdint>
#include <vector>

#include "gallery/gallery_buffer.h"
#include "ops/op_kernel.h"

namespace orvane {

// balance 0 … 50, graininess 0 … 20, relief an index 0 … 25 (above counts as 25).
GalleryPixels apply_note_paper(const GalleryBuffer& buffer, float balance, float graininess, uint32_t relief,
                               const OpContext& context);

}  // namespace orvane
