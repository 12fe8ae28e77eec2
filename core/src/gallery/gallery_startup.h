#pragma once
// The gallery's place in the operation engine, installed once at start-up.

namespace orvane {

// Puts run_gallery_op into the engine chain's gallery slot, read_gallery_stack behind
// "filter.gallery", and the routines of the gallery filters this level runs.
void register_gallery_engine();

}  // namespace orvane
