#pragma once
// The routines of the Sketch group's gallery filters, installed at start-up.
namespace orvane {

void register_sketch_gallery_routines();

}  // namespace orvane
