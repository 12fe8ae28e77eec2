#pragma once
// The run-length packets of RLE8 and RLE4 bitmaps, walked over a grid of palette indices:
// runs and literal groups are cut at the end of their row, end-of-line and delta packets
// move the cursor past pixels that keep index 0, and the walk ends at the end-of-bitmap
// packet, once the last row is passed, or where the data stops.
#include <cstdint>
#include <span>

namespace orvane {

enum class BmpRleEnd : uint8_t {
    Complete,    // the packets reached the end of the last row
    EndedEarly,  // an end-of-bitmap packet before the last row
    DataRanOut,  // the bytes stop inside the picture
};

// Sets the indices the packets give in `indices` (width × height, rows in file order: row
// 0 is the first stored row), which the caller has zeroed. With `indices` empty the packets
// are only walked, to learn how they end before anything is allocated.
BmpRleEnd walk_bmp_rle(std::span<const uint8_t> data, uint32_t width, uint32_t height, bool four_bit,
                       std::span<uint8_t> indices);

}  // namespace orvane
