#pragma once
// The LZW image data of one GIF frame: codes of growing width, least significant bit
// first, over the frame's sub-blocks, for minimum code sizes 1 to 11. The data may end
// without its empty block (or at the end of the file) once every pixel is decoded.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace orvane {

inline constexpr uint8_t kGifLargestCodeSize = 11;

class GifLzwReader {
public:
    // `blocks` starts at the first sub-block's length byte.
    GifLzwReader(std::span<const uint8_t> blocks, uint8_t min_code_size);

    // The next `count` colour indices; false when the data ends first or is damaged.
    bool read(uint16_t* out, size_t count);
    // After a failed read: the codes were not a valid stream (else they ended early).
    bool damaged() const { return damaged_; }

private:
    bool next_byte(uint8_t& byte);
    bool next_code(uint32_t& code);
    void push_string(uint32_t code);

    static constexpr uint32_t kMaxCodes = 4096;
    static constexpr uint32_t kNone = UINT32_MAX;

    std::span<const uint8_t> blocks_;
    size_t pos_ = 0;
    size_t block_left_ = 0;
    bool data_ended_ = false;
    uint32_t bits_ = 0, bit_count_ = 0;
    uint32_t min_code_size_, clear_, width_, next_;
    uint32_t prev_ = kNone;
    bool ended_ = false, damaged_ = false;
    std::array<uint16_t, kMaxCodes> prefix_{}, suffix_{}, first_{};
    std::array<uint16_t, kMaxCodes + 1> stack_{};
    size_t stack_size_ = 0;
};

}  // namespace orvane
