#pragma once
// The document-command rows of the layer commands: new group, from background,
// duplicate, group and ungroup, merge, stamp, flatten, delete, arrange and reverse.

namespace orvane {

// Registers the rows; start_core calls it once.
void register_layer_commands();

}  // namespace orvane
