#pragma once
// The image data of a PNG compressed fast: each band of filtered rows deflated on its own
// (no history from the band before, ending on a byte boundary with a sync flush, the
// last band ending the stream) and the bands joined into one zlib stream, as a parallel
// gzip joins its blocks. The bytes depend on the band size only, never on the pool.
#include <cstdint>
#include <span>
#include <vector>

#include "base/result.h"

namespace orvane {

struct DeflatedBand {
    std::vector<uint8_t> bytes;  // raw deflate blocks
    uint32_t adler = 1;          // Adler-32 of the band's input
    uint64_t input_size = 0;
};

// Deflates one band at `level`; `last` ends the deflate stream after it.
Result<DeflatedBand> deflate_band(std::span<const uint8_t> input, int level, bool last);

// Joins bands, in order, into IDAT chunks: the zlib header before the first, the
// Adler-32 of everything after the last, then IEND.
class PngBandIdat {
public:
    // `level` names the compression in the stream header (FLEVEL).
    PngBandIdat(std::vector<uint8_t>& out, int level) : out_(out), level_(level) {}
    void add(const DeflatedBand& band);
    void finish();

private:
    std::vector<uint8_t>& out_;
    int level_;
    bool started_ = false;
    uint32_t adler_ = 1;
    std::vector<uint8_t> chunk_;
};

}  // namespace orvane
