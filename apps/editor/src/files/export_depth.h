#pragma once
// The depth a save or export writes when its options chose none.
#include "model/document.h"
#include "model/export_options.h"

namespace orvane {

// `options` with the document's depth when they chose none (bit_depth 0): a 16- or
// 32-bit picture keeps 16-bit samples in the formats that hold them (PNG, TIFF) instead
// of being cut to 8 bits.
ExportOptions keeping_document_depth(ExportOptions options, const Document& doc);

}  // namespace orvane
