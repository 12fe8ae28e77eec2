/*
 * Overwrites bytes already written, text passing through the same bounds check as raw bytes.
 */
#include "base/byte_writer.h"

#include <algorithm>

namespace orvane {

void ByteWriter::patch_bytes(size_t at, std::span<const uint8_t> bytes) {
    // An empty patch exactly at the end still fits.
    if (!fits(at, bytes.size())) {
        fault_ = true;
        return;
    }
    std::copy(bytes.begin(), bytes.end(), out_.begin() + ptrdiff_t(at));
}

void ByteWriter::patch_text(size_t at, std::string_view text) {
    patch_bytes(at, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace orvane
