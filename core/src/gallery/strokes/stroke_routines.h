#pragma once
// Installs the routines of the Brush Strokes filters and Glowing Edges in the gallery
// engine (start-up only).
namespace orvane {

void register_stroke_gallery_routines();

}  // namespace orvane
