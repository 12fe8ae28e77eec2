#pragma once
// The values an operation's or dialog command's dialog opens on: the registry's
// description with its defaults replaced by the document's current values (the
// layer's effect, blending options, fill, adjustment settings, the canvas size, …).
#include <optional>
#include <string_view>

#include "model/edit_session.h"
#include "model/layer.h"
#include "model/param_spec.h"

namespace orvane {

// The description (OpSpec) of the id (a numbered effect id "…#n" is looked up by its base, the
// operation registry first, then the dialog-command registry) with these defaults, later
// rules over earlier ones: a fill layer's options ("layer.content_options", which becomes
// "layer.content_options.<kind>"), a layer-style effect's global light and current
// values, Blending Options from the layer's properties, an adjustment layer's settings
// (the channel mixer showing its selected row), and the document's size, Trim's "based",
// Offset's first edge option and the global light. The active layer is the owner when a
// mask or filter mask is active; rules that need one are skipped without it. None for an
// unknown id, or "layer.content_options" without an active fill layer. Changes nothing.
std::optional<OpSpec> initial_op_params(const EditSession& session, std::string_view id);

// The Blending Options defaults of `spec` set from the properties (the rule
// initial_op_params applies for the active layer).
void blending_option_defaults(OpSpec& spec, const LayerProps& props);

// Whether any pixel of the flattened visible layers has alpha below 1 (false for an empty
// canvas). The canvas is flattened in bands of rows, so no document-sized buffer is made.
bool document_has_transparency(const EditSession& session);

}  // namespace orvane
