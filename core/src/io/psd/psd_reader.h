#pragma once
// The program's own reader of PSD (version 1) and PSB (version 2) documents: one pass
// over the file's sections into a Document with its layer tree, masks, guides, EXIF data
// and information map, the import warnings, and the patterns the file carries. It
// registers nothing: the caller adds the patterns to the library once the user's open
// has succeeded. Failures are format errors "PSD: " + text.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"
#include "io/pat/pattern_record.h"
#include "io/psd/psd_cursor.h"
#include "io/psd/psd_keys.h"
#include "model/document.h"

namespace orvane {

struct PsdRead {
    Document document;
    std::vector<std::string> warnings;
    std::vector<PatternRecord> patterns;
};

Result<PsdRead> read_psd(std::span<const uint8_t> bytes, const std::string& name);

// The "Patt", "Pat2" and "Pat3" blocks among the global tagged blocks from the cursor up
// to `end` (after the global layer mask info); never fails.
std::vector<PatternRecord> read_psd_global_patterns(PsdCursor& cursor, uint64_t end, bool psb);

// The text of a resolution, rounded to two decimals, in the shortest form ("300", "72.5").
std::string psd_resolution_text(float ppi);

}  // namespace orvane
