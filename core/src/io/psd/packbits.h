#pragma once
// PackBits, the run-length coding of PSD channels and pattern rows.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "base/result.h"

namespace orvane {

// Decodes until the data is used up or `expected` bytes came out; a short result is
// padded with zeros. A repeat header that is the data's last byte fails with
// "PSD: truncated RLE run".
Result<std::vector<uint8_t>> unpack_bits(std::span<const uint8_t> data, size_t expected);

// The same decoding, keeping only every `stride`-th output byte (from the first) of the
// first `stride × count` output bytes, so wide samples never need the whole row in
// memory. False on a repeat header that is the data's last byte.
bool unpack_bits_sampled(std::span<const uint8_t> data, uint64_t stride, size_t count, uint8_t* out);

}  // namespace orvane
