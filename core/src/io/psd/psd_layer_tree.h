#pragma once
// A PSD file's flat list of layer records (bottom first, groups bracketed by a bounding
// divider below their members and the folder record above them) into the layer tree.
// Nothing here fails: what cannot be carried over becomes an import warning.
#include <span>
#include <string>
#include <vector>

#include "io/pat/pattern_record.h"
#include "io/psd/psd_layer_records.h"
#include "io/psd/psd_pixels.h"
#include "model/document.h"

namespace orvane {

// The records' pixels (and mask pixels) are moved into the layers.
LayerChildren build_psd_layer_tree(std::vector<PsdLayerRecord>& records, Document& doc,
                                   std::span<const PatternRecord> patterns, std::vector<std::string>& warnings);

}  // namespace orvane
