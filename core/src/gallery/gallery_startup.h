#pragma once
// The gallery's place in the operation engine, installed once at start-up.

namespace orvane {

// Gives each described gallery entry of the operation table its kernel (run_gallery_op
// with its id) and "filter.gallery" the stack's, puts read_gallery_stack behind that
// stack, and installs the routines of the gallery filters this level runs.
void register_gallery_engine();

}  // namespace orvane
