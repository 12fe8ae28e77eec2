#pragma once
// The routines of the gallery's Texture, Distort and Video filters, installed into the
// engine at start-up.

namespace orvane {

void register_texture_gallery_routines();

}  // namespace orvane
