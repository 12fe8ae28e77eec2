/*
 * Moves the cursor and hands out uncopied views into the caller's bytes, each request checked
 * before anything changes.
 */
#include "base/byte_reader.h"

namespace orvane {

void ByteReader::seek(size_t pos) {
    if (pos > data_.size()) {
        fail<uint8_t>();
        return;
    }
    pos_ = pos;
}

void ByteReader::skip(size_t n) {
    // Comparing with what is left, rather than adding first, keeps a huge n from wrapping around.
    if (n > remaining()) {
        fail<uint8_t>();
        return;
    }
    pos_ += n;
}

std::span<const uint8_t> ByteReader::bytes(size_t n) {
    if (!fits(pos_, n)) {
        fail<uint8_t>();
        return {};
    }
    const std::span<const uint8_t> out = data_.subspan(pos_, n);
    pos_ += n;
    return out;
}

std::span<const uint8_t> ByteReader::bytes_at(size_t pos, size_t n) {
    if (!fits(pos, n)) {
        // A miss moves the cursor to the end, though a hit leaves it alone.
        fail<uint8_t>();
        return {};
    }
    return data_.subspan(pos, n);
}

}  // namespace orvane
