#pragma once
// The layer tree of a document as the flat list of PSD layer records, bottom first, each
// group framed by its end marker below its members and its own record above them.
// Adjustment layers become their Photoshop blocks, or pixels showing the adjusted look
// when the adjustment has no Photoshop form; fill layers keep their pixels and a fill
// block.
#include <optional>
#include <vector>

#include "base/rect.h"
#include "io/psd/psd_layer_record_writer.h"
#include "model/layer.h"
#include "model/pattern_library.h"

namespace orvane {

// Appends the records of the list and of all nested groups.
void write_psd_layer_tree(const LayerChildren& layers, const Rect& doc_rect, std::vector<PsdWriterRecord>& out);

// The library pattern a pattern fill writes: the fill's, else the library's last (or the
// built-in default).
std::optional<Pattern> psd_fill_pattern(const FillSource& fill);

}  // namespace orvane
