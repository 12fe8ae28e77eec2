#pragma once
// The artistic gallery filters' routines, installed in the engine's table at start-up.
namespace orvane {

void register_artistic_gallery_routines();

}  // namespace orvane
