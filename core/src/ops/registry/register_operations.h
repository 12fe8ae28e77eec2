#pragma once

namespace orvane {

// Describes every operation of the registry in the operation table, in the registry's
// order: the 92 own entries (adjustments, automatic corrections, filters), the 43 Filter
// Gallery filters, Color Lookup, then the ten layer-style effects. Each entry keeps a
// kernel attached to its id before; calling it again changes nothing.
void register_operation_descriptions();

}  // namespace orvane
