#pragma once
// The body of Layer Comps To Files and Layer Comps To PDF: the file name prefix and type
// (files only) and "Selected Layer Comps Only". Its owner exports on OK.
#include <cstdint>
#include <string>

#include "app/dialog.h"

namespace orvane {

struct LayerCompsExportState {
    std::string prefix;     // the document's name as it opens
    uint64_t file_type = 0;  // 0 PNG, 1 JPEG, 2 (and above) TIFF
    bool to_pdf = false;     // one PDF instead of a file per comp
    bool selected_only = false;
};

// One frame of the body; the answer of its buttons (the keys are the owner's).
DialogAnswer draw_layer_comps_export_body(LayerCompsExportState& state);

}  // namespace orvane
