/*
 * Reads the fixed header fields in file order and refuses unsupported depths and oversized sides.
 * The signature and version are judged before the later fields are read, so a foreign file is
 * reported as such and not as badly sized.
 */
#include "io/psd/psd_header.h"

#include <algorithm>
#include <string>

#include "io/psd/psd_keys.h"

namespace orvane {

Result<PsdHeader> read_psd_header(PsdCursor& cur) {
    PsdHeader h;
    const std::span<const uint8_t> sig = cur.read_bytes(4);
    // A failed read gives an empty span, which std::equal would accept as a match, so truncation
    // must be caught first.
    ORVANE_TRY(cur.status());
    if (!std::equal(sig.begin(), sig.end(), "8BPS")) return psd_error("not a Photoshop file");
    const uint16_t version = cur.read_u16();
    ORVANE_TRY(cur.status());
    if (version != 1 && version != 2) return psd_error("unknown PSD version");
    h.psb = version == 2;
    cur.read_bytes(6);
    h.channels = cur.read_u16();
    h.height = cur.read_u32();
    h.width = cur.read_u32();
    h.depth = cur.read_u16();
    h.mode = cur.read_u16();
    // One check covers the skipped bytes and the five fields, since the first failure stays.
    ORVANE_TRY(cur.status());
    if (h.depth != 1 && h.depth != 8 && h.depth != 16 && h.depth != 32)
        return psd_error("only 1, 8, 16 and 32 bit documents are supported");
    if (h.width > kPsbMaxSide || h.height > kPsbMaxSide)
        return psd_error("documents larger than 300000 px are not supported");
    // Version 1 stops at 30000 a side; a larger claim is a damaged or forged header.
    if (!h.psb && (h.width > kPsdMaxSide || h.height > kPsdMaxSide))
        return psd_error("the header claims " + std::to_string(h.width) + " x " + std::to_string(h.height) +
                         " px; a PSD file (version 1) holds at most 30000 px a side");
    return h;
}

}  // namespace orvane
