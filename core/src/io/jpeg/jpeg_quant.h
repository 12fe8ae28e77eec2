#pragma once
// The encoder's own quantisation tables, indexed by the quality 0 … 12.
#include <array>
#include <cstdint>

namespace orvane {

struct JpegQuantTables {
    std::array<uint8_t, 64> divisor;    // written to the file, natural order, capped
    std::array<uint8_t, 64> dead_zone;  // the chosen table before capping
};

// `quality_index` above 12 acts as 12. The large-image set replaces the standard one for
// qualities 3 … 12 when `large_image` is set.
JpegQuantTables jpeg_quant_tables(int quality_index, bool chroma, bool large_image);

}  // namespace orvane
