#pragma once
// The 26-byte file header both PSD readers start from: signature, version, channel count,
// size, depth and colour mode, with the checks every reader makes of them.
#include <cstdint>

#include "base/result.h"
#include "io/psd/psd_cursor.h"

namespace orvane {

struct PsdHeader {
    bool psb = false;
    uint16_t channels = 0;
    uint32_t height = 0;
    uint32_t width = 0;
    uint16_t depth = 0;
    uint16_t mode = 0;
};

// Reads the header at the cursor; fails on a wrong signature or version, a depth other
// than 1, 8, 16 or 32, or a side past the PSB limit (the mode is left to the caller).
Result<PsdHeader> read_psd_header(PsdCursor& cur);

}  // namespace orvane
