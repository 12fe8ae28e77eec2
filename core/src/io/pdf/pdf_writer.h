#pragma once
// A PDF 1.4 file with one page per document, each page the flattened document drawn as
// one image (CalRGB, Flate) with a soft mask when it is not opaque. Built in memory.
#include <cstdint>
#include <vector>

#include "model/document.h"
#include "base/result.h"

namespace orvane {

// One dpi for every page (below 1 counts as 1): a pixel is 72 ÷ dpi points.
Result<std::vector<uint8_t>> write_pdf_document(const std::vector<const Document*>& documents, float dpi);

}  // namespace orvane
