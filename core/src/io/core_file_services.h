#pragma once
// Plugs the file readers and writers into the document model at start-up: raster files,
// camera raw, the native package, and the file thumbnails of the home screen. The core
// is a static library, so nothing registers itself; start_core calls this once.
#include "io/flat/image_decode.h"
#include "composite/thumbnails.h"

namespace orvane {

void install_core_file_services();

// Any decoded layout as 8-bit straight RGBA (16-bit and float samples rounded).
ThumbnailImage decoded_image_to_rgba8(const DecodedImage& image);

}  // namespace orvane
