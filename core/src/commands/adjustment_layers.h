#pragma once
// New adjustment layers: a raster layer without pixels of its own that carries an
// operation and its parameters (the compositor applies it to what lies below), with a
// mask made from the selection. The runner's "layer.adjust.<name>" rows end here.
#include <string_view>

#include "base/layer_id.h"
#include "base/result.h"
#include "model/edit_session.h"

namespace orvane {

// The layer "<title> <n>" (n counts the tree's layers of this op) above the active
// layer with every parameter at its default and the session's colours, as one step
// "New <title> Layer"; its mask (the selection, else reveal all) becomes active.
// "unknown adjustment <op>" for an op the registry lacks (Invert needs no entry).
Result<LayerId> new_adjustment_layer(EditSession& session, std::string_view op_id);

// The runner's "layer.adjust." family (start_core registers it).
void register_adjustment_layer_commands();

}  // namespace orvane
