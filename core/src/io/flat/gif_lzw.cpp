/*
 * Decodes GIF's LZW codes into colour indices. next_byte strips the sub-block lengths, next_code
 * cuts codes from the bits, and read expands each code through prefix_, suffix_ and first_.
 * Strings unwind from their end, so they pass through stack_, and what one read does not use waits
 * there for the next. Once ended_ is set no more codes are read.
 */
#include "io/flat/gif_lzw.h"

namespace orvane {

// next_ is computed from clear_, so clear_ has to stay declared ahead of it. With a minimum size
// of 2, clear is 4, end is 5, the first free code is 6 and codes start at 3 bits.
GifLzwReader::GifLzwReader(std::span<const uint8_t> blocks, uint8_t min_code_size)
    : blocks_(blocks),
      min_code_size_(min_code_size),
      clear_(uint32_t(1) << min_code_size),
      width_(min_code_size + 1u),
      next_(clear_ + 2) {
    for (uint32_t c = 0; c < clear_ && c < kMaxCodes; ++c) first_[c] = uint16_t(c);
}

bool GifLzwReader::next_byte(uint8_t& byte) {
    while (block_left_ == 0) {
        // An empty block, or the end of the file, ends the data.
        if (data_ended_ || pos_ >= blocks_.size() || blocks_[pos_] == 0) {
            data_ended_ = true;
            return false;
        }
        block_left_ = blocks_[pos_++];
    }
    if (pos_ >= blocks_.size()) {
        data_ended_ = true;
        return false;
    }
    byte = blocks_[pos_++];
    --block_left_;
    return true;
}

bool GifLzwReader::next_code(uint32_t& code) {
    // At width 3, byte 0x8C yields 4, then 1, and leaves two bits for the next code.
    while (bit_count_ < width_) {
        uint8_t byte = 0;
        if (!next_byte(byte)) return false;
        bits_ |= uint32_t(byte) << bit_count_;
        bit_count_ += 8;
    }
    code = bits_ & ((uint32_t(1) << width_) - 1);
    bits_ >>= width_;
    bit_count_ -= width_;
    return true;
}

// The string of a defined code, last index first, onto the stack.
void GifLzwReader::push_string(uint32_t code) {
    // Each prefix is a smaller code, so the chain ends at a root below clear_.
    while (code >= clear_) {
        stack_[stack_size_++] = suffix_[code];
        code = prefix_[code];
    }
    stack_[stack_size_++] = uint16_t(code);
}

bool GifLzwReader::read(uint16_t* out, size_t count) {
    size_t n = 0;
    while (n < count) {
        if (stack_size_ > 0) {
            out[n++] = stack_[--stack_size_];
            continue;
        }
        uint32_t code = 0;
        if (ended_ || !next_code(code)) {
            ended_ = true;
            return false;
        }
        if (code == clear_) {
            width_ = min_code_size_ + 1;
            next_ = clear_ + 2;
            prev_ = kNone;
            continue;
        }
        if (code == clear_ + 1) {
            ended_ = true;
            return false;
        }
        // With no previous string, the code has to be a plain index.
        if (prev_ == kNone) {
            if (code > clear_) {
                ended_ = damaged_ = true;
                return false;
            }
            stack_[stack_size_++] = uint16_t(code);
            prev_ = code;
            continue;
        }
        uint16_t first = 0;
        if (code < next_) {
            first = first_[code];
            push_string(code);
        } else if (code == next_ && next_ < kMaxCodes) {
            // The code being defined: the previous string and its own first index.
            first = first_[prev_];
            stack_[stack_size_++] = first;
            push_string(prev_);
        } else {
            ended_ = damaged_ = true;
            return false;
        }
        // A full table stays as it is until a clear. At minimum size 2, codes 1 and 6 define entry
        // 6 as prefix 1, suffix 1; when next_ reaches 8, codes widen to 4 bits.
        if (next_ < kMaxCodes) {
            prefix_[next_] = uint16_t(prev_);
            suffix_[next_] = first;
            first_[next_] = first_[prev_];
            ++next_;
            if (next_ == (uint32_t(1) << width_) && width_ < 12) ++width_;
        }
        prev_ = code;
    }
    return true;
}

}  // namespace orvane
