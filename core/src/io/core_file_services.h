#pragma once
// Plugs the file formats into the format table at start-up (model/format_table.h): the
// seven flat formats, camera raw, the native package, PDF and the Photoshop rows. The
// core is a static library, so nothing registers itself; start_core calls this once.
#include "io/flat/image_decode.h"
#include "model/thumbnail_image.h"

namespace orvane {

// Adds every row of the table (replacing rows of the same names), in the order opening
// tries them by content.
void install_core_file_services();

// Any decoded layout as 8-bit straight RGBA (16-bit and float samples rounded).
ThumbnailImage decoded_image_to_rgba8(const DecodedImage& image);

}  // namespace orvane
